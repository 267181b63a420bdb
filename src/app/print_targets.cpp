/*
 * Turns each print job into a sink that reports back to the target that opened it, either a PDF
 * built in memory or a job on the default printer. A PDF gets its number and file name only when
 * its document ends, through a callback into storeCards, so an abandoned job uses up no number.
 * One-time messages travel the same way from sink to target, where a hold count can delay them.
 * Sinks from the PDF target, and printer sinks given a notice callback, call into their target and
 * must not outlive it.
 */
#include "app/print_targets.h"

#include "app/printer_sink.h"
#include "data/file_io.h"
#include "draw/pdf_sink.h"
#include "host/host.h"
#include "run/pdf_card_names.h"
#include "settings/settings.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include <functional>
#include <utility>

namespace varnel {

std::u32string PdfCardWrittenMessage(const QString& writtenFile) {
    const QFileInfo file(writtenFile);
    return U"プリンタの代わりに、印刷をPDFファイル " + file.fileName().toStdU32String() +
           U" に書き出しました。\nフォルダ: " + QDir::toNativeSeparators(file.absolutePath()).toStdU32String() +
           U"\nこの後の印刷も、このフォルダに続きの番号で書き出します。";
}

QString DefaultPdfFolder() {
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        documents = QDir::homePath();
    // This only joins the path; the folder itself is created by storeCards when the first document
    // is stored.
    return QDir(documents).filePath(QStringLiteral("varnel32"));
}

PdfFolderTarget::PdfFolderTarget(Host& host, const QString& folder) : m_host(host), m_folder(folder) {}

namespace {

// A card job: the document is made in memory and stored under a card number only once it ended well.
class CardSink : public PageSink {
public:
    // `store` puts the bytes of a document of so many pages into the folder: the file's path, or nothing with
    // `storeError` telling why.
    using Store = std::function<std::optional<QString>(const std::string& bytes, int pages)>;
    // The callback handed to m_pdf uses m_store and m_storeError, which are declared after m_pdf
    // and so are constructed later; it must not run before this constructor is done. It also
    // captures `this`, so the sink has to stay at one address. An empty text tells m_pdf that
    // storing succeeded.
    CardSink(Store store, std::function<std::u32string()> storeError, std::function<void(const QString&)> written)
        : m_pdf(
              [this](const std::string& bytes) -> std::u32string {
                  m_stored = m_store(bytes, m_pdf.pageCount());
                  return m_stored ? std::u32string() : m_storeError();
              },
              QStringLiteral("card")),
          m_store(std::move(store)), m_storeError(std::move(storeError)), m_written(std::move(written)) {}

    bool drawPage(const std::vector<TextPlacement>& placements) override { return m_pdf.drawPage(placements); }
    bool drawTestPage(const std::vector<TextPlacement>& placements) override { return m_pdf.drawTestPage(placements); }
    bool endDocument() override {
        if (!m_pdf.endDocument())
            return false;
        if (m_stored && m_written)
            m_written(*m_stored);
        // Dropping the callback keeps a repeated endDocument from reporting the same file again.
        m_written = nullptr;
        return true;
    }
    std::u32string errorText() const override { return m_pdf.errorText(); }

private:
    PdfSink m_pdf;
    Store m_store;
    std::function<std::u32string()> m_storeError;
    std::function<void(const QString&)> m_written;
    std::optional<QString> m_stored;
};

// A printer job that says, once it has ended well, why its paper may not be the card's (`told` gets the
// notice); the desktop says it after the first such card only.
class PrinterCardSink : public PageSink {
public:
    PrinterCardSink(PrinterSink::Paper paper, std::function<void(const std::u32string&)> told)
        : m_printer(paper), m_told(std::move(told)) {}

