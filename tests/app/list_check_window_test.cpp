// The list check in the main window: the status line and the red bars for the shown record, the record list's
// marks, the window frmCheck and its way to a record, and the header question on opening. A fresh window per
// test on the offscreen platform.
#include "app/list_check_view.h"

#include "app/main_window.h"
#include "app/postcard_picture.h"
#include "app/print_targets.h"
#include "app/program_state.h"
#include "app/record_list.h"
#include "check/list_shape.h"
#include "draw/font_map.h"
#include "run/print_run.h"
#include "support/main_window_rig.h"
#include "support/qt_text.h"
#include "support/scripted_host.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace varnel;
using varnel::testing::MainWindowRig;
using varnel::testing::ScriptedHost;

namespace {

// Builds a main window for each test through MainWindowRig, opens a fixture by triggering the menu
// action, and then reads the widgets and the program state. Answers to the file dialogue and to
// questions are queued in the scripted host before the action that asks for them. The check window
// is modal, so it is driven from a timer set before it opens. What the rig has to complain about
// comes out in cleanup, after the test's own checks.
const QString kFixtures = QStringLiteral(VARNEL_FIXTURES "/app/");

using varnel::testing::Path;

} // namespace

class ListCheckWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void theStatusLineAndTheBarsFollowTheShownRecord();
    void withAddrFitTheBarIsUnderTheLastColumn();
    void theStatusLineLiesUnderTheCardAndTheControls();
    void aLongProblemIsCutButTheCountShows();
    void theRecordListMarksRecordsWithProblems();
    void theCheckWindowListsEveryProblemAndGoesToARecord_data();
    void theCheckWindowListsEveryProblemAndGoesToARecord();
    void withoutAListThereIsNothingToCheck();
    void aHeaderRowIsAskedAboutOnOpening();
    void screenshots();

private:
    bool startWindow();
    // The path is queued first because the action asks for it while trigger() is still running.
    void openFixture(const char* name) {
        m_rig->host.expectOpen(Path(kFixtures + QString::fromLatin1(name)));
        m_rig->window->findChild<QAction*>(QStringLiteral("menOpenKj"))->trigger();
    }
    QLabel* statusLine() const { return m_rig->window->findChild<QLabel*>(QStringLiteral("labCheck")); }
    CutMarks* marks() const { return m_rig->window->findChild<CutMarks*>(QStringLiteral("picCutMarks")); }
    void click(const char* name) { m_rig->window->findChild<QPushButton*>(QString::fromLatin1(name))->click(); }
    QString nowCount() const { return m_rig->window->findChild<QLabel*>(QStringLiteral("txtNowCount"))->text(); }
    // Opens frmCheck and hands it to `drive` while it is open.
    void withCheckWindow(const std::function<void(CheckWindow&)>& drive);

    QString settingsFile() const { return QFile::decodeName(QByteArray::fromStdString(m_rig->settingsPath())); }

    std::unique_ptr<MainWindowRig> m_rig;
};

void ListCheckWindowTest::initTestCase() {
    // Done once, before the first window and before the font metrics are taken, since both use
    // Japanese font names.
    InstallJapaneseFontSubstitutes();
}

void ListCheckWindowTest::init() {
    m_rig = std::make_unique<MainWindowRig>();
    QVERIFY(m_rig->dir.isValid());
}

