// The range printing window on the offscreen platform: the two scroll bars and their panels as a list is
// loaded, the bounds that never cross, and ＯＫ running the range through the print run with its progress
// dialog, stopped by the user or by a card that fails. A fresh window per test.
#include "windows/range_print_window.h"

#include "data/address_book.h"
#include "draw/font_map.h"
#include "support/print_run_rig.h"
#include "support/qt_text.h"
#include "support/texts_fit.h"
#include "text/codec.h"

#include <QApplication>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

#include <memory>

using namespace varnel;
using varnel::testing::PrintRunRig;

namespace {

// VARNEL_FIXTURES has to be a string literal, since the path is built by literal concatenation.
const std::string kFixtures = VARNEL_FIXTURES "/app/";

using varnel::testing::Q;

} // namespace

// Qt Test calls each private slot as a test, with init() before and cleanup() after it; a slot
// ending in _data feeds the test of the same name. A test usually loads a list, makes the window,
// moves the bars and clicks ＯＫ, then compares what the rig's print target and address book hold.
class RangePrintWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InstallJapaneseFontSubstitutes(); }
    void init();
    void cleanup();

    void captionAndPlaces();
    void withoutAFileThePanelsStayEmptyAndOkPrintsNothing();
    void oneRecordPrintsOnceAndNeitherBarMoves();
    void threeToFiveFromRecordSevenFollowsEveryCard();
    void theBoundsNeverCross();
    void theKeyboardReachesAndMovesBothBars();
    void stoppingBetweenTwoCards_data();
    void stoppingBetweenTwoCards();
    void aFailingCardStopsTheRunOnIt();
    void cancelPrintsNothing();
    void opensWithTheLastRangeHeldToTheList();

    void asItOpensOnAListEverythingShows();

private:
    void open(const char* fixture, std::u32string_view kind = file_kind::Renmei) {
        m_rig->open(kFixtures + fixture, kind);
    }
    // Call it after the list is loaded, because the window takes its opening range from the book.
    // The handler is set after the load, so loading adds nothing to m_counterUpdates. show()
    // returns at once, which leaves the test free to drive the modal window.
    void makeWindow() {
        m_window = std::make_unique<RangePrintWindow>(m_rig->run, m_rig->state.book, m_rig->host);
        // The main window's counters follow every change the run makes.
        m_rig->run.setCountersChangedHandler([this] { ++m_counterUpdates; });
        m_window->show();
    }
    // The name must belong to a QLabel inside the window: findChild gives null for anything else,
    // and the result is used unchecked.
    QString text(const char* name) const { return m_window->findChild<QLabel*>(QString::fromLatin1(name))->text(); }
    // Current record, record count and printed count, in that order, as panel text. The leading
    // blank counts in comparisons: a freshly loaded list gives "1" and "0", while values set by a
    // run read " 1" or " 3".
    QStringList counters() const {
        const AddressBook& b = m_rig->state.book;
        return {Q(b.NowCount.panelText()), Q(b.RecordCount.panelText()), Q(b.PrintCount.panelText())};
    }
    // The name printed on each job, found in the page's text.
    QStringList printedNames() const;
    // The whole run happens inside this click, so hooks and expected messages have to be in place
    // before it, and results can be read straight after it.
    void clickOK() { QTest::mouseClick(m_window->findChild<QPushButton*>(QStringLiteral("comOK")), Qt::LeftButton); }

    // Declared before m_window so that it is destroyed after it: the window is built on the rig's
    // run, book and host.
    std::unique_ptr<PrintRunRig> m_rig;
    std::unique_ptr<RangePrintWindow> m_window;
    int m_counterUpdates = 0;
};

// Joins the text of each job's first page and looks for the first two characters of every name in
// the list. The list that was printed must still be loaded, and its names must differ within those
// two characters.
QStringList RangePrintWindowTest::printedNames() const {
    QStringList names;
    for (const auto& document : m_rig->target.documents) {
        std::u32string page;
        for (const TextPlacement& p : document.pages.at(0))
            page += p.text;
        // Stays in the result when no name matches, so an unknown page shows up in the comparison
        // instead of shortening the list.
        QString found = QStringLiteral("?");
        // There is no early exit, so if several names match, the last one in the list wins.
        for (int i = 0; i < m_rig->state.book.RecordCount.value(); ++i) {
            const std::u32string& name = m_rig->state.book.entry(i).Name;
            if (page.find(name.substr(0, 2)) != std::u32string::npos)
                found = Q(name);
        }
        names << found;
    }
    return names;
}

