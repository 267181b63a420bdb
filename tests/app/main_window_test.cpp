// The main window on the offscreen platform: its caption and menus, the counters after a list is opened
// through a scripted dialog, start-up and exit with the settings file, and the PDF files that stand in for
// a printer. A fresh window per test; stray modal windows are closed afterwards.
#include "app/main_window.h"

#include "app/print_targets.h"
#include "app/program_state.h"
#include "check/list_shape.h"
#include "data/address_file.h"
#include "draw/font_map.h"
#include "settings/settings_file.h"
#include "support/main_window_rig.h"
#include "support/qt_text.h"
#include "text/codec.h"
#include "ui/window_geometry.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <sys/stat.h>

using namespace varnel;
using varnel::testing::MainWindowRig;

namespace {

// VARNEL_FIXTURES is a string literal from the build, joined to "/app/" at compile time. The
// closing slash lets a file name be added directly; fixtures that lie under /data/ are built from
// the macro itself instead.
const QString kFixtures = QStringLiteral(VARNEL_FIXTURES "/app/");

using varnel::testing::Path;

using varnel::testing::Q;
using varnel::testing::WriteAll;

// A file that cannot be opened gives the same empty array as an empty file, so a comparison with
// expected bytes also fails when the file is missing.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Settings bytes as the program writes them, with the window position given.
QByteArray SettingsWithPosition(const char* top, const char* left) {
    // The defaults go in first and the two position fields are overwritten afterwards; the other
    // way round the defaults would replace them. Both are text in twips, so a top of "1500" stands
    // for pixel 100.
    Settings s;
    SetDefaultSettings(s, 0, 0);
    s.WinTop = FromUtf8(top);
    s.WinLeft = FromUtf8(left);
    return QByteArray::fromStdString(SettingsFileBytes(s));
}

} // namespace

// Qt Test runs the private slots in the order they are declared here. A slot whose name ends in
// _data runs before its namesake and supplies its rows, and init and cleanup surround every single
// row, so a data-driven test gets a new window per row too.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void captionFontAndSize();
    void controlsStandWhereTheyWereDesigned_data();
    void controlsStandWhereTheyWereDesigned();
    void menuCaptions_data();
    void menuCaptions();
    void fileMenuOrderWithSeparators();
    void atStartThePanelsAreEmpty();
    void whatWaitsForTheFirstFrameRunsAfterItInOrder();
    void withoutAPrinterTheCardsGoToTheDocumentsFolder();
    void countersAfterOpeningAFixture();
    void printSkipAndBackFollowOnThePanels();
    void aReadErrorKeepsTheListShown();
    void closingWritesTheSettingsWithThePosition_data();
    void closingWritesTheSettingsWithThePosition();
    void theStoredPositionIsUsed();
    void aPositionOffEveryScreenIsCentred();
    void keptOnScreen_data();
    void keptOnScreen();
    void aShortSettingsFileEndsWithoutWritingIt();
    void aSettingsFileThatIsAPipeEndsWithoutWaitingOrWriting();
    void aSettingsFileThatCannotBeCreatedStillStarts();
    void printWritesNumberedPdfFiles();
    void thePanelsAreRightWhileAMessageShows();
    void printContinuesAfterTheHighestPdfThere();
    void formatDescriptionOpensModally();
    void aboutBoxOpensModally();
    void jointNameAndRangeFromTheExtensionsMenu();
    void aRangeWithoutAPrinterIsOnePdfAndNothingStopsIt();
    void aDialogsOkWritesTheSettingsForTheCommandLine_data();
    void aDialogsOkWritesTheSettingsForTheCommandLine();
    void aSpreadsheetExportSetUpFromItsHeaderAndImported();
    void anExportOpenedAsKojinLeadsToTheImportSettings_data();
    void anExportOpenedAsKojinLeadsToTheImportSettings();
    void aWorkbookOpensThroughTheImportSettings();
    void screenshotWithARecord();

private:
    // Creates the window and runs its start-up; the settings file lives in the test's folder.
    bool startWindow() { return m_rig->start(); }
    // The result can be null for a name without an action; menuCaptions checks for that before it
    // reads the item.
    QAction* action(const char* name) const { return m_rig->action(name); }
    // The order is current record, record count, printed, skipped. The texts are compared exactly,
    // leading space included: straight after opening a list the first panel reads "1", while later
    // steps write " 2" or " 1".
    QStringList panels() const { return m_rig->panels(); }
    // The click is delivered synchronously, so the button's work, with the messages it shows, is
    // over when this returns. Messages must therefore be scripted on the host before the click.
    void click(const char* button) { QTest::mouseClick(m_rig->button(button), Qt::LeftButton); }
    void openFixture(const char* name) { m_rig->openFixture(name); }
    // Runs `check` on the modal window that `trigger` opens, then closes it; true when one opened.
    bool onModal(const std::function<void()>& trigger, const std::function<void(QWidget*)>& check);

    // Holds the window, the program state, the scripted host and the temporary folder of the
    // running test. It is empty between cleanup and the next init, so nothing in it may be kept
    // from one test to another.
    std::unique_ptr<MainWindowRig> m_rig;
};

// Runs once, before the first init, so the substitutes are in place before a window asks for a
// font. captionFontAndSize depends on them.
void MainWindowTest::initTestCase() {
    InstallJapaneseFontSubstitutes();
}

// Only the rig is made here, not the window. Several tests first put a settings file, a pipe or
// older PDF files into the folder, which the window has to find when it starts.
void MainWindowTest::init() {
    m_rig = std::make_unique<MainWindowRig>();
    QVERIFY(m_rig->dir.isValid());
}

// The order matters: finish() is asked while the rig still exists, the rig is then destroyed, and
// the verdict comes last. QVERIFY2 returns at once on failure, so checking earlier would leave the
// old rig alive until the next init.
void MainWindowTest::cleanup() {
    const QString problems = m_rig->finish();
    m_rig.reset();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

// The trigger blocks while its dialog runs, so the check has to be queued beforehand. The zero
// timer fires inside the dialog's own event loop, where the dialog is the active modal window.
// Code in `check` therefore runs before `trigger` returns, and may script further messages on the
// host.
bool MainWindowTest::onModal(const std::function<void()>& trigger, const std::function<void(QWidget*)>& check) {
    bool opened = false;
    QTimer::singleShot(0, this, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        opened = true;
        check(modal);
        // Ends the dialog's loop when the check pressed no closing button. It also runs after a
        // failed QVERIFY inside the check, since that leaves the check alone, so the trigger still
        // gets to return.
        modal->close();
    });
    trigger();
    return opened;
}