    bool drawPage(const std::vector<TextPlacement>& placements) override { return m_printer.drawPage(placements); }
    bool drawTestPage(const std::vector<TextPlacement>& placements) override {
        return m_printer.drawTestPage(placements);
    }
    bool endDocument() override {
        const bool ended = m_printer.endDocument();
        // A job that failed passes on no notice, so the target's once-a-run notice is still
        // available for a later card.
        if (ended && m_told && !m_printer.noticeText().empty())
            m_told(m_printer.noticeText());
        return ended;
    }
    std::u32string errorText() const override { return m_printer.errorText(); }

private:
    PrinterSink m_printer;
    std::function<void(const std::u32string&)> m_told;
};

// A name taken while we wrote: another program printing into the folder. Give up after this many.
constexpr int kStoreAttempts = 100;

} // namespace

std::optional<QString> PdfFolderTarget::storeCards(const std::string& bytes, int cards) {
    QDir dir(m_folder);
    // The absolute form is for the messages, since m_folder may be a relative path.
    const std::u32string folder = QFileInfo(m_folder).absoluteFilePath().toStdU32String();
    if (!dir.mkpath(QStringLiteral("."))) {
        m_error = U"PDFの出力先フォルダを作成できませんでした: " + folder;
        return std::nullopt;
    }
    // Every entry counts, a dangling link included: writing through one would put the card elsewhere.
    std::vector<std::string> names;
    for (const QString& name : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        names.push_back(QFile::encodeName(name).toStdString());
    for (int attempt = 0; attempt < kStoreAttempts; ++attempt) {
        // The folder is listed once, before the loop; later attempts know of newly taken names
        // only through what is added to `names`.
        const std::optional<int> number = NextCardNumber(names, cards);
        if (!number) {
            m_error = U"PDFファイルの番号が上限に達しました。フォルダを整理してください: " + folder;
            return std::nullopt;
        }
        // With number 5 and three cards the range runs from 5 to 5 + 3 - 1 = 7, so the name covers
        // both ends.
        const std::string name = cards > 1 ? CardRangeFileName(*number, *number + cards - 1) : CardFileName(*number);
        const QString path = dir.filePath(QString::fromStdString(name));
        switch (WriteNewFile(QFile::encodeName(path).toStdString(), bytes)) {
        case NewFileStatus::Ok:
            return path;
        case NewFileStatus::Exists:
            // Recording the taken name makes the next search go past it; without this each attempt
            // would pick the same number again.
            names.push_back(name);
            continue;
        case NewFileStatus::WriteFailed:
            m_error = U"PDFファイルに書き込めませんでした: " + QFileInfo(path).absoluteFilePath().toStdU32String();
            return std::nullopt;
        case NewFileStatus::OpenFailed:
            // This leaves only the switch; the break below it leaves the loop. A failed open
            // therefore ends at the same message as running out of attempts, without trying
            // further numbers.
            break;
        }
        break;
    }
    m_error = U"PDFファイルを作成できませんでした: " + folder;
    return std::nullopt;
}

std::unique_ptr<PageSink> PdfFolderTarget::openDocument() {
    return openCardDocument(false);
}

std::unique_ptr<PageSink> PdfFolderTarget::openRangeDocument() {
    return openCardDocument(true);
}

std::unique_ptr<PageSink> PdfFolderTarget::openCardDocument(bool range) {
    // Cleared here because the error belongs to one job; storeCards sets it again if storing
    // fails.
    m_error.clear();
    // The first card written says where it went, by its real name; a job that failed has told nothing yet.
    std::function<void(const QString&)> written;
    if (!m_announced)
        written = [this](const QString& file) { announce(file); };
    // A single card's job is one card whatever it holds (a test page too); a range takes a number a page.
    return std::make_unique<CardSink>(
        [this, range](const std::string& bytes, int pages) { return storeCards(bytes, range ? pages : 1); },
        [this] { return m_error; }, std::move(written));
}

void PdfFolderTarget::announce(const QString& writtenFile) {
    // Checked again because several sinks may have been opened before the first one finished, each
    // carrying this callback.
    if (m_announced)
        return;
    // Set before the message is shown or held, so a card finishing in the meantime announces
    // nothing.
    m_announced = true;
    if (m_noticeHolds > 0) {
        m_heldAnnouncement = writtenFile;
        return;
    }
    showAnnouncement(writtenFile);
}

void PdfFolderTarget::showAnnouncement(const QString& writtenFile) {
    if (m_host.showMessageOfferingFolder(PdfCardWrittenMessage(writtenFile)))
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(writtenFile).absolutePath()));
}

void PdfFolderTarget::holdNotices(bool hold) {
    if (hold) {
        ++m_noticeHolds;
        return;
    }
    // Holds nest: after two holds the first release brings the count to 1 and shows nothing, the
    // second brings it to 0 and shows the message. A release without a hold is ignored.
    if (m_noticeHolds > 0 && --m_noticeHolds == 0 && m_heldAnnouncement) {
        // The held file is taken out before the message is shown, so a hold and release during it
        // cannot show it twice.
        const QString file = *std::exchange(m_heldAnnouncement, std::nullopt);
        showAnnouncement(file);
    }
}

DesktopPrintTarget::DesktopPrintTarget(Host& host, const QString& pdfFolder, bool pdfOnly, const Settings* settings)
    : m_host(host), m_pdf(host, pdfFolder), m_pdfOnly(pdfOnly), m_settings(settings) {}

// The printer is looked up only when PDF output is not forced.
bool DesktopPrintTarget::printerJobs() const {
    return !m_pdfOnly && PrinterSink::DefaultPrinterAvailable();
}

void DesktopPrintTarget::tell(const std::u32string& notice) {
    if (m_noticeHolds > 0)
        m_heldNotices.push_back(notice);
    else
        m_host.showMessage(notice);
}

void DesktopPrintTarget::holdNotices(bool hold) {
    // Holds are passed on so both counts move together; on the last release the PDF folder's
    // message comes before the printer notices.
    m_pdf.holdNotices(hold);
    if (hold) {
        ++m_noticeHolds;
        return;
    }
    if (m_noticeHolds > 0 && --m_noticeHolds == 0)
        for (const std::u32string& notice : std::exchange(m_heldNotices, {}))
            m_host.showMessage(notice);
}

std::unique_ptr<PageSink> DesktopPrintTarget::openDocument() {
    if (printerJobs()) {
        m_lastError.clear();
        std::function<void(const std::u32string&)> told;
        if (!m_paperNoticeShown)
            told = [this](const std::u32string& notice) {
                if (m_paperNoticeShown)
                    return;
                m_paperNoticeShown = true;
                tell(notice);
            };
        // The paper is read from the settings at this moment; without settings the printer's own
        // default paper is used.
        return std::make_unique<PrinterCardSink>(PrinterPaper(m_settings), std::move(told));
    }
    std::unique_ptr<PageSink> sink = m_pdf.openDocument();
    // Opening has just cleared the PDF target's error, so this copy also wipes what an earlier job
    // left in m_lastError.
    m_lastError = m_pdf.errorText();
    return sink;
}

std::unique_ptr<PageSink> DesktopPrintTarget::openRangeDocument() {
    // Null here means that ranges are not offered, not that something failed, and m_lastError is
    // left as it was; the cards then go through openDocument one by one.
    if (printerJobs())
        return nullptr;
    std::unique_ptr<PageSink> sink = m_pdf.openRangeDocument();
    m_lastError = m_pdf.errorText();
    return sink;
}

} // namespace varnel
