// The main window used on a real list: the card growing with the window, the keys of the print run, the size
// kept in the settings file. A fresh window per test on the offscreen platform; the print run's other rules
// are tested in main_window_test.
#include "app/main_window.h"

#include "app/print_targets.h"
#include "app/program_state.h"
#include "app/window_geometry.h"
#include "preview/postcard_picture.h"
#include "print/font_map.h"
#include "scripted_host.h"
#include "settings/settings_file.h"
#include "text/codec.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace varnel;
using varnel::testing::ScriptedHost;

namespace {

const QString kFixtures = QStringLiteral(VARNEL_FIXTURES "/app/");
const QSize kDesignedClient(366, 386);

std::string Path(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

QString Q(std::u32string_view text) {
    return QString::fromStdU32String(std::u32string(text));
}

} // namespace

class MainWindowBrowseTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void theCardGrowsWithTheWindow();
    void theDesignedSizeIsTheSmallestAndCtrl0ReturnsToIt();
    void theSizeIsKeptInTheSettingsFile();
    void focusStartsOnPrint();
    void keysPressTheButtons_data();
    void keysPressTheButtons();

private:
    bool startWindow();
    void restartWindow() {
        m_window->close();
        m_window.reset();
        QVERIFY(startWindow());
    }
    QAction* action(const char* name) const { return m_window->findChild<QAction*>(QString::fromLatin1(name)); }
    QPushButton* button(const char* name) const { return m_window->findChild<QPushButton*>(QString::fromLatin1(name)); }
    PostcardPicture* picture() const { return m_window->findChild<PostcardPicture*>(QStringLiteral("picPostcard")); }
    QString panel(const char* name) const { return m_window->findChild<QLabel*>(QString::fromLatin1(name))->text(); }
    QStringList panels() const {
        return {panel("txtNowCount"), panel("txtRecordCount"), panel("txtPrintCount"), panel("txtSkipCount")};
    }
    void openFixture(const char* name) {
        m_host->expectOpen(Path(kFixtures + QString::fromLatin1(name)));
        action("menOpenKj")->trigger();
    }
    void resizeClient(QSize client) {
        m_window->resize(client + (m_window->size() - m_window->centralWidget()->size()));
        QCoreApplication::processEvents();
    }
    QSize client() const { return m_window->centralWidget()->size(); }

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_settingsPath;
    std::unique_ptr<ProgramState> m_state;
    std::unique_ptr<ScriptedHost> m_host;
    std::unique_ptr<DesktopPrintTarget> m_target;
    std::unique_ptr<MainWindow> m_window;
    QStringList m_unexpected;
};

void MainWindowBrowseTest::initTestCase() {
    InstallJapaneseFontSubstitutes();
}

void MainWindowBrowseTest::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_settingsPath = m_dir->filePath(QStringLiteral("varnel32.ini"));
    m_state = std::make_unique<ProgramState>();
    m_unexpected.clear();
    m_host = std::make_unique<ScriptedHost>(
        [this](const std::string& what) { m_unexpected << QString::fromStdString(what); });
    m_target = std::make_unique<DesktopPrintTarget>(*m_host, m_dir->filePath(QStringLiteral("pdfs")), true);
}

void MainWindowBrowseTest::cleanup() {
    while (QWidget* modal = QApplication::activeModalWidget())
        modal->close();
    if (m_window)
        m_window->close();
    m_window.reset();
    QVERIFY2(m_unexpected.isEmpty(), qPrintable(m_unexpected.join(QLatin1Char('\n'))));
    const std::vector<std::string> left = m_host->unanswered();
    QVERIFY2(left.empty(), left.empty() ? "" : left.front().c_str());
    m_target.reset();
    m_host.reset();
    m_state.reset();
    m_dir.reset();
}

bool MainWindowBrowseTest::startWindow() {
    m_state = std::make_unique<ProgramState>();
    m_window = std::make_unique<MainWindow>(*m_state, *m_host, *m_target, Path(m_settingsPath));
    if (!m_window->startUp())
        return false;
    m_window->show();
    return QTest::qWaitForWindowExposed(m_window.get());
}