void MainWindowTest::captionFontAndSize() {
    QVERIFY(startWindow());
    QCOMPARE(m_rig->window->objectName(), QStringLiteral("frmVARNEL"));
    QCOMPARE(m_rig->window->windowTitle(), QStringLiteral("ヴァーネル－３２"));
    // ＭＳ Ｐゴシック, as the font map puts it here: named by the installed face, so Qt never looks for the other.
    QCOMPARE(m_rig->window->font().family(), InstalledCardFamilies(QStringLiteral("ＭＳ Ｐゴシック")).value(0));
    // font() tells which family was asked for, QFontInfo which face Qt matched to it. Both are
    // compared because a request can name one family and be drawn with another. This line needs
    // IPAPGothic on the machine.
    QCOMPARE(QFontInfo(m_rig->window->font()).family(), QStringLiteral("IPAPGothic"));
    QCOMPARE(m_rig->window->font().pointSizeF(), 10.2);
    // The card and the controls as designed, and under them the check's status line of 20 pixels.
    QCOMPARE(m_rig->window->centralWidget()->size(), QSize(366, 386 + 20));
    // The menu bar's height depends on style and font, so it is taken from the window and not
    // written as a number; the other two parts are fixed.
    QCOMPARE(m_rig->window->height(), 386 + 20 + m_rig->window->menuBar()->height());
    auto* picture = m_rig->window->findChild<QWidget*>(QStringLiteral("picPostcard"));
    QVERIFY(picture);
    QCOMPARE(picture->geometry(), QRect(0, 0, 270, 386));
}

void MainWindowTest::controlsStandWhereTheyWereDesigned_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("text");
    // Twips at 15 per pixel; places inside a frame are relative to the frame.
    QTest::newRow("SSFrame1") << "SSFrame1" << TwipsRect(4080, 168, 1260, 1176) << "ﾚｺｰﾄﾞ件数";
    // A left of 144 counts from the frame's own edge: with SSFrame1 at 4080, the label stands at
    // 4080 + 144 = 4224 twips in the window. The count labels have empty texts here because no
    // list has been opened.
    QTest::newRow("txtNowCount") << "txtNowCount" << TwipsRect(144, 324, 984, 312) << "";
    QTest::newRow("txtRecordCount") << "txtRecordCount" << TwipsRect(144, 756, 984, 312) << "";
    QTest::newRow("comPrint") << "comPrint" << TwipsRect(4080, 1536, 1248, 492) << "Ｐｒｉｎｔ";
    QTest::newRow("SSFrame3") << "SSFrame3" << TwipsRect(4080, 2232, 1260, 852) << "ﾌﾟﾘﾝﾄ件数";
    QTest::newRow("txtPrintCount") << "txtPrintCount" << TwipsRect(132, 360, 984, 312) << "";
    QTest::newRow("comSkip") << "comSkip" << TwipsRect(4056, 3312, 1284, 492) << "Ｓｋｉｐ";
    QTest::newRow("SSFrame2") << "SSFrame2" << TwipsRect(4080, 4068, 1260, 840) << "ｽｷｯﾌﾟ件数";
    QTest::newRow("txtSkipCount") << "txtSkipCount" << TwipsRect(144, 372, 984, 312) << "";
    QTest::newRow("comBack") << "comBack" << TwipsRect(4056, 5160, 1272, 492) << "Ｂａｃｋ";
}

// One body serves frames, buttons and labels. It finds the control by its object name, chooses the
// coordinate system from its parent, and then chooses the text property from its class.
void MainWindowTest::controlsStandWhereTheyWereDesigned() {
    QFETCH(QString, name);
    QFETCH(QRect, place);
    QFETCH(QString, text);
    QVERIFY(startWindow());
    QWidget* control = m_rig->window->findChild<QWidget*>(name);
    QVERIFY(control);
    const bool inFrame = qobject_cast<QGroupBox*>(control->parentWidget());
    // mapTo goes through whatever widgets lie between the control and the central widget, so a
    // control outside a frame is measured in window coordinates even if it is not a direct child.
    const QRect inWindow(control->mapTo(m_rig->window->centralWidget(), QPoint(0, 0)), control->size());
    QCOMPARE(inFrame ? control->geometry() : inWindow, place);
    // The classes keep their caption under different names: title() for a frame, text() for a
    // button or label. What is neither frame nor button is taken as a QLabel, so a new row of
    // another class needs its own branch.
    if (auto* frame = qobject_cast<QGroupBox*>(control))
        QCOMPARE(frame->title(), text);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        QCOMPARE(button->text(), text);
    else
        QCOMPARE(qobject_cast<QLabel*>(control)->text(), text);
}

void MainWindowTest::menuCaptions_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    // Pairs of object name and caption. The names are plain ASCII and read as Latin-1, while the
    // captions go through fromUtf8, since Latin-1 would split each Japanese character into
    // several.
    const char* rows[][2] = {
        {"menFile", "ﾌｧｲﾙ(&F)"},
        {"menOpenKj", "開く「個人標準｣(&O)..."},
        {"menOpenRn", "開く「個人連名｣(&L)..."},
        {"menOpenTs", "開く「勤務先｣(&K)..."},
        {"menInport", "ｲﾝﾎﾟｰﾄ(外部ﾌｫｰﾏｯﾄを開く)(&I)..."},
        {"menInportst", "ｲﾝﾎﾟｰﾄの設定(&S)..."},
        {"menSetsumei", "ﾌｧｲﾙﾌｫｰﾏｯﾄ説明"},
        {"menEnd", "終了(&X)"},
        {"menEdit", "編集(&E)"},
        {"menHensyu", "データの修正(&T)..."},
        {"menOptions", "ｵﾌﾟｼｮﾝ(&O)"},
        {"menPropaty", "設定(O&)..."},
        {"menTestPrint", "試し印刷(枠付き)(&G)"},
        {"menExtention", "拡張機能(&X)"},
        {"menRenzoku", "連続印刷(&R)..."},
        {"memKaniRen", "簡易宛名連名(&K)..."},
        {"menHelp", "ヘルプ(&H)"},
        {"menHelpHtml", "ヘルプHtml(&P)..."},
        {"menAbout", "ﾊﾞｰｼﾞｮﾝ情報(&A)..."},
    };
    for (const auto& row : rows)
        QTest::newRow(row[0]) << QString::fromLatin1(row[0]) << QString::fromUtf8(row[1]);
}