void RangePrintWindowTest::init() {
    m_rig = std::make_unique<PrintRunRig>();
    m_counterUpdates = 0;
}

// The window goes first, while the rig it uses still exists. Modal widgets left open are closed so
// that they cannot block input in the next test. The checks then fail a test that left the host or
// the rig with something unexpected, unanswered or still busy.
void RangePrintWindowTest::cleanup() {
    m_window.reset();
    while (QWidget* modal = QApplication::activeModalWidget())
        modal->close();
    QCOMPARE(m_rig->unexpected, QStringList{});
    QCOMPARE(m_rig->host.unanswered(), std::vector<std::string>{});
    QCOMPARE(m_rig->host.busyDepth, 0);
}

void RangePrintWindowTest::captionAndPlaces() {
    makeWindow();
    QCOMPARE(m_window->objectName(), QStringLiteral("frmRenzoku"));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("連続印刷"));
    QVERIFY(m_window->isModal());
    QCOMPARE(m_window->size(), QSize(234, 139));
    // With no list loaded the bars span 1 to 1000; a loaded list lowers the maximum to its record
    // count.
    for (QScrollBar* bar : {m_window->scrRezokStart(), m_window->scrRezokEnd()}) {
        QCOMPARE(bar->minimum(), 1);
        QCOMPARE(bar->maximum(), 1000);
        QCOMPARE(bar->pageStep(), 10);
        QCOMPARE(bar->value(), 1);
    }
    QCOMPARE(m_window->findChild<QPushButton*>(QStringLiteral("comOK"))->text(), QStringLiteral("ＯＫ"));
    QCOMPARE(m_window->findChild<QPushButton*>(QStringLiteral("comCancel"))->text(), QStringLiteral("ｷｬﾝｾﾙ"));
    QCOMPARE(text("SSPanel4"), QStringLiteral("開　始　："));
    QCOMPARE(text("SSPanel1"), QStringLiteral("終　了　："));
}

void RangePrintWindowTest::withoutAFileThePanelsStayEmptyAndOkPrintsNothing() {
    makeWindow();
    QCOMPARE(text("txtRezokStart"), QString());
    QCOMPARE(text("txtRezokEnd"), QString());
    // The end moves before the start, so the start is never above the end on the way to 4 and 9.
    m_window->scrRezokEnd()->setValue(9);
    m_window->scrRezokStart()->setValue(4);
    QCOMPARE(text("txtRezokStart"), QString());
    QCOMPARE(text("txtRezokEnd"), QString());
    m_rig->host.expectMessage(kNoRecordMessage);
    clickOK();
    QVERIFY(!m_window->isVisible());
    QVERIFY(m_rig->target.documents.empty());
    QCOMPARE(counters(), (QStringList{"", "", ""}));
}

void RangePrintWindowTest::oneRecordPrintsOnceAndNeitherBarMoves() {
    // This fixture lies outside kFixtures, so the file is opened through the run itself, with the
    // host's answer prepared first.
    m_rig->host.expectOpen(VARNEL_FIXTURES "/data/kojin_one_line_mixed_widths.csv");
    m_rig->run.OpenAddressFile(file_kind::Kojin);
    makeWindow();
    QCOMPARE(text("txtRezokStart"), QStringLiteral(" 1"));
    QCOMPARE(text("txtRezokEnd"), QStringLiteral(" 1"));
    // A page step is 10, but with one record both bars range from 1 to 1 and the value stays put.
    for (QScrollBar* bar : {m_window->scrRezokStart(), m_window->scrRezokEnd()}) {
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        QCOMPARE(bar->value(), 1);
    }
    clickOK();
    QVERIFY(!m_window->progress());
    QCOMPARE(printedNames(), QStringList{"山田太郎"});
    QCOMPARE(counters(), (QStringList{" 1", " 1", " 1"}));
    QCOMPARE(m_counterUpdates, 1);
}

