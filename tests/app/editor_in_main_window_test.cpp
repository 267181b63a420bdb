// The record editor as the main window opens it, and the question the main window asks before unsaved edits
// would be lost: on exit (menu or close box) and before another list is opened over them.
#include "app/main_window.h"

#include "app/print_targets.h"
#include "app/program_state.h"
#include "data/address_file.h"
#include "draw/font_map.h"
#include "settings/settings_file.h"
#include "support/main_window_rig.h"
#include "support/qt_text.h"
#include "support/scripted_host.h"
#include "windows/edit_window.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace varnel;
using varnel::testing::MainWindowRig;
using varnel::testing::ScriptedHost;

namespace {

const QString kFixtures = QStringLiteral(VARNEL_FIXTURES "/app/");

using varnel::testing::Path;

using varnel::testing::Q;

} // namespace

class EditorInMainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InstallJapaneseFontSubstitutes(); }
    void init();
    void cleanup();

    void editsReachTheCardWhenTheEditorCloses();
    void exitAsksWhileEditsAreUnsaved_data();
    void exitAsksWhileEditsAreUnsaved();
    void openingAListAsksWhileEditsAreUnsaved_data();
    void openingAListAsksWhileEditsAreUnsaved();
    void nothingIsAskedWithoutEdits();

private:
    bool startWindow();
    QAction* action(const char* name) const { return m_rig->window->findChild<QAction*>(QString::fromLatin1(name)); }
    QString panel(const char* name) const {
        return m_rig->window->findChild<QLabel*>(QString::fromLatin1(name))->text();
    }
    void openFixture(const char* name) {
        m_rig->host.expectOpen(Path(kFixtures + QString::fromLatin1(name)));
        action("menOpenKj")->trigger();
    }
    // Opens the editor from the menu, types `name` into the first record shown and closes it again.
    void editName(const QString& name);

    QString settingsFile() const { return QFile::decodeName(QByteArray::fromStdString(m_rig->settingsPath())); }

    std::unique_ptr<MainWindowRig> m_rig;
};

void EditorInMainWindowTest::init() {
    m_rig = std::make_unique<MainWindowRig>();
    QVERIFY(m_rig->dir.isValid());
}