// A name is first looked up as a menu and then as an action. Menus must stand in the menu bar
// itself, so a submenu of another menu cannot be a row here; actions must be visible and enabled
// even though no list is open.
void MainWindowTest::menuCaptions() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QVERIFY(startWindow());
    if (auto* menu = m_rig->window->findChild<QMenu*>(name)) {
        QCOMPARE(menu->title(), caption);
        QVERIFY(m_rig->window->menuBar()->actions().contains(menu->menuAction()));
    } else {
        QAction* item = action(qPrintable(name));
        QVERIFY2(item, qPrintable(name));
        QCOMPARE(item->text(), caption);
        QVERIFY(item->isVisible());
        QVERIFY(item->isEnabled());
    }
}

void MainWindowTest::fileMenuOrderWithSeparators() {
    QVERIFY(startWindow());
    QStringList order;
    // A separator is written as "-", an entry that opens a submenu by the submenu's name, and a
    // plain entry by its own name. The submenu comes before the plain case because its name
    // belongs to the QMenu and not to the action in the parent menu.
    for (QAction* a : m_rig->window->findChild<QMenu*>(QStringLiteral("menFile"))->actions())
        order << (a->isSeparator() ? QStringLiteral("-") : a->menu() ? a->menu()->objectName() : a->objectName());
    // The parentheses around the list are needed: without them the preprocessor would take the
    // commas between the braces as separators of further macro arguments.
    QCOMPARE(order, (QStringList{"menOpenKj", "menOpenRn", "menOpenTs", "-", "menInport", "menInportst", "menSetsumei",
                                 "menConvert", "-", "menCheck", "-", "menRecent", "-", "menEnd"}));
    QStringList bar;
    for (QAction* a : m_rig->window->menuBar()->actions())
        bar << a->menu()->objectName();
    QCOMPARE(bar, (QStringList{"menFile", "menEdit", "menOptions", "menExtention", "menHelp"}));
}

void MainWindowTest::atStartThePanelsAreEmpty() {
    QVERIFY(startWindow());
    QCOMPARE(panels(), (QStringList{"", "", "", ""}));
    // Created at start from the defaults, with the place the window had then: the designed one.
    Settings created;
    // Reading the file back proves that start-up wrote it already, before any exit. The stored
    // place is the window's in twips: top 88 x 15 = 1320 and left 161 x 15 = 2415, the same point
    // as pos() below with x and y exchanged.
    QCOMPARE(int(ReadSettings(created, Path(m_rig->settingsFile)).status), int(SettingsLoad::Loaded));
    QCOMPARE(Q(created.WinTop), QStringLiteral("1320"));
    QCOMPARE(Q(created.WinLeft), QStringLiteral("2415"));
    QCOMPARE(m_rig->window->pos(), QPoint(161, 88));
}

// The window is created and started in separate steps, so the test itself decides when it is
// shown. Work queued with afterFirstPaint must wait for that, keep its order, and still run when
// it is queued after the first frame.
void MainWindowTest::whatWaitsForTheFirstFrameRunsAfterItInOrder() {
    m_rig->create();
    QVERIFY(m_rig->window->startUp());
    QStringList ran;
    bool listMade = false;
    // The record list is made after the frame too; its panel is a child of the window once made.
    m_rig->window->afterFirstPaint([&] {
        ran << QStringLiteral("first");
        // Looked up inside the first callback and not afterwards, so the result shows that the
        // list already existed when the waiting work began.
        listMade = m_rig->window->findChild<QWidget*>(QStringLiteral("fraRecordList")) != nullptr;
    });
    m_rig->window->afterFirstPaint([&] { ran << QStringLiteral("second"); });
    // Gives queued work a chance to run while the window is still hidden. Without this turn of the
    // event loop the empty list below would prove nothing.
    QCoreApplication::processEvents();
    QVERIFY(ran.isEmpty());
    m_rig->window->show();
    // Painting happens in the event loop some time after show(), so QTRY_COMPARE keeps processing
    // events until the list matches or its time runs out; a plain QCOMPARE would look too early.
    QTRY_COMPARE(ran, (QStringList{"first", "second"}));
    QVERIFY(listMade);
    m_rig->window->afterFirstPaint([&] { ran << QStringLiteral("later"); });
    QTRY_COMPARE(ran, (QStringList{"first", "second", "later"}));
}

