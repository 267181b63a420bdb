// The sent/received record in the main window: the record list's columns 印, 出, 受 and 前年 with the menu on
// its chosen rows, and the mark at the start of the line under the card. A list of its own in the test's own
// folder, today 20 December 2026 (season 2027).
#include "app/main_window.h"
#include "app/print_targets.h"
#include "app/program_state.h"
#include "app/record_list.h"
#include "data/send_record.h"
#include "draw/font_map.h"
#include "editor/record_editor.h"
#include "run/print_run.h"
#include "support/main_window_rig.h"
#include "support/qt_text.h"
#include "text/codec.h"
#include "windows/edit_window.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace varnel;
using varnel::testing::MainWindowRig;

namespace {

const QString kFixtures = QStringLiteral(VARNEL_FIXTURES "/app/");

using varnel::testing::Path;

} // namespace

// QtTest runs init() before and cleanup() after each test slot, so each starts with a new window,
// new settings and an empty folder. The slots queue the host's answers first, then drive the
// window and read the result from the list model, the line under the card or the file on disk.
class SendMarksWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InstallJapaneseFontSubstitutes(); }
    void init();
    void cleanup();

    void theListShowsTheMarksAndItsMenuSetsThem();
    void withoutTheSettingNoColumnsAndNoMenu();
    void theEditorsChangeOfANameKeepsTheHistory();
    void anImportWithANotesColumnPassesOverMourningAndDone();

private:
    // Starts the window with Sousin as given and opens five_records.csv copied into the test's folder beside
    // the record `recordText` (none when empty).
    void openList(bool keep, const std::u32string& recordText);
    // Rows count from 0, so cell(2, ...) is the third record. The text comes from the model and
    // not from the view, and a record without the mark gives an empty string.
    QString cell(int row, int column) const {
        const RecordListModel& model = m_rig->window->recordList()->model();
        return model.data(model.index(row, column), Qt::DisplayRole).toString();
    }
    QTableView* table() const { return m_rig->window->recordList()->table(); }
    QString statusLine() const { return m_rig->window->findChild<QLabel*>(QStringLiteral("labCheck"))->text(); }
    // Reads the file again at each call, so a check made with it proves that a change reached the
    // disk and not just the list.
    SendRecords onFile() const {
        SendRecords records;
        ReadSendRecordFile(m_record, records);
        return records;
    }

    std::unique_ptr<MainWindowRig> m_rig;
    std::string m_list;
    // The window is never given this path. The name has to be the one the program itself forms
    // from the list's name, here 年賀状 with -送受信 added.
    std::string m_record;
};

void SendMarksWindowTest::init() {
    m_rig = std::make_unique<MainWindowRig>();
    QVERIFY(m_rig->dir.isValid());
    m_list = Path(m_rig->dir.filePath(QStringLiteral("年賀状.csv")));
    m_record = Path(m_rig->dir.filePath(QStringLiteral("年賀状-送受信.csv")));
}

// A failing QVERIFY2 returns at once, so the problems are fetched and the rig is destroyed before
// the check. Otherwise a failed test would keep its window until the next init().
void SendMarksWindowTest::cleanup() {
    const QString problems = m_rig->finish();
    m_rig.reset();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

void SendMarksWindowTest::openList(bool keep, const std::u32string& recordText) {
    QVERIFY(QFile::copy(kFixtures + QStringLiteral("five_records.csv"), QString::fromStdString(m_list)));
    // Empty text means that there is no record file at all, not a file of no bytes. The QFile
    // closes at the end of this block, so the text is on disk before the list is opened.
    if (!recordText.empty()) {
        QFile file(QString::fromStdString(m_record));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(EncodeForFile(recordText)));
    }
    QVERIFY(m_rig->start());
    m_rig->state.settings.Sousin = keep ? U"Y" : U"";
    // The date makes 2027 the current season: rows of "2027" in the record text are this season's
    // marks, and rows of "2026" fill the column 前年.
    m_rig->window->printRun().sendRecord().setToday([] { return CalendarDay{2026, 12, 20}; });
    m_rig->window->setListVisible(true);
    // The answer has to be queued before the trigger, which asks for the file name while it runs.
    m_rig->host.expectOpen(m_list);
    m_rig->window->findChild<QAction*>(QStringLiteral("menOpenKj"))->trigger();
}