void MainWindowBrowseTest::theCardGrowsWithTheWindow() {
    QVERIFY(startWindow());
    openFixture("three_records.csv");
    QCOMPARE(client(), kDesignedClient);
    PostcardPicture* card = picture();
    const QRectF designed = card->drawnPictureRect();
    QCOMPARE(designed, QRectF(0, 0, 270, 386));
    const QSize buttonSize = button("comPrint")->size();
    std::vector<QRectF> before;
    const std::vector<CellGroup> groups = {CellGroup::PostNo, CellGroup::Addr1, CellGroup::Name, CellGroup::SasiAddr};
    for (CellGroup g : groups)
        for (int i = 0; i < PreviewLayout::cellCount(g); ++i)
            before.push_back(card->drawnCellRect(m_state->preview.cell(g, i)));

    resizeClient(kDesignedClient * 2);
    QCOMPARE(client(), kDesignedClient * 2);
    const QRectF grown = card->drawnPictureRect();
    QCOMPARE(grown.size(), designed.size() * 2);
    QVERIFY(card->rect().contains(grown.toAlignedRect()));
    size_t k = 0;
    for (CellGroup g : groups)
        for (int i = 0; i < PreviewLayout::cellCount(g); ++i, ++k) {
            const QRectF now = card->drawnCellRect(m_state->preview.cell(g, i));
            const QRectF expected(grown.topLeft() + before[k].topLeft() * 2, before[k].size() * 2);
            QCOMPARE(now, expected);
        }
    // The counters and buttons keep their size; the card is drawn, not stretched as an image.
    QCOMPARE(button("comPrint")->size(), buttonSize);
    QCOMPARE(card->grab().size(), card->size() * card->grab().devicePixelRatio());
}

void MainWindowBrowseTest::theDesignedSizeIsTheSmallestAndCtrl0ReturnsToIt() {
    QVERIFY(startWindow());
    resizeClient(QSize(200, 200));
    QCOMPARE(client(), kDesignedClient);
    resizeClient(QSize(700, 600));
    QCOMPARE(client(), QSize(700, 600));
    QCOMPARE(action("menDesignSize")->shortcut(), QKeySequence(QStringLiteral("Ctrl+0")));
    action("menDesignSize")->trigger();
    QCOMPARE(client(), kDesignedClient);
    QCOMPARE(picture()->drawnPictureRect(), QRectF(0, 0, 270, 386));
}

void MainWindowBrowseTest::theSizeIsKeptInTheSettingsFile() {
    QVERIFY(startWindow());
    resizeClient(QSize(600, 500));
    restartWindow();
    QCOMPARE(Q(m_state->settings.WinWidth), QStringLiteral("9000"));
    QCOMPARE(Q(m_state->settings.WinHeight), QStringLiteral("7500"));
    QCOMPARE(client(), QSize(600, 500));
    // Back at the designed size the fields are empty again, as in a file that never held a size.
    action("menDesignSize")->trigger();
    restartWindow();
    QCOMPARE(Q(m_state->settings.WinWidth), QString());
    QCOMPARE(Q(m_state->settings.WinHeight), QString());
    QCOMPARE(client(), kDesignedClient);
}

void MainWindowBrowseTest::focusStartsOnPrint() {
    QVERIFY(startWindow());
    QCOMPARE(m_window->focusWidget(), button("comPrint"));
}

void MainWindowBrowseTest::keysPressTheButtons_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("onButton"); // pressed on the focused button, else with Alt in the window
    QTest::addColumn<QStringList>("after");
    // Three records; the step starts from record 2 after one Skip.
    const QStringList printed{" 3", " 3", " 1", " 1"};
    const QStringList skipped{" 3", " 3", "0", " 2"};
    const QStringList back{" 1", " 3", "0", " 1"};
    QTest::newRow("Alt+P") << "comPrint" << int(Qt::Key_P) << false << printed;
    QTest::newRow("Alt+S") << "comSkip" << int(Qt::Key_S) << false << skipped;
    QTest::newRow("Alt+B") << "comBack" << int(Qt::Key_B) << false << back;
    for (auto [key, keyName] : {std::pair{Qt::Key_Return, "Enter"}, {Qt::Key_Space, "Space"}}) {
        QTest::newRow(qPrintable(QStringLiteral("%1 on Print").arg(keyName)))
            << "comPrint" << int(key) << true << printed;
        QTest::newRow(qPrintable(QStringLiteral("%1 on Skip").arg(keyName)))
            << "comSkip" << int(key) << true << skipped;
        QTest::newRow(qPrintable(QStringLiteral("%1 on Back").arg(keyName))) << "comBack" << int(key) << true << back;
    }
}

void MainWindowBrowseTest::keysPressTheButtons() {
    QFETCH(QString, name);
    QFETCH(int, key);
    QFETCH(bool, onButton);
    QFETCH(QStringList, after);
    QVERIFY(startWindow());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    openFixture("three_records.csv");
    button("comSkip")->click();
    if (name == QStringLiteral("comPrint"))
        m_host->expectMessage(PdfFolderMessage(m_dir->filePath(QStringLiteral("pdfs"))));
    QPushButton* pressed = button(qPrintable(name));
    if (onButton) {
        pressed->setFocus();
        QTest::keyClick(pressed, Qt::Key(key));
    } else {
        QTest::keyClick(m_window.get(), Qt::Key(key), Qt::AltModifier);
    }
    // A shortcut presses the button visibly, so the click comes a moment later.
    QTRY_COMPARE(panels(), after);
    // The caption keeps its full-width letters; the key stands apart from it.
    QVERIFY(!pressed->text().contains(QLatin1Char('&')));
}

QTEST_MAIN(MainWindowBrowseTest)
#include "main_window_browse_test.moc"