// Compares the path alone, without starting a window. The tests that print look for their files in
// the folder "pdfs" inside the rig's temporary folder.
void MainWindowTest::withoutAPrinterTheCardsGoToTheDocumentsFolder() {
    QCOMPARE(DefaultPdfFolder(),
             QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/varnel32"));
}

void MainWindowTest::countersAfterOpeningAFixture() {
    QVERIFY(startWindow());
    openFixture("three_records.csv");
    QCOMPARE(panels(), (QStringList{"1", " 3", "0", "0"}));
    QCOMPARE(Q(m_rig->state.book.FileKind), QStringLiteral("個人標準"));
    // A name is laid out one character to a cell, so cell 0 holds the first character of the
    // record on the card. The tests use it to tell which record is shown.
    QCOMPARE(Q(m_rig->state.preview.cell(CellGroup::Name, 0).caption), QStringLiteral("山"));
}

// Print and Skip both move to the next record and raise their own count; Back moves to the
// previous one and lowers neither. From record 1 of 3, Print gives 2 with one printed, Skip gives
// 3 with one skipped, and Back gives 2 with both counts still at 1.
void MainWindowTest::printSkipAndBackFollowOnThePanels() {
    QVERIFY(startWindow());
    openFixture("three_records.csv");
    m_rig->host.expectMessage(PdfCardWrittenMessage(m_rig->dir.filePath(QStringLiteral("pdfs/card-0001.pdf"))));
    click("comPrint");
    QCOMPARE(panels(), (QStringList{" 2", " 3", " 1", "0"}));
    click("comSkip");
    QCOMPARE(panels(), (QStringList{" 3", " 3", " 1", " 1"}));
    click("comBack");
    QCOMPARE(panels(), (QStringList{" 2", " 3", " 1", " 1"}));
    QCOMPARE(Q(m_rig->state.preview.cell(CellGroup::Name, 0).caption), QStringLiteral("佐"));
    m_rig->host.expectMessage(kFirstRecordMessage);
    // The first of these two clicks goes from record 2 to record 1. The second finds nothing
    // before it, which brings the scripted message and leaves the panels as they are.
    click("comBack");
    click("comBack");
    QCOMPARE(panels(), (QStringList{" 1", " 3", " 1", " 1"}));
}

// The second file is opened as 個人連名 although its lines have five items, so the program asks first;
// answer 1 opens it as it is, and reading then fails inside a record. The list from before must
// survive in full: its record, its counts and its kind.
void MainWindowTest::aReadErrorKeepsTheListShown() {
    QVERIFY(startWindow());
    openFixture("three_records.csv");
    m_rig->host.expectOpen(Path(kFixtures + QStringLiteral("items_run_out_in_record.csv")));
    m_rig->host.expectThreeButtons(U"この一覧は１行に５項目で、「個人標準」の形です。", 1);
    m_rig->host.expectMessage(ReadErrorMessage(kAddrEndOfFileInRecord));
    action("menOpenRn")->trigger();
    QVERIFY(m_rig->window->isVisible());
    QCOMPARE(panels(), (QStringList{"1", " 3", "0", "0"}));
    QCOMPARE(Q(m_rig->state.book.FileKind), QStringLiteral("個人標準"));
}

void MainWindowTest::closingWritesTheSettingsWithThePosition_data() {
    QTest::addColumn<bool>("byMenu");
    QTest::newRow("close box") << false;
    QTest::newRow("menEnd") << true;
}

// The close box and the menu entry must leave the same file behind. The place is stored in twips:
// y 75 x 15 = 1125 as the top and x 150 x 15 = 2250 as the left.
void MainWindowTest::closingWritesTheSettingsWithThePosition() {
    QFETCH(bool, byMenu);
    QVERIFY(startWindow());
    m_rig->window->move(150, 75);
    QCOMPARE(m_rig->window->pos(), QPoint(150, 75));
    if (byMenu)
        action("menEnd")->trigger();
    else
        m_rig->window->close();
    QVERIFY(!m_rig->window->isVisible());
    Settings read;
    QCOMPARE(int(ReadSettings(read, Path(m_rig->settingsFile)).status), int(SettingsLoad::Loaded));
    QCOMPARE(Q(read.WinTop), QStringLiteral("1125"));
    QCOMPARE(Q(read.WinLeft), QStringLiteral("2250"));
    QCOMPARE(Q(read.IniVersion), QStringLiteral("0.30"));
}

void MainWindowTest::theStoredPositionIsUsed() {
    // The file has to be there before the window starts, since start-up reads the position from
    // it. Top 1500 / 15 = 100 becomes y and left 3000 / 15 = 200 becomes x.
    QVERIFY(WriteAll(m_rig->settingsFile, SettingsWithPosition("1500", "3000")));
    QVERIFY(startWindow());
    QCOMPARE(m_rig->window->pos(), QPoint(200, 100));
}

void MainWindowTest::aPositionOffEveryScreenIsCentred() {
    // In pixels this is y -6000 and x 10000, far outside any screen the offscreen platform offers.
    QVERIFY(WriteAll(m_rig->settingsFile, SettingsWithPosition("-90000", "150000")));
    QVERIFY(startWindow());
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect frame = m_rig->window->frameGeometry();
    QVERIFY(screen.contains(frame));
    // Centred before the window manager added its frame, which may move the centre by its width.
    QVERIFY(qAbs(frame.center().x() - screen.center().x()) <= 4);
    QVERIFY(qAbs(frame.center().y() - screen.center().y()) <= 4);
}

void MainWindowTest::keptOnScreen_data() {
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QPoint>("expected");
    // The centred place follows from this size: QRect::center() of an 800 x 600 screen is (399,
    // 299), and taking off half the size, 183 and 205, gives (216, 94).
    const QSize size(366, 410);
    // One 800 x 600 screen with a second one to its right; centred means on the first.
    QTest::newRow("inside") << QRect(QPoint(100, 50), size) << QPoint(100, 50);
    QTest::newRow("on the second screen") << QRect(QPoint(1000, 100), size) << QPoint(1000, 100);
    // The frame covers x 700 to 1065, so it lies across both screens and must stay where it is.
    QTest::newRow("hanging off the right, title bar reachable") << QRect(QPoint(700, 10), size) << QPoint(700, 10);
    QTest::newRow("title bar above the screen") << QRect(QPoint(100, -300), size) << QPoint(216, 94);
    QTest::newRow("far left") << QRect(QPoint(-5000, 100), size) << QPoint(216, 94);
    QTest::newRow("below every screen") << QRect(QPoint(100, 2000), size) << QPoint(216, 94);
    // From x -340 a width of 366 leaves 26 pixels on the screen, which counts as out of reach. The
    // row above the screen is similar: its lower 110 pixels show, but the title bar does not.
    QTest::newRow("only a sliver shows") << QRect(QPoint(-340, 100), size) << QPoint(216, 94);
}

void MainWindowTest::keptOnScreen() {
    QFETCH(QRect, frame);
    QFETCH(QPoint, expected);
    const QRect first(0, 0, 800, 600);
    const QRect second(800, 0, 1024, 768);
    QCOMPARE(KeptOnScreen(frame, {first, second}, first), expected);
}

// Opening a pipe for reading normally blocks until someone writes to it, so a start-up that simply
// opened the file would hang here. Instead start-up must report that the file cannot be read and
// return false, and closing afterwards must not write either.
void MainWindowTest::aSettingsFileThatIsAPipeEndsWithoutWaitingOrWriting() {
    QVERIFY(::mkfifo(QFile::encodeName(m_rig->settingsFile).constData(), 0644) == 0);
    m_rig->host.expectMessage(SettingsErrorMessage(kSettingsCannotRead));
    QVERIFY(!startWindow());
    m_rig->window->close();
    struct stat st {};
    // lstat looks at the name itself without following a link. The type must still be a pipe: an
    // exit that had put a new settings file in its place would show up as a regular file.
    QVERIFY(::lstat(QFile::encodeName(m_rig->settingsFile).constData(), &st) == 0 && S_ISFIFO(st.st_mode));
}

void MainWindowTest::aShortSettingsFileEndsWithoutWritingIt() {
    // Five items, the last two in the position's place, and then the file ends. Start-up has to
    // refuse it as too short and not fill the rest with defaults.
    const QByteArray shortFile("\"0.30\",\"\",\"\",\"1320\",\"2412\"\r\n");
    QVERIFY(WriteAll(m_rig->settingsFile, shortFile));
    m_rig->host.expectMessage(SettingsErrorMessage(kSettingsShortFile));
    QVERIFY(!startWindow());
    // Exit normally writes the settings. After a refused start it must not, or the user's damaged
    // file would be replaced; the byte comparison below shows that it was left alone.
    m_rig->window->close();
    QCOMPARE(ReadAll(m_rig->settingsFile), shortFile);
}

void MainWindowTest::aSettingsFileThatCannotBeCreatedStillStarts() {
    // The folder in this path does not exist, so the file can be neither read nor created. The
    // path must be changed before the window starts.
    m_rig->settingsFile = m_rig->dir.filePath(QStringLiteral("no-such-folder/varnel32.ini"));
    m_rig->host.expectMessage(SettingsErrorMessage(kSettingsCannotWrite));
    QVERIFY(startWindow());
    // A default value stands in the state, so the program goes on with its defaults when the file
    // could not be made.
    QCOMPARE(Q(m_rig->state.settings.FontName[1]), QStringLiteral("ＭＳ 明朝"));
    // The exit says nothing more: the user has been told at start.
    m_rig->window->close();
    QVERIFY(!QFile::exists(m_rig->settingsFile));
}

void MainWindowTest::printWritesNumberedPdfFiles() {
    const QString folder = m_rig->dir.filePath(QStringLiteral("pdfs"));
    QVERIFY(startWindow());
    openFixture("three_records.csv");
    m_rig->host.expectMessage(PdfCardWrittenMessage(folder + QStringLiteral("/card-0001.pdf")));
    click("comPrint");
    QVERIFY(QFile::exists(folder + QStringLiteral("/card-0001.pdf")));
    QVERIFY(ReadAll(folder + QStringLiteral("/card-0001.pdf")).startsWith("%PDF"));
    // No message is scripted for this second card: the notice about the PDF files comes with the
    // first card a window writes and not again.
    click("comPrint");
    // entryList sorts by name unless told otherwise, so the result can be compared with a fixed
    // list. It also shows that nothing else was left in the folder.
    QCOMPARE(QDir(folder).entryList(QDir::Files), (QStringList{"card-0001.pdf", "card-0002.pdf"}));
    QCOMPARE(panels(), (QStringList{" 3", " 3", " 2", "0"}));
}

void MainWindowTest::thePanelsAreRightWhileAMessageShows() {
    QVERIFY(startWindow());
    openFixture("three_records.csv");
    QList<QStringList> seen;
    // Called while a scripted message is up, so each snapshot holds what the user would see behind
    // that message and not the panels after the step is finished.
    m_rig->host.whileShown = [&] { seen << panels(); };
    m_rig->host.expectMessage(PdfCardWrittenMessage(m_rig->dir.filePath(QStringLiteral("pdfs/card-0001.pdf"))));
    click("comPrint");
    click("comPrint");
    m_rig->host.expectMessage(kLastRecordPrintedMessage);
    click("comPrint");
    m_rig->host.expectMessage(kLastRecordMessage);
    click("comSkip");
    // The PDF notice comes before the panels move on, so it still sees record 1 with nothing
    // printed. The second print is silent. At the last record the third print counts first and
    // then speaks, giving 3 printed; the skip after it changes nothing, so its snapshot is the
    // same and the skip count stays 0.
    QCOMPARE(seen, (QList<QStringList>{{"1", " 3", "0", "0"}, {" 3", " 3", " 3", "0"}, {" 3", " 3", " 3", "0"}}));
}

// The next number is the highest one present plus one: with 3 and 7 in the folder it is 8.
// Counting the files would give 3 and filling the gaps would give 1, and the first of these would
// write over a card that is already there.
void MainWindowTest::printContinuesAfterTheHighestPdfThere() {
    const QString folder = m_rig->dir.filePath(QStringLiteral("pdfs"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(WriteAll(folder + QStringLiteral("/card-0007.pdf"), "%PDF-1.4 earlier\n"));
    QVERIFY(WriteAll(folder + QStringLiteral("/card-0003.pdf"), "%PDF-1.4 earlier\n"));
    QVERIFY(startWindow());
    openFixture("three_records.csv");
    m_rig->host.expectMessage(PdfCardWrittenMessage(folder + QStringLiteral("/card-0008.pdf")));
    click("comPrint");
    QCOMPARE(QDir(folder).entryList(QDir::Files), (QStringList{"card-0003.pdf", "card-0007.pdf", "card-0008.pdf"}));
    // The earlier file must keep its bytes, not just its name.
    QCOMPARE(ReadAll(folder + QStringLiteral("/card-0007.pdf")), QByteArray("%PDF-1.4 earlier\n"));
}

void MainWindowTest::formatDescriptionOpensModally() {
    QVERIFY(startWindow());
    QString name;
    bool modal = false;
    QVERIFY(onModal([this] { action("menSetsumei")->trigger(); },
                    [&](QWidget* w) {
                        name = w->objectName();
                        modal = w->isModal();
                    }));
    QCOMPARE(name, QStringLiteral("frmSetsumei"));
    QVERIFY(modal);
}

void MainWindowTest::aboutBoxOpensModally() {
    QVERIFY(startWindow());
    QString name;
    QString version;
    QVERIFY(onModal([this] { action("menAbout")->trigger(); },
                    [&](QWidget* w) {
                        name = w->objectName();
                        version = w->findChild<QLabel*>(QStringLiteral("labVersion"))->text();
                    }));
    QCOMPARE(name, QStringLiteral("frmAbout"));
    // VARNEL_VERSION is a string literal from the build and is joined to the text at compile time,
    // so the test follows the version without being edited.
    QCOMPARE(version, QStringLiteral("Version " VARNEL_VERSION));
}

// Two dialogs in a row share the book. The first one's OK leaves a joint name waiting, and the
// range print uses it up, so the flag is set between the two dialogs and cleared after the second.
void MainWindowTest::jointNameAndRangeFromTheExtensionsMenu() {
    QVERIFY(startWindow());
    openFixture("three_records.csv");
    QString opened;
    QVERIFY(onModal([this] { action("memKaniRen")->trigger(); },
                    [&](QWidget* w) {
                        opened = w->objectName();
                        w->findChild<QLineEdit*>(QStringLiteral("txtKaniRenmei"))->setText(QStringLiteral("　　花子"));
                        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("comOK")), Qt::LeftButton);
                    }));
    QCOMPARE(opened, QStringLiteral("frmKaniRenmei"));
    QVERIFY(m_rig->state.book.simpleJointNamePending());

    const QString folder = m_rig->dir.filePath(QStringLiteral("pdfs"));
    m_rig->host.expectMessage(PdfCardWrittenMessage(folder + QStringLiteral("/card-0001-0003.pdf")));
    // The range dialog is accepted as it opens, and its own values cover the whole list of three.
    // The cards go into one file named after the first and last record; the panels end at record 3
    // with three printed.
    QVERIFY(onModal([this] { action("menRenzoku")->trigger(); },
                    [&](QWidget* w) {
                        opened = w->objectName();
                        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("comOK")), Qt::LeftButton);
                    }));
    QCOMPARE(opened, QStringLiteral("frmRenzoku"));
    QCOMPARE(panels(), (QStringList{" 3", " 3", " 3", "0"}));
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"card-0001-0003.pdf"});
    QVERIFY(!m_rig->state.book.simpleJointNamePending());
}

