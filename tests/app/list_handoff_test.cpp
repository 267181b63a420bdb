// A list handed from a second start to the program already running on the same settings file: the server's
// name, the message on the wire, and the running window opening what it was handed, after its questions and
// never under a modal window. Both ends of the local socket live in this one test process.
#include "app/list_handoff.h"

#include "draw/font_map.h"
#include "editor/record_editor.h"
#include "support/main_window_rig.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QtEndian>
#include <QtTest>

#include <future>
#include <memory>

using namespace varnel;
using varnel::testing::MainWindowRig;

namespace {

const QString kFixtures = QStringLiteral(VARNEL_FIXTURES "/app/");

std::string Path(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

QString Q(std::u32string_view text) {
    return QString::fromStdU32String(std::u32string(text));
}

QByteArray Frame(const QByteArray& payload) {
    QByteArray frame(4, '\0');
    qToBigEndian<quint32>(quint32(payload.size()), frame.data());
    return frame + payload;
}

} // namespace

class ListHandoffTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void oneServerPerSettingsFile();
    void onlyAKindAndAPathMakeAMessage();
    void aHandedListOpensInTheRunningWindow();
    void unsavedEditsAreAskedAboutFirst();
    void aListWaitsWhileAModalWindowIsOpen();
    void garbageIsDroppedAndTheServerGoesOn();
    void aMissingListIsSaid();
    void nobodyListeningMeansNotHanded();

private:
    bool startWindow();
    // Hands `list` over from another thread, as a second process would, while this thread runs the events.
    bool hand(const HandedList& list) {
        std::future<bool> taken =
            std::async(std::launch::async, [this, list] { return HandListToRunningProgram(m_name, list, 5000); });
        while (taken.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
            QTest::qWait(10);
        return taken.get();
    }
    int records() const { return m_rig->state.book.RecordCount.value(); }

    std::unique_ptr<MainWindowRig> m_rig;
    std::unique_ptr<ListHandoffServer> m_server;
    QString m_name;
};

void ListHandoffTest::initTestCase() {
    InstallJapaneseFontSubstitutes();
}

void ListHandoffTest::init() {
    m_rig = std::make_unique<MainWindowRig>();
    QVERIFY(m_rig->dir.isValid());
}

void ListHandoffTest::cleanup() {
    m_server.reset();
    const QString problems = m_rig->finish();
    m_rig.reset();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

bool ListHandoffTest::startWindow() {
    if (!m_rig->start())
        return false;
    m_name = HandoffServerName(m_rig->settingsPath());
    m_server =
        std::make_unique<ListHandoffServer>([this](const HandedList& list) { OpenHandedList(*m_rig->window, list); });
    return m_server->listen(m_name, true);
}

void ListHandoffTest::oneServerPerSettingsFile() {
    const QString file = m_rig->dir.filePath(QStringLiteral("varnel32.ini"));
    // Named before the first start creates the file, and after.
    const QString before = HandoffServerName(Path(file));
    QFile(file).open(QIODevice::WriteOnly);
    QCOMPARE(HandoffServerName(Path(file)), before);
    QVERIFY(QFile::link(file, m_rig->dir.filePath(QStringLiteral("link.ini"))));
    QCOMPARE(HandoffServerName(Path(m_rig->dir.filePath(QStringLiteral("link.ini")))), before);
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(m_rig->dir.path());
    const QString relative = HandoffServerName("./varnel32.ini");
    QDir::setCurrent(cwd);
    QCOMPARE(relative, before);
    QVERIFY(HandoffServerName(Path(m_rig->dir.filePath(QStringLiteral("other.ini")))) != before);
    // A plain name, so the server's socket goes where every user's temporary files go.
    QVERIFY(!before.contains(QLatin1Char('/')));
}

void ListHandoffTest::onlyAKindAndAPathMakeAMessage() {
    const QByteArray good = EncodeHandedList({U"個人連名", "/home/a/年賀状.csv"});
    const std::optional<HandedList> back = DecodeHandedList(good.mid(4));
    QVERIFY(back);
    QCOMPARE(Q(back->kind), QStringLiteral("個人連名"));
    QCOMPARE(QString::fromStdString(back->path), QStringLiteral("/home/a/年賀状.csv"));
    QCOMPARE(qFromBigEndian<quint32>(good.constData()), quint32(good.size() - 4));

    const QByteArray magic = good.mid(4, good.indexOf('\n') - 3);
    const struct {
        const char* name;
        QByteArray payload;
    } refused[] = {
        {"no header", QByteArray("個人標準\0/a.csv", 18)},
        {"unknown kind", magic + QByteArray("family\0/a.csv", 13)},
        {"no path", magic + QByteArray("standard\0", 9)},
        {"no separator", magic + QByteArray("standard/a.csv")},
        {"NUL in the path", magic + QByteArray("standard\0/a\0.csv", 17)},
        {"far too long", magic + QByteArray("standard\0/", 10) + QByteArray(kMaxHandedListBytes, 'a')},
    };
    for (const auto& row : refused)
        QVERIFY2(!DecodeHandedList(row.payload), row.name);
    // The English kinds of the command line are taken too.
    QCOMPARE(Q(DecodeHandedList(magic + QByteArray("work\0/a.csv", 11))->kind), QStringLiteral("勤務先"));
}

void ListHandoffTest::aHandedListOpensInTheRunningWindow() {
    QVERIFY(startWindow());
    m_rig->window->showMinimized();
    const QString list = kFixtures + QStringLiteral("eight_joint_records.csv");
    QVERIFY(hand({U"個人連名", Path(list)}));
    QTRY_COMPARE(records(), 8);
    QCOMPARE(Q(m_rig->state.book.FileKind), QStringLiteral("個人連名"));
    QCOMPARE(m_rig->state.book.NowCount.value(), 1);
    // As any list that was read, it becomes the newest recent list.
    QCOMPARE(Q(m_rig->state.settings.RecentFile[0]), QStringLiteral("個人連名\t") + list);
    // The window that took it comes to the front.
    QVERIFY(m_rig->window->isVisible());
    QVERIFY(!m_rig->window->isMinimized());
}

void ListHandoffTest::unsavedEditsAreAskedAboutFirst() {
    QVERIFY(startWindow());
    QVERIFY(hand({U"個人標準", Path(kFixtures + QStringLiteral("three_records.csv"))}));
    QTRY_COMPARE(records(), 3);
    m_rig->state.book.SyuseiFlag = kSyuseiOn;

    // Keeping the edits keeps the list; letting them go opens the handed one.
    m_rig->host.expectQuestion(kDiscardEditsQuestion, false);
    QVERIFY(hand({U"個人連名", Path(kFixtures + QStringLiteral("eight_joint_records.csv"))}));
    QTRY_VERIFY(m_rig->host.unanswered().empty());
    QTest::qWait(50);
    QCOMPARE(records(), 3);
    m_rig->host.expectQuestion(kDiscardEditsQuestion, true);
    QVERIFY(hand({U"個人連名", Path(kFixtures + QStringLiteral("eight_joint_records.csv"))}));
    QTRY_COMPARE(records(), 8);
}

void ListHandoffTest::aListWaitsWhileAModalWindowIsOpen() {
    QVERIFY(startWindow());
    QDialog modal(m_rig->window.get());
    modal.setModal(true);
    modal.show();
    QVERIFY(QApplication::activeModalWidget());
    QVERIFY(hand({U"個人標準", Path(kFixtures + QStringLiteral("three_records.csv"))}));
    QTest::qWait(600);
    QVERIFY(!m_rig->state.book.RecordCount.isSet());
    modal.close();
    QTRY_COMPARE(records(), 3);
}

void ListHandoffTest::garbageIsDroppedAndTheServerGoesOn() {
    QVERIFY(startWindow());
    const QByteArray tooLong = QByteArray::fromHex("7fffffff");
    for (const QByteArray& sent : {Frame("nothing of ours"), tooLong}) {
        QLocalSocket socket;
        socket.connectToServer(m_name);
        QVERIFY(socket.waitForConnected(2000));
        socket.write(sent);
        socket.flush();
        QTRY_COMPARE(socket.state(), QLocalSocket::UnconnectedState);
        QCOMPARE(socket.readAll(), QByteArray());
    }
    QTest::qWait(50);
    QVERIFY(!m_rig->state.book.RecordCount.isSet());
    QVERIFY(hand({U"個人標準", Path(kFixtures + QStringLiteral("three_records.csv"))}));
    QTRY_COMPARE(records(), 3);
}

void ListHandoffTest::aMissingListIsSaid() {
    QVERIFY(startWindow());
    const QString gone = m_rig->dir.filePath(QStringLiteral("gone.csv"));
    m_rig->host.expectMessage(std::u32string(kListNotFoundMessage) + gone.toStdU32String());
    m_rig->window->openListAt(U"個人標準", Path(gone));
    QVERIFY(!m_rig->state.book.RecordCount.isSet());
}

void ListHandoffTest::nobodyListeningMeansNotHanded() {
    m_name = HandoffServerName(Path(m_rig->dir.filePath(QStringLiteral("varnel32.ini"))));
    QVERIFY(!HandListToRunningProgram(m_name, {U"個人標準", "/a.csv"}, 300));
}

QTEST_MAIN(ListHandoffTest)
#include "list_handoff_test.moc"