void ListCheckWindowTest::cleanup() {
    // The complaints are collected while the rig still exists and checked after it is gone: a
    // failing QVERIFY returns at once and would otherwise leave the window to the next test.
    const QString problems = m_rig->finish();
    m_rig.reset();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

bool ListCheckWindowTest::startWindow() {
    if (!m_rig->start())
        return false;
    // The fixtures show columns that cut and half-width katakana kept: the settings of a file from before
    // addresses continued and katakana were widened.
    m_rig->state.settings.AddrFit.clear();
    // Both settings are cleared after the start and before a list is opened, so every list opened
    // afterwards is checked with them off. A test that wants either one sets it after calling
    // startWindow.
    m_rig->state.settings.KanaZen.clear();
    return true;
}

// The timer is set first because trigger() below does not return until the check window closes;
// the timer then fires inside the window's own event loop. Capturing `seen` and `drive` by
// reference works for the same reason: both still exist at that moment.
void ListCheckWindowTest::withCheckWindow(const std::function<void(CheckWindow&)>& drive) {
    bool seen = false;
    QTimer::singleShot(0, this, [&] {
        auto* window = qobject_cast<CheckWindow*>(QApplication::activeModalWidget());
        if (!window)
            return;
        seen = true;
        drive(*window);
        // A window left open would keep trigger() from returning. A failed check inside `drive`
        // only leaves that lambda, so this line is reached then too.
        if (window->isVisible())
            window->reject();
    });
    m_rig->window->findChild<QAction*>(QStringLiteral("menCheck"))->trigger();
    // Fails the test when no check window came up; otherwise the checks in `drive` would be
    // skipped without a word.
    QVERIFY(seen);
}

void ListCheckWindowTest::theStatusLineAndTheBarsFollowTheShownRecord() {
    QVERIFY(startWindow());
    openFixture("check_three_records.csv");
    QCOMPARE(statusLine()->text(), QStringLiteral("住所１が１５文字を超えています（２５文字）"));
    // The expected bar comes from CutMarkRect, which alone would not show a wrong position. The
    // checks below therefore compare it with the column's left edge and with plain numbers, 144 +
    // 5532 = 5676.
    QCOMPARE(marks()->marks(), (std::vector<QRectF>{CutMarkRect(m_rig->state.preview, ProblemField::Addr1)}));
    // The bar runs under the first address column, on the card's bottom edge.
    const PreviewCell& column = m_rig->state.preview.cell(CellGroup::Addr1, 0);
    QCOMPARE(marks()->marks()[0].left(), column.left);
    QCOMPARE(marks()->marks()[0].bottom(), 144.0 + 5532.0);
    // The cells show the first fifteen characters as before.
    QCOMPARE(QString::fromStdU32String(m_rig->state.preview.cell(CellGroup::Addr1, 14).caption), QStringLiteral("番"));

    // The second record has no problem, so the text and the bar of the first must both go.
    click("comSkip");
    QCOMPARE(statusLine()->text(), QString());
    QVERIFY(marks()->marks().empty());
    click("comSkip");
    // The third record has two problems: the first is spelled out and ほか１件 counts the other.
    // Neither is about a cut column, so there is no bar.
    QCOMPARE(statusLine()->text(), QStringLiteral("郵便番号がありませんほか１件"));
    QVERIFY(marks()->marks().empty());
}

void ListCheckWindowTest::withAddrFitTheBarIsUnderTheLastColumn() {
    QVERIFY(startWindow());
    // Set after startWindow, which clears it, and before the list is opened.
    m_rig->state.settings.AddrFit = U"Y";
    // Twenty-five characters continue in a second column: nothing is cut.
    openFixture("check_three_records.csv");
    QCOMPARE(statusLine()->text(), QString());
    QVERIFY(marks()->marks().empty());
    // Index 24 is the twenty-fifth character. With fifteen cells to a column it is the tenth cell
    // of the second column.
    QCOMPARE(QString::fromStdU32String(m_rig->state.preview.cell(CellGroup::Addr1, 24).caption), QStringLiteral("階"));

    // A hundred and twenty need eight columns; seven fit and the eighth is cut, its bar under the seventh.
    openFixture("address_past_the_last_column.csv");
    // Seven columns of fifteen cells hold 7 × 15 = 105 characters, so the limit in the message
    // grows with the columns, from 15 to 105.
    QCOMPARE(statusLine()->text(), QStringLiteral("住所１が１０５文字を超えています（１２０文字）"));
    const PreviewLayout& preview = m_rig->state.preview;
    QCOMPARE(preview.cellsIn(CellGroup::Addr1), 105);
    QCOMPARE(marks()->marks(), (std::vector<QRectF>{CutMarkRect(preview, ProblemField::Addr1)}));
    // Index 104 is the last cell of the seventh column, which holds indexes 90 to 104.
    QCOMPARE(marks()->marks()[0].left(), preview.cell(CellGroup::Addr1, 104).left);
    // The columns run from right to left. The seventh is six steps from the first, so it must lie
    // more than 6 × 150 = 900 units to its left.
    QVERIFY(marks()->marks()[0].left() < preview.cell(CellGroup::Addr1, 0).left - 6 * 150);
}

void ListCheckWindowTest::theStatusLineLiesUnderTheCardAndTheControls() {
    QVERIFY(startWindow());
    QWidget* picture = m_rig->window->findChild<PostcardPicture*>(QStringLiteral("picPostcard"));
    QCOMPARE(picture->geometry(), QRect(0, 0, 270, 386));
    // The line starts where the picture ends, at 386, and spans the full width of 366, not just
    // the picture's 270. Its height of 20 brings the window's content to 386 + 20 = 406.
    QCOMPARE(statusLine()->geometry(), QRect(0, 386, 366, 20));
    QCOMPARE(m_rig->window->centralWidget()->size(), QSize(366, 406));
}

void ListCheckWindowTest::aLongProblemIsCutButTheCountShows() {
    // Needs no window: the metrics are made directly from a font of the test's choosing.
    const QFontMetrics metrics(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
    const QString count = QStringLiteral("ほか１件");
    const QString text =
        QStringLiteral("郵便番号 123-4567 は辞書にありません（事業所の個別番号なら問題ありません）") + count;
    QCOMPARE(StatusLineText(metrics, text, count, 10000), text);
    // The count is passed separately although the text already ends with it, so that the cut can
    // fall before it: the ellipsis replaces the end of the problem and ほか１件 stays whole.
    const QString shown = StatusLineText(metrics, text, count, 200);
    QVERIFY2(shown.endsWith(QStringLiteral("…") + count), qPrintable(shown));
    QVERIFY(shown.startsWith(QStringLiteral("郵便番号")));
    QVERIFY(metrics.horizontalAdvance(shown) <= 200);
}

void ListCheckWindowTest::theRecordListMarksRecordsWithProblems() {
    QVERIFY(startWindow());
    m_rig->window->setListVisible(true);
    openFixture("check_three_records.csv");
    // The marks are read from the model, not from painted cells. Rows count from 0, so row 0 is
    // record 1, and its tooltip carries the same sentence as the status line.
    QAbstractItemModel* model = m_rig->window->recordList()->table()->model();
    QCOMPARE(model->index(0, RecordListModel::ColProblem).data().toString(), QStringLiteral("！"));
    QCOMPARE(model->index(0, RecordListModel::ColProblem).data(Qt::ToolTipRole).toString(),
             QStringLiteral("住所１が１５文字を超えています（２５文字）"));
    QCOMPARE(model->index(1, RecordListModel::ColProblem).data().toString(), QString());
    QCOMPARE(model->index(2, RecordListModel::ColProblem).data().toString(), QStringLiteral("！"));
}

void ListCheckWindowTest::theCheckWindowListsEveryProblemAndGoesToARecord_data() {
    QTest::addColumn<bool>("byEnter");
    QTest::newRow("Enter") << true;
    QTest::newRow("double-click") << false;
}

void ListCheckWindowTest::theCheckWindowListsEveryProblemAndGoesToARecord() {
    QFETCH(bool, byEnter);
    QVERIFY(startWindow());
    openFixture("check_three_records.csv");
    QCOMPARE(nowCount(), QStringLiteral("1"));
    withCheckWindow([&](CheckWindow& window) {
        QCOMPARE(window.objectName(), QStringLiteral("frmCheck"));
        QCOMPARE(window.windowTitle(), QStringLiteral("一覧のチェック"));
        QTableWidget* table = window.findChild<QTableWidget*>(QStringLiteral("grdProblems"));
        QVERIFY(table);
        // Record 1 has one problem and record 3 has two, which gives three rows for two records,
        // as the summary says.
        QCOMPARE(table->rowCount(), 3);
        // The first column shows the record's number counted from 1, so the third row says 3 for
        // the last record.
        const QStringList row2{table->item(2, 0)->text(), table->item(2, 1)->text(), table->item(2, 2)->text(),
                               table->item(2, 3)->text()};
        QCOMPARE(row2, (QStringList{"3", "鈴木花子", "住所２", "住所２に半角カナがあります（「ﾊｲﾂ」）"}));
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("labSummary"))->text(),
                 QStringLiteral("3件の問題があります（2レコード）。"));
        if (byEnter) {
            // Row 1 is the first problem of record 3. Both ways of choosing use this row, so the
            // checks after the window closes are the same for both.
            table->setCurrentCell(1, 0);
            QTest::keyClick(table, Qt::Key_Return);
        } else {
            // visualItemRect gives a position within the viewport, so the mouse events go there
            // and not to the table, unlike the key press.
            const QRect cell = table->visualItemRect(table->item(1, 3));
            // A double-click is a click and a second press, as a user gives it.
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
        }
        // Choosing a row must close the window by itself. This is checked here because
        // withCheckWindow would close it afterwards and hide the difference.
        QVERIFY(!window.isVisible());
    });
    // The number has a leading space after a move to a record, while a newly opened list shows a
    // plain 1.
    QCOMPARE(nowCount(), QStringLiteral(" 3"));
    QCOMPARE(statusLine()->text(), QStringLiteral("郵便番号がありませんほか１件"));
}