// A hundred cards without a printer: one PDF of a hundred pages, no notice over the run, and the line under
// the card says what was printed until the next step.
void MainWindowTest::aRangeWithoutAPrinterIsOnePdfAndNothingStopsIt() {
    QVERIFY(startWindow());
    const QString list = m_rig->dir.filePath(QStringLiteral("hundred.csv"));
    QByteArray records;
    // Each record has the five quoted items of 個人標準 and ends with CR LF, so 個人標準 opens the list
    // without asking about its shape.
    for (int i = 1; i <= 100; ++i)
        records += "\"Name" + QByteArray::number(i) + "\",\"100-0001\",\"Tokyo\",\"\",\"\"\r\n";
    QVERIFY(WriteAll(list, records));
    m_rig->host.expectOpen(Path(list));
    action("menOpenKj")->trigger();
    QCOMPARE(m_rig->state.book.RecordCount.value(), 100);

    const QString folder = m_rig->dir.filePath(QStringLiteral("pdfs"));
    const QString pdf = folder + QStringLiteral("/card-0001-0100.pdf");
    m_rig->host.expectMessage(PdfCardWrittenMessage(pdf));
    QStringList whileNoticeShown;
    // Notes the name of any other visible window and then the print count. A progress window still
    // open behind the notice would put its name in front of " 100" and fail the comparison below.
    m_rig->host.whileShown = [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() != QLatin1String("frmVARNEL"))
                whileNoticeShown << w->objectName();
        whileNoticeShown << Q(m_rig->state.book.PrintCount.panelText());
    };
    QVERIFY(onModal(
        [this] { action("menRenzoku")->trigger(); },
        [&](QWidget* w) { QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("comOK")), Qt::LeftButton); }));
    // The hook would otherwise run again for the message that the later single print shows.
    m_rig->host.whileShown = nullptr;
    // The notice came once the run and its progress were over.
    QCOMPARE(whileNoticeShown, QStringList{QStringLiteral(" 100")});
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"card-0001-0100.pdf"});
    QProcess info;
    // pdfinfo is a separate program and must be on the search path. If it cannot be started,
    // waitForFinished returns false and the test fails instead of passing without a page count.
    info.start(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY(info.waitForFinished(30000));
    QVERIFY2(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression("Pages:\\s+100\\n")),
             "one page per card");
    QCOMPARE(panels(), (QStringList{" 100", " 100", " 100", "0"}));
    // Reads the label anew at each call, because its text is compared both after the range and
    // after the single print.
    const auto statusLine = [this] { return m_rig->window->findChild<QLabel*>(QStringLiteral("labCheck"))->text(); };
    QVERIFY2(statusLine().startsWith(QStringLiteral("連続印刷：100枚印刷しました（1～100）")),
             qPrintable(statusLine()));

    // Print after the range prints the last card again, as a choice the line has told about; then the line
    // speaks of the record again.
    m_rig->host.expectMessage(kLastRecordPrintedMessage);
    click("comPrint");
    QVERIFY2(!statusLine().contains(QStringLiteral("連続印刷")), qPrintable(statusLine()));
    // Numbering goes on after the end of the range: the file for cards 1 to 100 takes the numbers
    // up to 100, so the single card becomes 101.
    QCOMPARE(QDir(folder).entryList(QDir::Files), (QStringList{"card-0001-0100.pdf", "card-0101.pdf"}));
}

