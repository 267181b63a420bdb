// The range printing window frmRenzoku: a first and a last record number on two scroll bars that never cross,
// and ＯＫ printing every record between them through the print run (one job per card on a printer, one PDF
// without), with a progress dialog that can stop the run between two cards.
#pragma once

#include <QDialog>

#include <optional>
#include <utility>

class QLabel;
class QProgressDialog;
class QScrollBar;

namespace varnel {

class AddressBook;
class Host;
class PrintRun;

inline constexpr int kRangeScrollMaximum = 1000;

class RangePrintWindow : public QDialog {
    Q_OBJECT

public:
    RangePrintWindow(PrintRun& run, const AddressBook& book, Host& host, QWidget* parent = nullptr);

    QScrollBar* scrRezokStart() const { return m_scrRezokStart; }
    QScrollBar* scrRezokEnd() const { return m_scrRezokEnd; }
    // The progress dialog while a range of more than one card runs; nullptr otherwise.
    QProgressDialog* progress() const { return m_progress; }

public slots:
    void comOK_Click();
    void comCancel_Click();

private:
    void load();
    void scrRezokStart_Change(int value);
    void scrRezokEnd_Change(int value);
    bool recordsLoaded() const;
    // After each card: the next card's caption, and whether the user asked to stop.
    bool cardDone(int done, int total);

    PrintRun& m_run;
    const AddressBook& m_book;
    Host& m_host;
    QLabel* m_txtRezokStart = nullptr;
    QLabel* m_txtRezokEnd = nullptr;
    QScrollBar* m_scrRezokStart = nullptr;
    QScrollBar* m_scrRezokEnd = nullptr;
    QProgressDialog* m_progress = nullptr;
    int m_passedOver = 0;
};

// The range the window opens with: the last range of this run held to a list of `count` records, else the
// whole list.
std::pair<int, int> InitialRange(std::optional<std::pair<int, int>> lastRange, int count);

// The progress caption while card `n` of `m` is printed.
QString RangeProgressText(int n, int m, int passedOver = 0);

} // namespace varnel