void ListCheckWindowTest::withoutAListThereIsNothingToCheck() {
    QVERIFY(startWindow());
    // No timer is set to drive a window here: the message is all that may come.
    m_rig->host.expectMessage(kNoRecordMessage);
    m_rig->window->findChild<QAction*>(QStringLiteral("menCheck"))->trigger();
}

void ListCheckWindowTest::aHeaderRowIsAskedAboutOnOpening() {
    QVERIFY(startWindow());
    m_rig->host.expectOpen(Path(kFixtures + QStringLiteral("header_then_two_records.csv")));
    // Answering yes drops the first row from the list: two records remain and entry 0 is 山田太郎.
    m_rig->host.expectQuestion(kHeaderRowQuestion, true);
    m_rig->window->findChild<QAction*>(QStringLiteral("menOpenKj"))->trigger();
    QCOMPARE(m_rig->state.book.RecordCount.value(), 2);
    QCOMPARE(QString::fromStdU32String(m_rig->state.book.entry(0).Name), QStringLiteral("山田太郎"));
    QCOMPARE(statusLine()->text(), QString());
}

// Written to VARNEL_SCREENSHOT_DIR when it is set: the main window on a record whose address is cut, and the
// check window over the list.
void ListCheckWindowTest::screenshots() {
    QVERIFY(startWindow());
    openFixture("check_three_records.csv");
    // The folder has to exist already, since saving a picture does not create it and the check on
    // save would fail.
    const QString folder = qEnvironmentVariable("VARNEL_SCREENSHOT_DIR");
    // The picture is taken even when no folder is given, so drawing the window is tried on every
    // run and only the saving is optional.
    const QPixmap main = m_rig->window->grab();
    QVERIFY(!main.isNull());
    if (!folder.isEmpty())
        QVERIFY(main.save(folder + QStringLiteral("/check-main-window.png")));
    withCheckWindow([&](CheckWindow& window) {
        const QPixmap shot = window.grab();
        QVERIFY(!shot.isNull());
        if (!folder.isEmpty())
            QVERIFY(shot.save(folder + QStringLiteral("/check-window.png")));
    });
}

// This main creates a QApplication, which the widgets need.
QTEST_MAIN(ListCheckWindowTest)
#include "list_check_window_test.moc"