// The cancel row uses a value that differs from its default, so an unwanted write would show in
// the file.
void MainWindowTest::aDialogsOkWritesTheSettingsForTheCommandLine_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("ok");
    QTest::newRow("settings, ＯＫ") << "menPropaty" << true;
    QTest::newRow("settings, ｷｬﾝｾﾙ") << "menPropaty" << false;
    QTest::newRow("import settings, ＯＫ") << "menInportst" << true;
}

// The running program's ＯＫ reaches the file at once: the command line, reading it as it always does, sees the
// change while the program still runs; a cancelled dialog writes nothing.
void MainWindowTest::aDialogsOkWritesTheSettingsForTheCommandLine() {
    QFETCH(QString, item);
    QFETCH(bool, ok);
    QVERIFY(startWindow());
    QVERIFY(onModal([&] { action(qPrintable(item))->trigger(); },
                    [&](QWidget* w) {
                        if (item == QLatin1String("menPropaty")) {
                            w->findChild<QAbstractButton*>(QStringLiteral("optKeisyou(3)"))->setChecked(true);
                        } else {
                            w->findChild<QAbstractButton*>(QStringLiteral("chkInportHeader"))->setChecked(true);
                            // Scripted before OK is pressed, because OK with the header box
                            // checked but no columns set brings this warning; the settings are
                            // written all the same.
                            m_rig->host.expectMessage(U"注意！　インポートの設定はされていません．");
                        }
                        QTest::mouseClick(
                            w->findChild<QAbstractButton*>(ok ? QStringLiteral("comOK") : QStringLiteral("comCancel")),
                            Qt::LeftButton);
                    }));
    // The main window must still be open here. Otherwise the values read below could come from the
    // write at exit and would say nothing about the dialog.
    QVERIFY(m_rig->window->isVisible());
    Settings read;
    SetDefaultSettings(read, 0, 0);
    QVERIFY(ReadSettings(read, Path(m_rig->settingsFile)).status != SettingsLoad::Failed);
    if (item == QLatin1String("menPropaty"))
        QCOMPARE(Q(read.Keisyou), ok ? QStringLiteral("3") : QStringLiteral("0"));
    else
        QCOMPARE(Q(read.InportHeader), QStringLiteral("Y"));
}

