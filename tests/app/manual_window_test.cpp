// The manual behind "ヘルプHtml(&P)...": handed to the browser (answered here by the test), or shown in the
// program's own window when no browser takes it; and where the manual is looked for.
#include "app/manual.h"

#include "app/main_window.h"
#include "app/print_targets.h"
#include "app/program_state.h"
#include "print/font_map.h"
#include "scripted_host.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QtTest>

#include <memory>

using namespace varnel;
using varnel::testing::ScriptedHost;

// Each test drives one fresh MainWindow, or only the path functions, against a temporary folder.
// init builds the folder, state, scripted host and print target, startWindow puts the window on
// top of them, and cleanup takes everything down in reverse. The tests set the URL opener
// themselves after startWindow: its return value decides whether the manual counts as handed over
// or opens as a ManualWindow. What the opener and the host report gathers in m_opened and
// m_unexpected, which init empties because one object runs all the tests.
class ManualWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void theMenuHandsTheManualToTheBrowser();
    void withoutABrowserTheProgramShowsItItself();
    void theInstalledManualComesFirst();

private:
    bool startWindow();
    // The found action is used without a null check, so startWindow must have succeeded first.
    void triggerHelp() { m_window->findChild<QAction*>(QStringLiteral("menHelpHtml"))->trigger(); }
    // Hidden manual windows are passed over, so nullptr means that none is on screen, not that
    // none exists.
    ManualWindow* manualWindow() const {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* manual = qobject_cast<ManualWindow*>(w); manual && manual->isVisible())
                return manual;
        return nullptr;
    }

    // Declared in order of dependence: the window holds on to the state, host and target, so
    // implicit destruction, which runs backwards, would also take the window first.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ProgramState> m_state;
    std::unique_ptr<ScriptedHost> m_host;
    std::unique_ptr<DesktopPrintTarget> m_target;
    std::unique_ptr<MainWindow> m_window;
    QList<QUrl> m_opened;
    QStringList m_unexpected;
};

void ManualWindowTest::initTestCase() {
    InstallJapaneseFontSubstitutes();
}

void ManualWindowTest::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_state = std::make_unique<ProgramState>();
    m_opened.clear();
    m_unexpected.clear();
    // The callback only collects the text; cleanup turns anything collected into a failure, joined
    // one per line.
    m_host = std::make_unique<ScriptedHost>(
        [this](const std::string& what) { m_unexpected << QString::fromStdString(what); });
    m_target = std::make_unique<DesktopPrintTarget>(*m_host, m_dir->filePath(QStringLiteral("pdfs")), true);
}

void ManualWindowTest::cleanup() {
    // The path test never calls startWindow, so there may be no window here.
    if (m_window)
        m_window->close();
    // The window goes before the checks, so that anything the host reports while it closes still
    // counts, and before the objects it was given by reference.
    m_window.reset();
    QVERIFY2(m_unexpected.isEmpty(), qPrintable(m_unexpected.join(QLatin1Char('\n'))));
    QVERIFY(m_host->unanswered().empty());
    m_target.reset();
    m_host.reset();
    m_state.reset();
    m_dir.reset();
}

bool ManualWindowTest::startWindow() {
    // The ini file lies in the test's own temporary folder, so no settings carry over between
    // tests.
    m_window = std::make_unique<MainWindow>(*m_state, *m_host, *m_target,
                                            QFile::encodeName(m_dir->filePath("varnel32.ini")).toStdString());
    if (!m_window->startUp())
        return false;
    m_window->show();
    return QTest::qWaitForWindowExposed(m_window.get());
}

void ManualWindowTest::theMenuHandsTheManualToTheBrowser() {
    QVERIFY(startWindow());
    m_window->setUrlOpener([this](const QUrl& url) {
        m_opened << url;
        return true;
    });
    triggerHelp();
    // This test runs from the build folder, so the manual is the source tree's.
    QCOMPARE(m_opened, QList<QUrl>{QUrl::fromLocalFile(QStringLiteral(VARNEL_SOURCE_DIR "/docs/manual/index.html"))});
    QVERIFY(!manualWindow());
}

void ManualWindowTest::withoutABrowserTheProgramShowsItItself() {
    QVERIFY(startWindow());
    m_window->setUrlOpener([this](const QUrl& url) {
        m_opened << url;
        // False means that no browser took the URL, which is still recorded first.
        return false;
    });
    triggerHelp();
    QCOMPARE(m_opened.size(), 1);
    ManualWindow* manual = manualWindow();
    QVERIFY(manual);
    QCOMPARE(manual->objectName(), QStringLiteral("frmManual"));
    QCOMPARE(manual->windowTitle(), QStringLiteral("ヴァーネル－３２ 使い方"));
    QTextBrowser* text = manual->findChild<QTextBrowser*>(QStringLiteral("txtManual"));
    QVERIFY(text);
    QVERIFY(text->toPlainText().contains(QStringLiteral("はじめに：画面の見かた")));
    // Its pictures come from beside the page.
    const QVariant picture =
        text->document()->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("images/main-window.png")));
    // The resource arrives as a QVariant that may hold either image type, so one non-null form is
    // enough.
    QVERIFY(!picture.value<QImage>().isNull() || !picture.value<QPixmap>().isNull());
    // Not modal: the main window stays usable beside it. A second press brings the same window back.
    QVERIFY(!QApplication::activeModalWidget());
    triggerHelp();
    QCOMPARE(manualWindow(), manual);
    // manualWindow stops at the first match and would miss a duplicate, so the visible ones are
    // counted, each adding 1.
    int shown = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        shown += qobject_cast<ManualWindow*>(w) && w->isVisible();
    QCOMPARE(shown, 1);
}

void ManualWindowTest::theInstalledManualComesFirst() {
    const QString prefix = m_dir->path();
    QVERIFY(QDir(prefix).mkpath(QStringLiteral("bin")));
    QVERIFY(QDir(prefix).mkpath(QStringLiteral("share/doc/varnel32/manual")));
    const QString bin = prefix + QStringLiteral("/bin");
    const QString installed = prefix + QStringLiteral("/share/doc/varnel32/manual/index.html");
    // The path is worked out from the program's folder before the file exists: P/bin gives
    // P/share/doc/varnel32/manual/index.html.
    QCOMPARE(InstalledManualPath(bin), installed);
    // Outside the build folder and without an installed manual there is none.
    QCOMPARE(ManualPath(bin), QString());
    QFile file(installed);
    // Opening for writing creates an empty file; its presence alone changes the answer from an
    // empty string to this path.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QCOMPARE(ManualPath(bin), installed);
    // A program of the build folder reads the source tree's.
    QCOMPARE(ManualPath(QCoreApplication::applicationDirPath()),
             QStringLiteral(VARNEL_SOURCE_DIR "/docs/manual/index.html"));
}

QTEST_MAIN(ManualWindowTest)
#include "manual_window_test.moc"