void SendMarksWindowTest::theListShowsTheMarksAndItsMenuSetsThem() {
    // A row belongs to a card by name and postcode: the first one meets record index 0, the second
    // index 2.
    openList(true, U"\"送受信記録\",\"1\"\r\n"
                   U"\"2026\",\"山田太郎\",\"1234567\",\"出受\",\"2025-12-20\"\r\n"
                   U"\"2027\",\"鈴木一郎\",\"3456789\",\"喪\",\"\"\r\n");
    // Counts on the mark columns being numbered without a gap from ColMark to ColLastSeason.
    for (int c = RecordListModel::ColMark; c <= RecordListModel::ColLastSeason; ++c)
        QVERIFY(!table()->isColumnHidden(c));
    const RecordListModel& model = m_rig->window->recordList()->model();
    QCOMPARE(model.headerData(RecordListModel::ColMark, Qt::Horizontal, Qt::DisplayRole).toString(),
             QStringLiteral("印"));
    QCOMPARE(model.headerData(RecordListModel::ColLastSeason, Qt::Horizontal, Qt::DisplayRole).toString(),
             QStringLiteral("前年"));
    QCOMPARE(cell(0, RecordListModel::ColLastSeason), QStringLiteral("出受"));
    // Last season's 出受 must not show up as a mark of this season.
    QCOMPARE(cell(0, RecordListModel::ColMark), QString());
    QCOMPARE(cell(2, RecordListModel::ColMark), QStringLiteral("喪"));

    // 受け取った on records 4 and 5 chosen together, 今後は出さない on record 2.
    QMenu* menu = m_rig->window->recordList()->marksMenu();
    QStringList captions;
    for (QAction* action : menu->actions())
        captions << action->text();
    QCOMPARE(captions, (QStringList{QStringLiteral("喪中（今年は出さない）"), QStringLiteral("今後は出さない"),
                                    QStringLiteral("受け取った"), QStringLiteral("印を消す")}));
    QItemSelectionModel* selection = table()->selectionModel();
    // The loop below adds rows to the selection, so a row left chosen from before would be marked
    // too.
    selection->clearSelection();
    for (int row : {3, 4})
        selection->select(table()->model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Queued once, for the first change that writes the file. The later menu actions write to it
    // with no further message.
    m_rig->host.expectMessage(SendRecordWrittenMessage(m_record));
    menu->findChild<QAction*>(QStringLiteral("menReceived"))->trigger();
    QCOMPARE(cell(3, RecordListModel::ColReceived), QStringLiteral("受"));
    QCOMPARE(cell(4, RecordListModel::ColReceived), QStringLiteral("受"));
    QCOMPARE(cell(2, RecordListModel::ColReceived), QString());
    table()->selectRow(1);
    menu->findChild<QAction*>(QStringLiteral("menStop"))->trigger();
    QCOMPARE(cell(1, RecordListModel::ColMark), QStringLiteral("止"));
    const SendRecords file = onFile();
    // 受け取った is kept under the season, 今後は出さない under kEverySeason, since it holds beyond this year.
    QVERIFY(file.hasMark(SendKey(U"高橋次郎", U"4567890"), U"2027", kMarkReceived));
    QVERIFY(file.hasMark(SendKey(U"佐藤花子", U"2345678"), kEverySeason, kMarkStop));

    // Printing sets 出 in the list; the line under the card begins with the shown record's mark.
    m_rig->host.expectMessage(PdfCardWrittenMessage(m_rig->dir.filePath(QStringLiteral("pdfs/card-0001.pdf"))));
    m_rig->window->comPrint_Click();
    QCOMPARE(cell(0, RecordListModel::ColSent), QStringLiteral("出"));
    // Nothing has moved the window by hand: index 0 was printed, and the line already speaks of
    // index 1, which got 止 above.
    QVERIFY2(statusLine().startsWith(QStringLiteral("送らない")), qPrintable(statusLine()));
    m_rig->window->goToRecordIndex(2);
    QVERIFY2(statusLine().startsWith(QStringLiteral("喪中（２０２７年）")), qPrintable(statusLine()));
    m_rig->window->goToRecordIndex(3);
    QVERIFY2(!statusLine().startsWith(QStringLiteral("喪中")), qPrintable(statusLine()));

    // 印を消す takes the marks away again.
    table()->selectRow(1);
    // The mark being removed is the one kept for every season, so clearing has to reach beyond the
    // 2027 entries.
    menu->findChild<QAction*>(QStringLiteral("menClearMarks"))->trigger();
    QCOMPARE(cell(1, RecordListModel::ColMark), QString());
}

void SendMarksWindowTest::withoutTheSettingNoColumnsAndNoMenu() {
    openList(false, U"\"送受信記録\",\"1\"\r\n\"2027\",\"鈴木一郎\",\"3456789\",\"喪\",\"\"\r\n");
    for (int c = RecordListModel::ColMark; c <= RecordListModel::ColLastSeason; ++c)
        QVERIFY(table()->isColumnHidden(c));
    table()->selectRow(0);
    // Emits the signal of a right click directly, on a chosen row, so that only the setting can
    // keep the menu closed.
    emit table()->customContextMenuRequested(table()->visualRect(table()->model()->index(0, 2)).center());
    QVERIFY(!m_rig->window->recordList()->marksMenu()->isVisible());
    // Index 2 is the card with 喪 in the file, the one whose line would show it if the setting were
    // ignored.
    m_rig->window->goToRecordIndex(2);
    QVERIFY(!statusLine().startsWith(QStringLiteral("喪中")));
}

void SendMarksWindowTest::theEditorsChangeOfANameKeepsTheHistory() {
    openList(true, U"\"送受信記録\",\"1\"\r\n\"2026\",\"山田太郎\",\"1234567\",\"出受\",\"2025-12-20\"\r\n");
    bool opened = false;
    // The trigger below does not return while the modal editor is open, so the typing is scheduled
    // first and runs in the editor's own event loop.
    QTimer::singleShot(0, this, [&] {
        auto* editor = qobject_cast<EditWindow*>(QApplication::activeModalWidget());
        if (!editor)
            return;
        opened = true;
        QLineEdit* box = editor->box(EditField::Name);
        // With the old name selected, the typed text replaces it instead of being added to it.
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("Kimura"));
        editor->findChild<QPushButton*>(QStringLiteral("comOK"))->click();
    });
    m_rig->host.expectMessage(SendRecordWrittenMessage(m_record));
    m_rig->host.expectMessage(kUnsavedEditsMessage);
    m_rig->window->findChild<QAction*>(QStringLiteral("menHensyu"))->trigger();
    // Fails when the timer found no EditWindow, in which case nothing was typed.
    QVERIFY(opened);
    QCOMPARE(cell(0, RecordListModel::ColName), QStringLiteral("Kimura"));
    QCOMPARE(cell(0, RecordListModel::ColLastSeason), QStringLiteral("出受"));
    QVERIFY(onFile().hasMark(SendKey(U"Kimura", U"1234567"), U"2026", kMarkReceived));
    // The history is moved to the new name and not copied: the old key no longer has the mark.
    QVERIFY(!onFile().hasMark(SendKey(U"山田太郎", U"1234567"), U"2026", kMarkReceived));
    // The changed name is not saved to the list, so the flag is cleared before cleanup() calls
    // finish().
    m_rig->state.book.SyuseiFlag.clear();
}