// The same file goes through the whole path: an import without settings is turned away with a
// message, the dialog builds the column mapping from the file's header, a second import reads the
// records with it, and closing stores the mapping for the next start.
void MainWindowTest::aSpreadsheetExportSetUpFromItsHeaderAndImported() {
    QVERIFY(startWindow());
    const std::string exported = Path(kFixtures + QStringLiteral("spreadsheet_export_bom_header.csv"));
    m_rig->host.expectMessage(kImportSettingsMessage);
    action("menInport")->trigger();

    QString opened;
    QVERIFY(onModal([this] { action("menInportst")->trigger(); },
                    [&](QWidget* w) {
                        opened = w->objectName();
                        auto press = [w](const char* name) {
                            QTest::mouseClick(w->findChild<QAbstractButton*>(QString::fromLatin1(name)),
                                              Qt::LeftButton);
                        };
                        m_rig->host.expectOpen(exported);
                        // The sample has to be loaded first, since the next button takes the
                        // columns from the sample's header line. The file is chosen through the
                        // host, so it is scripted before this click.
                        press("comMihon");
                        press("comMidasi");
                        QVERIFY(w->findChild<QAbstractButton*>(QStringLiteral("chkInportHeader"))->isChecked());
                        press("comOK");
                    }));
    QCOMPARE(opened, QStringLiteral("frmInport"));
    QCOMPARE(Q(m_rig->state.settings.InportHeader), QStringLiteral("Y"));

    m_rig->host.expectOpen(exported);
    // The same menu entry that gave a message above now reads the file straight away, because the
    // mapping is in the settings.
    action("menInport")->trigger();
    QCOMPARE(Q(m_rig->state.book.FileKind), QStringLiteral("インポート"));
    QCOMPARE(panels(), (QStringList{"1", " 3", "0", "0"}));
    // The fields compared for one imported record, as UTF-8 literals in record order. An empty
    // string means that the field must come out empty, not that it goes unchecked.
    struct Expected {
        const char* name;
        const char* postNo;
        const char* addr3;
        const char* kinmu;
        const char* renmei;
    };
    // The bare joint name stands level with the given name, as the surname's spaces in front of it say.
    const Expected rows[] = {{"山田太郎", "100-0001", "", "", "　　花子"},
                             {"鈴木　一", "530-0001", "梅田ビル３Ｆ", "鈴木商事株式会社", ""},
                             {"佐藤花子", "460-0002", "", "", ""}};
    for (int i = 0; i < 3; ++i) {
        const AddressRecord& r = m_rig->state.book.entry(i);
        QCOMPARE(Q(r.Name), QString::fromUtf8(rows[i].name));
        QCOMPARE(Q(r.PostNo), QString::fromUtf8(rows[i].postNo));
        QCOMPARE(Q(r.Addr3), QString::fromUtf8(rows[i].addr3));
        QCOMPARE(Q(r.Kinmu), QString::fromUtf8(rows[i].kinmu));
        QCOMPARE(Q(r.Renmei), QString::fromUtf8(rows[i].renmei));
    }

    // The mapping and the header line reach the settings file at exit.
    m_rig->window->close();
    Settings reread;
    // Starts from the defaults so that the two values compared below can be told apart from what
    // this test left in the running program's state.
    SetDefaultSettings(reread, 0, 0);
    QCOMPARE(ReadSettings(reread, Path(m_rig->settingsFile)).status, SettingsLoad::Loaded);
    QCOMPARE(Q(reread.InportCols[8]), QStringLiteral(" 2"));
    QCOMPARE(Q(reread.InportHeader), QStringLiteral("Y"));
}

void MainWindowTest::anExportOpenedAsKojinLeadsToTheImportSettings_data() {
    QTest::addColumn<int>("answer");        // 0 インポートの設定へ, 1 このまま開く, 2 キャンセル
    QTest::addColumn<QString>("inport");    // the import window's button, when it opens
    QTest::addColumn<QString>("kind");      // the kind of the book afterwards: the loaded list's when none was read
    QTest::addColumn<QString>("firstName"); // record 1 afterwards
    QTest::addColumn<int>("records");
    QTest::newRow("import settings, OK") << 0 << "comOK"
                                         << "インポート"
                                         << "山田太郎" << 2;
    QTest::newRow("import settings, cancel") << 0 << "comCancel"
                                             << "個人標準"
                                             << "山田太郎" << 3;
    // The file has a header and two contacts, three lines of thirty items. Read as 個人標準 with five
    // items to a record, each line gives 30 / 5 = 6 records, 18 in all, and the first name is the
    // first header item in full-width letters. With the import settings the same file gives 2.
    QTest::newRow("open as it is") << 1 << ""
                                   << "個人標準"
                                   << "Ｆｉｒｓｔ Ｎａｍｅ" << 18;
    QTest::newRow("cancel") << 2 << ""
                            << "個人標準"
                            << "山田太郎" << 3;
}

