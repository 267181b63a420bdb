// The simple joint name window on the offscreen platform: its controls, and ＯＫ and ｷｬﾝｾﾙ as the preview
// and the next printed card see them. A fresh window per test.
#include "windows/joint_name_window.h"

#include "data/address_book.h"
#include "draw/font_map.h"
#include "support/print_run_rig.h"
#include "support/qt_text.h"
#include "support/texts_fit.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace varnel;
using varnel::testing::PrintRunRig;

namespace {

// The path is put together at compile time from the fixture folder the build defines, so the tests
// don't depend on the working directory.
const std::string kFixtures = VARNEL_FIXTURES "/app/";

using varnel::testing::Q;

} // namespace

// Drives the real window against the book and print run of a rig that init() builds anew. OK and
// Cancel leave their result in the book, the run lays out and prints from it, and the tests read
// the preview cells and the recorded documents.
class JointNameWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InstallJapaneseFontSubstitutes(); }
    void init();
    void cleanup();

    void captionControlsAndColours();
    void okShowsTheJointNameOnTheCurrentRecordAndPrintsItOnce();
    void okThenSkipCarriesItToTheNextRecord();
    void spacesOnlyClearBoth();
    void cancelEndsWhatWasPendingAndKeepsTheText();
    void okWithoutAFileWaitsForTheFirstCard();
    void trailingSpacesDropLeadingStay();

    void asItOpensEverythingShows();

private:
    // Loads eight records with joint names of their own. The tests rely on 一美 on the first, 二美 on
    // the second, 五美 on the fifth and 六美 on the sixth.
    void open() { m_rig->open(kFixtures + "eight_joint_records.csv", file_kind::Renmei); }
    // Opens a fresh window, types `typed` (unless null) and presses the button.
    void enter(const QString& typed, const char* button = "comOK") {
        JointNameWindow window(m_rig->state.book, m_rig->run);
        window.show();
        // Null and empty differ here: QString() leaves the box as the window filled it, while an
        // empty non-null string would clear it.
        if (!typed.isNull())
            window.txtKaniRenmei()->setText(typed);
        QTest::mouseClick(window.findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
        QVERIFY(!window.isVisible());
    }
    QString offered() {
        // A second window, never shown, reads what the book kept, because the one used by enter()
        // is gone by then.
        JointNameWindow window(m_rig->state.book, m_rig->run);
        return window.txtKaniRenmei()->text();
    }
    // The joint name column of the card, as shown.
    QString shownJointName() const {
        // The name is spread over the cells, so their captions are joined in index order; an empty
        // cell adds nothing.
        std::u32string name;
        for (int i = 0; i < PreviewLayout::cellCount(CellGroup::Renmei); ++i)
            name += m_rig->state.preview.cell(CellGroup::Renmei, i).caption;
        return Q(name);
    }
    // Looks only at the first page of the given job. The placements are joined in their order, so
    // a name placed character by character is still found; at() throws if the job printed nothing.
    bool printedOn(size_t job, const std::u32string& text) const {
        std::u32string page;
        for (const TextPlacement& p : m_rig->target.documents.at(job).pages.at(0))
            page += p.text;
        return page.find(text) != std::u32string::npos;
    }

    std::unique_ptr<PrintRunRig> m_rig;
    // Counts the calls of the card shown handler. Tests set it to 0 just before the step they
    // measure.
    int m_shown = 0;
};

void JointNameWindowTest::init() {
    m_rig = std::make_unique<PrintRunRig>();
    m_shown = 0;
    m_rig->run.setCardShownHandler([this] { ++m_shown; });
}

void JointNameWindowTest::cleanup() {
    // Closing one modal window can leave another active beneath it, hence the loop.
    while (QWidget* modal = QApplication::activeModalWidget())
        modal->close();
    QCOMPARE(m_rig->unexpected, QStringList{});
    QCOMPARE(m_rig->host.unanswered(), std::vector<std::string>{});
}

void JointNameWindowTest::captionControlsAndColours() {
    JointNameWindow window(m_rig->state.book, m_rig->run);
    QCOMPARE(window.objectName(), QStringLiteral("frmKaniRenmei"));
    QCOMPARE(window.windowTitle(), QStringLiteral("簡易宛名連名"));
    QVERIFY(window.isModal());
    QCOMPARE(window.size(), QSize(317, 178));
    const QFont font = window.txtKaniRenmei()->font();
    // QFont holds the family asked for; QFontInfo tells the one really used, which depends on the
    // substitutes from initTestCase().
    QCOMPARE(QFontInfo(font).family(), QStringLiteral("IPAMincho"));
    QCOMPARE(font.pointSizeF(), 10.2);
    auto colour = [&](const char* name) {
        return window.findChild<QLabel*>(QString::fromLatin1(name))->palette().color(QPalette::WindowText);
    };
    QCOMPARE(colour("SSPanel3"), QColor(0, 0, 255));
    QCOMPARE(colour("SSPanel2"), QColor(255, 0, 0));
    QCOMPARE(window.findChild<QLabel*>(QStringLiteral("SSPanel4"))->text(), QStringLiteral("連　名　："));
    const QPushButton* cancel = window.findChild<QPushButton*>(QStringLiteral("comCancel"));
    const QPushButton* ok = window.findChild<QPushButton*>(QStringLiteral("comOK"));
    QCOMPARE(cancel->text(), QStringLiteral("ｷｬﾝｾﾙ"));
    QCOMPARE(ok->text(), QStringLiteral("ＯＫ"));
    QVERIFY(cancel->x() < ok->x());
}