void RangePrintWindowTest::threeToFiveFromRecordSevenFollowsEveryCard() {
    open("eight_joint_records.csv");
    // Loading leaves record 1 current, so six skips reach record 7. That lies outside the range 3
    // to 5, which shows that the run starts from the bars and not from the current record.
    for (int i = 0; i < 6; ++i)
        m_rig->run.Skip();
    makeWindow();
    QCOMPARE(text("txtRezokStart"), QStringLiteral(" 1"));
    QCOMPARE(text("txtRezokEnd"), QStringLiteral(" 8"));
    m_window->scrRezokStart()->setValue(3);
    m_window->scrRezokEnd()->setValue(5);
    QCOMPARE(text("txtRezokStart"), QStringLiteral(" 3"));
    QCOMPARE(text("txtRezokEnd"), QStringLiteral(" 5"));

    // As each job starts: the progress caption, and the counters as the main window shows them.
    QStringList captions;
    QList<QStringList> seen;
    m_rig->target.onOpen = [&](size_t) {
        QProgressDialog* progress = m_window->progress();
        captions << (progress && progress->isVisible() ? progress->labelText() : QStringLiteral("none"));
        seen << counters();
    };
    clickOK();
    QCOMPARE(captions, (QStringList{"1 / 3 枚目を印刷中", "2 / 3 枚目を印刷中", "3 / 3 枚目を印刷中"}));
    // The printed count trails the job being started: record 3 opens with 0 printed, record 5 with
    // 2. Only after the last card does it reach 3, and the current record then stays on 5.
    QCOMPARE(seen, (QList<QStringList>{{" 3", " 8", "0"}, {" 4", " 8", " 1"}, {" 5", " 8", " 2"}}));
    QCOMPARE(printedNames(), (QStringList{"上田三", "江藤四", "小野五"}));
    QCOMPARE(counters(), (QStringList{" 5", " 8", " 3"}));
    QCOMPARE(m_counterUpdates, 3);
    QVERIFY(!m_window->isVisible());
    QVERIFY(!m_window->progress());
}

// After a range the window opens with it again, held to the list loaded now; the bars keep their order.
void RangePrintWindowTest::opensWithTheLastRangeHeldToTheList() {
    open("eight_joint_records.csv");
    makeWindow();
    m_window->scrRezokEnd()->setValue(6);
    m_window->scrRezokStart()->setValue(4);
    clickOK();
    // This is a new window object, so the range has outlived the window it was chosen in.
    makeWindow();
    QCOMPARE(text("txtRezokStart"), QStringLiteral(" 4"));
    QCOMPARE(text("txtRezokEnd"), QStringLiteral(" 6"));
    // Each bar is limited by the other's value: the start may go up to 6, the end down to 4.
    QCOMPARE(m_window->scrRezokStart()->maximum(), 6);
    QCOMPARE(m_window->scrRezokEnd()->minimum(), 4);
    m_window->close();
    // A shorter list: the range shrinks into it.
    open("three_records.csv", file_kind::Kojin);
    makeWindow();
    // Both ends of 4 to 6 lie beyond three records, so both come down to 3.
    QCOMPARE(text("txtRezokStart"), QStringLiteral(" 3"));
    QCOMPARE(text("txtRezokEnd"), QStringLiteral(" 3"));
    m_window->close();

    // No earlier range gives the whole list. Otherwise each end is lowered to the count on its
    // own: 4 to 6 in five records becomes 4 to 5, and 7 to 9 in three becomes 3 to 3.
    const struct {
        std::optional<std::pair<int, int>> last;
        int count;
        std::pair<int, int> opened;
    } rows[] = {{std::nullopt, 8, {1, 8}},
                {std::pair{4, 6}, 8, {4, 6}},
                {std::pair{4, 6}, 5, {4, 5}},
                {std::pair{7, 9}, 3, {3, 3}},
                {std::pair{1, 1}, 1, {1, 1}}};
    for (const auto& row : rows)
        QCOMPARE(InitialRange(row.last, row.count), row.opened);
}

void RangePrintWindowTest::theBoundsNeverCross() {
    open("eight_joint_records.csv");
    makeWindow();
    QScrollBar* start = m_window->scrRezokStart();
    QScrollBar* end = m_window->scrRezokEnd();
    QCOMPARE(start->maximum(), 8);
    QCOMPARE(end->maximum(), 8);
    end->setValue(4);
    // A value past the other bar is held at that bar, not refused: 7 becomes 4 here, and the end
    // asked for 2 below also stays at 4.
    start->setValue(7);
    QCOMPARE(start->value(), 4);
    QCOMPARE(text("txtRezokStart"), QStringLiteral(" 4"));
    end->setValue(2);
    QCOMPARE(end->value(), 4);
    start->setValue(2);
    // A page down from 4 would land at -6; the start, now at 2, holds it there.
    end->triggerAction(QAbstractSlider::SliderPageStepSub);
    QCOMPARE(end->value(), 2);
    QCOMPARE(text("txtRezokEnd"), QStringLiteral(" 2"));
    start->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(start->value(), 2);
}