// Google Contacts' export, thirty items a line, opened as the file manager hands it over (個人標準).
void MainWindowTest::anExportOpenedAsKojinLeadsToTheImportSettings() {
    QFETCH(int, answer);
    QFETCH(QString, inport);
    QFETCH(QString, kind);
    QFETCH(QString, firstName);
    QFETCH(int, records);
    QVERIFY(startWindow());
    // A list is loaded first so that cancelling has something to keep. Its kind is also 個人標準, so
    // the first name and the record count are what tell the old list from the new one.
    openFixture("three_records.csv");
    m_rig->host.expectOpen(Path(QStringLiteral(VARNEL_FIXTURES "/data/exports/google_contacts.csv")));
    m_rig->host.expectThreeButtons(
        U"この一覧は１行に３０項目で、「個人標準」（５項目）の形ではありません。"
        U"ほかのプログラムの書き出した一覧なら、インポートの設定で項目を決めて開いてください。",
        answer);
    // Opening the file as it is brings a further question about its header row. The answer no
    // keeps that row as data, which is why its items turn up as the first records.
    if (answer == 1)
        m_rig->host.expectQuestion(kHeaderRowQuestion, false);
    QStringList shown;
    const bool opened = onModal([this] { action("menOpenKj")->trigger(); },
                                [&](QWidget* w) {
                                    shown << w->objectName();
                                    // The list is the sample, and its header has set the rows.
                                    for (const char* panel : {"txtInport(0)", "txtInport(2)", "txtInport2"})
                                        shown << w->findChild<QLineEdit*>(QString::fromLatin1(panel))->text();
                                    QTest::mouseClick(w->findChild<QAbstractButton*>(inport), Qt::LeftButton);
                                });
    // The import window may open for the first answer alone, and those rows are the ones that name
    // a button to press in it.
    QCOMPARE(opened, !inport.isEmpty());
    if (opened)
        QCOMPARE(shown, (QStringList{"frmInport", " 3", " 27+25+24", " 1"}));
    QCOMPARE(Q(m_rig->state.book.FileKind), kind);
    QCOMPARE(Q(m_rig->state.book.entry(0).Name), firstName);
    QCOMPARE(m_rig->state.book.RecordCount.value(), records);
    // The header setting is stored by OK alone. The dialog had already set itself up from the
    // header, so the cancel row shows that its choices stay out of the settings.
    QCOMPARE(Q(m_rig->state.settings.InportHeader), QString::fromUtf8(inport == QLatin1String("comOK") ? "Y" : ""));
}

// A workbook has no layout: opened with 開く「個人標準」, the import settings open on its first sheet at once,
// set up from its header row, and their ＯＫ reads it.
void MainWindowTest::aWorkbookOpensThroughTheImportSettings() {
    QVERIFY(startWindow());
    m_rig->host.expectOpen(Path(QStringLiteral(VARNEL_FIXTURES "/data/workbooks/workbook.xlsx")));
    QStringList shown;
    const bool opened =
        onModal([this] { action("menOpenKj")->trigger(); },
                [&](QWidget* w) {
                    shown << w->objectName();
                    auto* grid = w->findChild<QTableWidget*>(QStringLiteral("grdMihon"));
                    // Counted from 0, this is the third column of the third row. A missing grid or
                    // cell gives an empty text, so the comparison at the end reports it instead of
                    // the test crashing here.
                    shown << (grid && grid->item(2, 2) ? grid->item(2, 2)->text() : QString());
                    for (const char* panel : {"txtInport(0)", "txtInport2", "txtInport(1)", "txtInport(2)"})
                        shown << w->findChild<QLineEdit*>(QString::fromLatin1(panel))->text();
                    // The README's picture of a workbook in the import settings.
                    const QByteArray target = qgetenv("VARNEL_SCREENSHOT_WORKBOOK");
                    // Taken before OK is pressed, while the dialog is still set up and open.
                    // Without the variable nothing is written.
                    if (!target.isEmpty())
                        w->grab().save(QString::fromLocal8Bit(target));
                    QTest::mouseClick(w->findChild<QAbstractButton*>(QStringLiteral("comOK")), Qt::LeftButton);
                });
    QVERIFY(opened);
    QCOMPARE(shown, (QStringList{"frmInport", "600042", " 1", " 2", " 3", " 4"}));
    QCOMPARE(Q(m_rig->state.book.FileKind), QStringLiteral("インポート"));
    QCOMPARE(m_rig->state.book.RecordCount.value(), 3);
    QCOMPARE(Q(m_rig->state.book.entry(1).Name), QStringLiteral("佐藤花子"));
    // The sheet holds this code as the number 600042, as the grid showed above, so its leading
    // zero is gone. The import fills it up to seven digits, 0600042, and puts the hyphen after the
    // third.
    QCOMPARE(Q(m_rig->state.book.entry(1).PostNo), QStringLiteral("060-0042"));
}

// The window with a record, as a user sees it; written to VARNEL_SCREENSHOT when that names a file.
void MainWindowTest::screenshotWithARecord() {
    QVERIFY(startWindow());
    openFixture("three_records.csv");
    const QPixmap shot = m_rig->window->grab();
    // A grabbed pixmap is measured in device pixels and the window in logical ones, so the
    // window's size is multiplied by the ratio; at a ratio of 2 the picture is twice as wide and
    // high.
    QCOMPARE(shot.size(), m_rig->window->size() * shot.devicePixelRatio());
    const QByteArray target = qgetenv("VARNEL_SCREENSHOT");
    if (!target.isEmpty())
        QVERIFY(shot.save(QString::fromLocal8Bit(target)));
}

// Supplies main() with the application object that widgets need and runs the slots. The moc file
// is included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