void JointNameWindowTest::okShowsTheJointNameOnTheCurrentRecordAndPrintsItOnce() {
    open();
    // Four skips from record 1 lead to record 5, whose own joint name is 五美.
    for (int i = 0; i < 4; ++i)
        m_rig->run.Skip();
    QCOMPARE(shownJointName(), QStringLiteral("五美"));
    m_shown = 0;
    enter(QStringLiteral("　　花子"));
    QCOMPARE(m_shown, 1);
    QCOMPARE(shownJointName(), QStringLiteral("花子"));
    m_rig->run.Print();
    QVERIFY(printedOn(0, U"花子"));
    QVERIFY(!printedOn(0, U"五美"));
    // Printing used the typed name up and moved on, so record 6 shows its own.
    QCOMPARE(shownJointName(), QStringLiteral("六美"));
    QVERIFY(!m_rig->state.book.simpleJointNamePending());
}

void JointNameWindowTest::okThenSkipCarriesItToTheNextRecord() {
    open();
    enter(QStringLiteral("　　花子"));
    // A skip doesn't use the name up: it replaces 二美 on record 2.
    m_rig->run.Skip();
    QCOMPARE(shownJointName(), QStringLiteral("花子"));
    m_rig->run.Print();
    QVERIFY(printedOn(0, U"花子"));
    QVERIFY(!printedOn(0, U"二美"));
}

void JointNameWindowTest::spacesOnlyClearBoth() {
    open();
    enter(QStringLiteral("　　花子"));
    // Half-width and full-width spaces mixed count as no name, so the pending one ends and the
    // card returns to 一美.
    enter(QStringLiteral(" 　 "));
    QVERIFY(!m_rig->state.book.simpleJointNamePending());
    QCOMPARE(Q(m_rig->state.book.KaniRenmeiText), QString());
    QCOMPARE(shownJointName(), QStringLiteral("一美"));
}

void JointNameWindowTest::cancelEndsWhatWasPendingAndKeepsTheText() {
    open();
    enter(QStringLiteral("　　花子"));
    m_shown = 0;
    enter(QString(), "comCancel");
    QVERIFY(!m_rig->state.book.simpleJointNamePending());
    // Cancel doesn't redraw, so the card still shows 花子 although the print below no longer carries
    // it.
    QCOMPARE(m_shown, 0);
    QCOMPARE(shownJointName(), QStringLiteral("花子"));
    QCOMPARE(offered(), QStringLiteral("　　花子"));
    m_rig->run.Print();
    QVERIFY(!printedOn(0, U"花子"));
}

void JointNameWindowTest::okWithoutAFileWaitsForTheFirstCard() {
    enter(QStringLiteral("　　花子"));
    QCOMPARE(m_shown, 0);
    QVERIFY(m_rig->state.book.simpleJointNamePending());
    // The name entered before there was a card is taken by the first one laid out.
    open();
    QCOMPARE(shownJointName(), QStringLiteral("花子"));
    m_rig->run.Print();
    QVERIFY(printedOn(0, U"花子"));
}

void JointNameWindowTest::trailingSpacesDropLeadingStay() {
    enter(QStringLiteral("　　花子　 "));
    QCOMPARE(Q(m_rig->state.book.KaniRenmeiText), QStringLiteral("　　花子"));
    QCOMPARE(offered(), QStringLiteral("　　花子"));
}

// The window as the manual's picture shows it (tools/manual-screenshots): both notes and the name typed
// whole, and the box and buttons there to use.
void JointNameWindowTest::asItOpensEverythingShows() {
    JointNameWindow window(m_rig->state.book, m_rig->run);
    window.txtKaniRenmei()->setText(QStringLiteral("　　花子"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QStringList cut = varnel::testing::CutTexts(window);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    const QStringList unusable = varnel::testing::UnusableControls(window, {"txtKaniRenmei", "comOK", "comCancel"});
    QVERIFY2(unusable.isEmpty(), qPrintable(unusable.join(QLatin1Char('\n'))));
    const QPixmap shot = window.grab();
    QCOMPARE(shot.size(), window.size() * shot.devicePixelRatio());
}

QTEST_MAIN(JointNameWindowTest)
#include "joint_name_window_test.moc"