// The panels only show, so the bars are the way to a range: Tab reaches them, the arrow keys move them the way
// they point.
void RangePrintWindowTest::theKeyboardReachesAndMovesBothBars() {
    open("eight_joint_records.csv");
    makeWindow();
    for (QScrollBar* bar : {m_window->scrRezokStart(), m_window->scrRezokEnd()})
        QVERIFY(bar->focusPolicy() & Qt::TabFocus);
    // The keys go straight to each bar whether or not it has focus, which is why the Tab policy is
    // checked separately above.
    QTest::keyClick(m_window->scrRezokStart(), Qt::Key_Right);
    QTest::keyClick(m_window->scrRezokStart(), Qt::Key_Right);
    QCOMPARE(text("txtRezokStart"), QStringLiteral(" 3"));
    QTest::keyClick(m_window->scrRezokEnd(), Qt::Key_Left);
    QCOMPARE(text("txtRezokEnd"), QStringLiteral(" 7"));
    QTest::keyClick(m_window->scrRezokEnd(), Qt::Key_End);
    QCOMPARE(text("txtRezokEnd"), QStringLiteral(" 8"));
}

// One row for each way to stop; Qt Test runs the test once per row, with a fresh rig each time.
void RangePrintWindowTest::stoppingBetweenTwoCards_data() {
    QTest::addColumn<bool>("escape");
    QTest::newRow("中止") << false;
    QTest::newRow("Esc") << true;
}

void RangePrintWindowTest::stoppingBetweenTwoCards() {
    QFETCH(bool, escape);
    open("eight_joint_records.csv");
    makeWindow();
    // Jobs count from 0, so job 1 is the second card. The hook runs as that job starts, which puts
    // the stop request in the middle of a card.
    m_rig->target.onOpen = [&](size_t job) {
        if (job != 1)
            return;
        QProgressDialog* progress = m_window->progress();
        if (escape)
            QTest::keyClick(progress, Qt::Key_Escape);
        else
            QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
    };
    clickOK();
    // The second card was under way and is finished; the third never starts.
    QCOMPARE(printedNames(), (QStringList{"青木一", "井上二"}));
    // The run had already moved on to record 3 when it stopped, so the current record is the first
    // one not printed.
    QCOMPARE(counters(), (QStringList{" 3", " 8", " 2"}));
    QVERIFY(!m_window->isVisible());
}

void RangePrintWindowTest::aFailingCardStopsTheRunOnIt() {
    open("eight_joint_records.csv");
    makeWindow();
    // Also counted from 0: jobs 0 and 1 go through and the third is refused.
    m_rig->target.refuseFrom = 2;
    m_rig->host.expectMessage(PrintFailedMessage(U"プリンタがありません"));
    clickOK();
    QCOMPARE(printedNames(), (QStringList{"青木一", "井上二"}));
    // The current record stays on the card that failed, and neither the printed count nor the
    // number of updates includes it.
    QCOMPARE(counters(), (QStringList{" 3", " 8", " 2"}));
    QCOMPARE(m_counterUpdates, 2);
}

void RangePrintWindowTest::cancelPrintsNothing() {
    open("eight_joint_records.csv");
    makeWindow();
    QTest::mouseClick(m_window->findChild<QPushButton*>(QStringLiteral("comCancel")), Qt::LeftButton);
    QVERIFY(!m_window->isVisible());
    QVERIFY(m_rig->target.documents.empty());
    QCOMPARE(counters(), (QStringList{"1", " 8", "0"}));
}

// The window as the manual's picture shows it (tools/manual-screenshots): every caption and both panels
// whole, and the bars and buttons there to use.
void RangePrintWindowTest::asItOpensOnAListEverythingShows() {
    open("eight_joint_records.csv");
    makeWindow();
    // Wait until the window is really on screen before its layout is measured and grabbed.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_window->scrRezokStart()->setValue(3);
    QCOMPARE(text("txtRezokStart"), QStringLiteral(" 3"));
    QCOMPARE(text("txtRezokEnd"), QStringLiteral(" 8"));
    // Both helpers return a list of offenders, so the failure message names every one of them.
    const QStringList cut = varnel::testing::CutTexts(*m_window);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    const QStringList unusable =
        varnel::testing::UnusableControls(*m_window, {"scrRezokStart", "scrRezokEnd", "comOK", "comCancel"});
    QVERIFY2(unusable.isEmpty(), qPrintable(unusable.join(QLatin1Char('\n'))));
    const QPixmap shot = m_window->grab();
    // grab() returns device pixels while size() is in logical ones, hence the ratio.
    QCOMPARE(shot.size(), m_window->size() * shot.devicePixelRatio());
}

// Supplies main() with a QApplication. The .moc include below is needed because the Q_OBJECT class
// is defined in this .cpp and not in a header.
QTEST_MAIN(RangePrintWindowTest)
#include "range_print_window_test.moc"
