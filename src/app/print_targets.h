// Where the desktop program's print jobs go: the default printer without a dialog, or, when the machine has
// no printer or a folder was named with --pdf-dir, one PDF file per job in that folder.
#pragma once

#include "app/printer_sink.h"
#include "run/print_run.h"

#include <QString>

#include <optional>
#include <vector>

namespace varnel {

class Host;

// Jobs as card-0001.pdf, card-0002.pdf, ... in one folder, numbered on after the highest name already there
// (of a file, a folder, a link, anything). A card appears under its name only complete, and never takes a
// name that another program (or a link planted there) took meanwhile: it moves on to the next number. The
// first card written in the run says which file it went to and offers to open the folder; while notices are
// held (a range being printed) it says so once they are released.
class PdfFolderTarget : public PrintTarget {
public:
    PdfFolderTarget(Host& host, const QString& folder);

    std::unique_ptr<PageSink> openDocument() override;
    // A range as one file, named when it is complete from the numbers its cards take (card-0001-0100.pdf;
    // a range of one card is card-0001.pdf).
    std::unique_ptr<PageSink> openRangeDocument() override;
    std::u32string errorText() const override { return m_error; }
    void holdNotices(bool hold) override;

    QString folder() const { return m_folder; }
    // Creates the folder when needed and writes a finished document of `cards` cards under the next free
    // numbers. The file's path, or nothing (errorText() says why; the folder then holds no new file).
    std::optional<QString> storeCards(const std::string& bytes, int cards = 1);

private:
    std::unique_ptr<PageSink> openCardDocument(bool range);
    void announce(const QString& writtenFile);
    void showAnnouncement(const QString& writtenFile);

    Host& m_host;
    QString m_folder;
    bool m_announced = false;
    int m_noticeHolds = 0;
    std::optional<QString> m_heldAnnouncement;
    std::u32string m_error;
};

// The default printer when there is one; otherwise the PDF folder. With a folder given explicitly every job
// goes there. Decided anew for every job, so a printer set up while the program runs is used from then on.
// The first card printed on postcard paper by a printer without 100 x 148 mm paper says so, once a run.
class DesktopPrintTarget : public PrintTarget {
public:
    // The paper of printer jobs follows `settings` (Youshi) as it is when each job starts.
    DesktopPrintTarget(Host& host, const QString& pdfFolder, bool pdfOnly, const Settings* settings = nullptr);

    std::unique_ptr<PageSink> openDocument() override;
    // Without a printer a range is one PDF; with one, each card stays a job of its own.
    std::unique_ptr<PageSink> openRangeDocument() override;
    std::u32string errorText() const override { return m_lastError; }
    void holdNotices(bool hold) override;

private:
    bool printerJobs() const;
    void tell(const std::u32string& notice);

    Host& m_host;
    int m_noticeHolds = 0;
    std::vector<std::u32string> m_heldNotices;
    PdfFolderTarget m_pdf;
    bool m_pdfOnly;
    bool m_paperNoticeShown = false;
    const Settings* m_settings;
    std::u32string m_lastError;
};

// The folder used instead of a printer when none was named: "varnel32" in the user's documents folder.
QString DefaultPdfFolder();

// The first card's message: the file's own name and the folder it is in.
std::u32string PdfCardWrittenMessage(const QString& writtenFile);

} // namespace varnel
