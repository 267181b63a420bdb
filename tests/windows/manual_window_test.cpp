// The manual behind "ヘルプHtml(&P)...": handed to the browser (answered here by the test), or shown in the
// program's own window when no browser takes it; and where the manual is looked for.
#include "windows/manual.h"

#include "draw/font_map.h"
#include "support/main_window_rig.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QtTest>

#include <memory>

using namespace varnel;
using varnel::testing::MainWindowRig;

class ManualWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void theMenuHandsTheManualToTheBrowser();
    void withoutABrowserTheProgramShowsItItself();
    void theInstalledManualComesFirst();
    void xdgOpenDecidesWhetherTheProgramShowsItItself_data();
    void xdgOpenDecidesWhetherTheProgramShowsItItself();

private:
    bool startWindow() {
        if (!m_rig->start())
            return false;
        m_rig->window->setUrlOpener([this](const QUrl& url) {
            m_opened << url;
            return m_browserTakesIt;
        });
        return true;
    }
    void triggerHelp() { m_rig->window->findChild<QAction*>(QStringLiteral("menHelpHtml"))->trigger(); }
    ManualWindow* manualWindow() const {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* manual = qobject_cast<ManualWindow*>(w); manual && manual->isVisible())
                return manual;
        return nullptr;
    }

    std::unique_ptr<MainWindowRig> m_rig;
    QList<QUrl> m_opened;
    bool m_browserTakesIt = true;
};

void ManualWindowTest::initTestCase() {
    InstallJapaneseFontSubstitutes();
}

void ManualWindowTest::init() {
    m_rig = std::make_unique<MainWindowRig>();
    QVERIFY(m_rig->dir.isValid());
    m_opened.clear();
    m_browserTakesIt = true;
}

void ManualWindowTest::cleanup() {
    const QString problems = m_rig->finish();
    m_rig.reset();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

void ManualWindowTest::theMenuHandsTheManualToTheBrowser() {
    QVERIFY(startWindow());
    triggerHelp();
    // This test runs from the build folder, so the manual is the source tree's.
    QCOMPARE(m_opened, QList<QUrl>{QUrl::fromLocalFile(QStringLiteral(VARNEL_SOURCE_DIR "/docs/manual/index.html"))});
    QVERIFY(!manualWindow());
}

void ManualWindowTest::withoutABrowserTheProgramShowsItItself() {
    m_browserTakesIt = false;
    QVERIFY(startWindow());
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
    QVERIFY(!picture.value<QImage>().isNull() || !picture.value<QPixmap>().isNull());
    // Not modal: the main window stays usable beside it. A second press brings the same window back.
    QVERIFY(!QApplication::activeModalWidget());
    triggerHelp();
    QCOMPARE(manualWindow(), manual);
    int shown = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        shown += qobject_cast<ManualWindow*>(w) && w->isVisible();
    QCOMPARE(shown, 1);
}

void ManualWindowTest::theInstalledManualComesFirst() {
    const QString prefix = m_rig->dir.path();
    QVERIFY(QDir(prefix).mkpath(QStringLiteral("bin")));
    QVERIFY(QDir(prefix).mkpath(QStringLiteral("share/doc/varnel32/manual")));
    const QString bin = prefix + QStringLiteral("/bin");
    const QString installed = prefix + QStringLiteral("/share/doc/varnel32/manual/index.html");
    QCOMPARE(InstalledManualPath(bin), installed);
    // Outside the build folder and without an installed manual there is none.
    QCOMPARE(ManualPath(bin), QString());
    QFile file(installed);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QCOMPARE(ManualPath(bin), installed);
    // A program of the build folder reads the source tree's.
    QCOMPARE(ManualPath(QCoreApplication::applicationDirPath()),
             QStringLiteral(VARNEL_SOURCE_DIR "/docs/manual/index.html"));
}

// The browser is reached through xdg-open as the desktop has it; here fakes on PATH stand in for xdg-open and
// xdg-mime, and say in a file what they were given.
void ManualWindowTest::xdgOpenDecidesWhetherTheProgramShowsItItself_data() {
    QTest::addColumn<QString>("htmlProgram"); // what xdg-mime names for text/html
    QTest::addColumn<int>("xdgOpenExit");
    QTest::addColumn<bool>("xdgOpenRuns");
    QTest::addColumn<bool>("ownWindow");
    QTest::newRow("browser opens it") << "firefox.desktop" << 0 << true << false;
    QTest::newRow("xdg-open fails") << "firefox.desktop" << 3 << true << true;
    QTest::newRow("nothing registered") << "" << 0 << false << true;
}

void ManualWindowTest::xdgOpenDecidesWhetherTheProgramShowsItItself() {
    QFETCH(QString, htmlProgram);
    QFETCH(int, xdgOpenExit);
    QFETCH(bool, xdgOpenRuns);
    QFETCH(bool, ownWindow);
    const QString bin = m_rig->dir.filePath(QStringLiteral("fakebin"));
    const QString given = m_rig->dir.filePath(QStringLiteral("xdg-open-given"));
    QVERIFY(QDir().mkpath(bin));
    const auto script = [&](const char* name, const QString& body) {
        QFile file(bin + QLatin1Char('/') + QLatin1String(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(("#!/bin/sh\n" + body + "\n").toUtf8());
        file.close();
        QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    };
    script("xdg-mime", QStringLiteral("echo '%1'").arg(htmlProgram));
    script("xdg-open", QStringLiteral("printf '%s' \"$1\" > '%1'; exit %2").arg(given).arg(xdgOpenExit));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin));
    QVERIFY(m_rig->start()); // no opener of the test's own: the program's
    triggerHelp();
    qputenv("PATH", path);
    QCOMPARE(QFile::exists(given), xdgOpenRuns);
    if (xdgOpenRuns) {
        QFile file(given);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(file.readAll()), QStringLiteral(VARNEL_SOURCE_DIR "/docs/manual/index.html"));
    }
    QCOMPARE(manualWindow() != nullptr, ownWindow);
}

QTEST_MAIN(ManualWindowTest)
#include "manual_window_test.moc"