void SendMarksWindowTest::anImportWithANotesColumnPassesOverMourningAndDone() {
    QVERIFY(
        QFile::copy(kFixtures + QStringLiteral("spreadsheet_export_bom_header.csv"), QString::fromStdString(m_list)));
    QVERIFY(m_rig->start());
    Settings& settings = m_rig->state.settings;
    settings.Sousin = U"Y";
    // 姓, 名, セイ, メイ, 〒, 住所1, 住所2, 住所3, 会社名, 連名1, メモ
    settings.InportCols = {U"1", U"5", U"6", U"7", U"8", U"9", U"10", U"11", U"2"};
    settings.InportHeader = U"Y";
    // Columns count from 1, so 11 is メモ, the last one in the list above.
    settings.InportBikou = U"11";
    m_rig->window->printRun().sendRecord().setToday([] { return CalendarDay{2026, 12, 20}; });
    m_rig->window->setListVisible(true);
    m_rig->host.expectOpen(m_list);
    m_rig->window->findChild<QAction*>(QStringLiteral("menInport"))->trigger();
    QCOMPARE(m_rig->state.book.RecordCount.value(), 3);
    QCOMPARE(cell(0, RecordListModel::ColMark), QString());
    // No record file is written in this test, so the mark can only come from the notes. They hold
    // both 喪中 and 済, and the column shows 喪中.
    QCOMPARE(cell(1, RecordListModel::ColMark), QStringLiteral("喪中")); // "喪中確認, 済"
    // Over records 1 to 3 the card counts once, although its note has two reasons to pass it over.
    QCOMPARE(m_rig->window->printRun().passedOverIn(1, 3), 1);
}

// Supplies main() with the application object that the widgets need. The moc file is included
// below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(SendMarksWindowTest)
#include "send_marks_window_test.moc"