void EditorInMainWindowTest::cleanup() {
    // Whatever a test left unsaved is let go, so the window really closes.
    m_rig->state.book.SyuseiFlag.clear();
    const QString problems = m_rig->finish();
    m_rig.reset();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

bool EditorInMainWindowTest::startWindow() {
    return m_rig->start();
}

void EditorInMainWindowTest::editName(const QString& name) {
    bool opened = false;
    QTimer::singleShot(0, this, [&] {
        auto* editor = qobject_cast<EditWindow*>(QApplication::activeModalWidget());
        if (!editor)
            return;
        opened = true;
        QLineEdit* box = editor->box(EditField::Name);
        box->selectAll();
        QTest::keyClicks(box, name);
        editor->findChild<QPushButton*>(QStringLiteral("comOK"))->click();
    });
    m_rig->host.expectMessage(kUnsavedEditsMessage);
    action("menHensyu")->trigger();
    QVERIFY(opened);
}

void EditorInMainWindowTest::editsReachTheCardWhenTheEditorCloses() {
    QVERIFY(startWindow());
    openFixture("three_records.csv");
    m_rig->window->comSkip_Click();
    QCOMPARE(panel("txtNowCount"), QStringLiteral(" 2"));
    editName(QStringLiteral("Kimura"));
    QCOMPARE(Q(m_rig->state.book.entry(1).Name), QStringLiteral("Kimura"));
    // The card shows the record as edited, and the numbers come back as plain texts.
    QCOMPARE(Q(m_rig->state.preview.cell(CellGroup::Name, 0).caption), QStringLiteral("K"));
    QCOMPARE(panel("txtNowCount"), QStringLiteral("2"));
    QCOMPARE(panel("txtRecordCount"), QStringLiteral("3"));
    QCOMPARE(panel("txtSkipCount"), QStringLiteral(" 1"));
}

void EditorInMainWindowTest::exitAsksWhileEditsAreUnsaved_data() {
    QTest::addColumn<bool>("byMenu");
    QTest::newRow("close box") << false;
    QTest::newRow("menEnd") << true;
}

void EditorInMainWindowTest::exitAsksWhileEditsAreUnsaved() {
    QFETCH(bool, byMenu);
    QVERIFY(startWindow());
    openFixture("three_records.csv");
    editName(QStringLiteral("Kimura"));
    QFile::remove(settingsFile());
    const auto exit = [&] {
        if (byMenu)
            action("menEnd")->trigger();
        else
            m_rig->window->close();
    };
    m_rig->host.expectThreeButtons(kSaveEditsQuestion, 2);
    exit();
    QVERIFY(m_rig->window->isVisible());
    QCOMPARE(Q(m_rig->state.book.entry(0).Name), QStringLiteral("Kimura"));
    QVERIFY2(!QFile::exists(settingsFile()), "a refused exit writes nothing");
    m_rig->host.expectThreeButtons(kSaveEditsQuestion, 1);
    exit();
    QVERIFY(!m_rig->window->isVisible());
    QVERIFY(QFile::exists(settingsFile()));
}

void EditorInMainWindowTest::openingAListAsksWhileEditsAreUnsaved_data() {
    QTest::addColumn<QString>("item");
    for (const char* item : {"menOpenKj", "menOpenRn", "menOpenTs", "menInport"})
        QTest::newRow(item) << QString::fromLatin1(item);
}

void EditorInMainWindowTest::openingAListAsksWhileEditsAreUnsaved() {
    QFETCH(QString, item);
    QVERIFY(startWindow());
    if (item == QLatin1String("menInport"))
        m_rig->state.settings.InportCols = {U"1", U"2", U"3", U"4", U"5", U"", U"", U"5", U""};
    openFixture("three_records.csv");
    editName(QStringLiteral("Kimura"));
    m_rig->host.expectThreeButtons(kSaveEditsQuestion, 2);
    action(qPrintable(item))->trigger();
    QCOMPARE(Q(m_rig->state.book.entry(0).Name), QStringLiteral("Kimura"));
    QCOMPARE(Q(m_rig->state.book.SyuseiFlag), QStringLiteral("ON"));
    QCOMPARE(Q(m_rig->state.book.FileKind), QStringLiteral("個人標準"));
    // Let go: the list read over the edits ends them, and the editor no longer warns.
    m_rig->host.expectThreeButtons(kSaveEditsQuestion, 1);
    // Thirty items: a list of every kind.
    m_rig->host.expectOpen(Path(kFixtures + QStringLiteral("../data/six_item_lines_five.csv")));
    // Six items a line where five are read: asked first, and read as asked.
    if (item == QLatin1String("menOpenKj"))
        m_rig->host.expectThreeButtons(
            U"この一覧は１行に６項目で、「個人標準」（５項目）の形ではありません。"
            U"ほかのプログラムの書き出した一覧なら、インポートの設定で項目を決めて開いてください。",
            1);
    if (item == QLatin1String("menInport"))
        m_rig->host.expectQuestion(U"この一覧は１行に６項目です。「インポート」（５項目）として開きますか？", true);
    action(qPrintable(item))->trigger();
    QVERIFY(m_rig->state.book.SyuseiFlag.empty());
    QVERIFY(Q(m_rig->state.book.entry(0).Name) != QStringLiteral("Kimura"));
}

void EditorInMainWindowTest::nothingIsAskedWithoutEdits() {
    QVERIFY(startWindow());
    openFixture("three_records.csv");
    // An editor opened and closed without typing leaves nothing to lose.
    QTimer::singleShot(0, this, [] {
        if (QWidget* editor = QApplication::activeModalWidget())
            editor->close();
    });
    action("menHensyu")->trigger();
    openFixture("five_records.csv");
    // The import item without usable settings opens nothing, so it asks nothing even with edits.
    m_rig->state.book.SyuseiFlag = kSyuseiOn;
    m_rig->host.expectMessage(kImportSettingsMessage);
    action("menInport")->trigger();
    m_rig->state.book.SyuseiFlag.clear();
    m_rig->window->close();
    QVERIFY(!m_rig->window->isVisible());
}

QTEST_MAIN(EditorInMainWindowTest)
#include "editor_in_main_window_test.moc"
