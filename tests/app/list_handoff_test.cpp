// A list handed from a second start to the program already running on the same settings file: the server's
// name, the message on the wire, and the running window opening what it was handed, after its questions and
// never under a modal window. Both ends of the local socket live in this one test process.
#include "app/list_handoff.h"

#include "draw/font_map.h"
#include "editor/record_editor.h"
#include "support/main_window_rig.h"
#include "support/qt_text.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QtEndian>
#include <QtTest>

#include <cstdio>
#include <future>
#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace varnel;
using varnel::testing::MainWindowRig;

namespace {

const QString kFixtures = QStringLiteral(VARNEL_FIXTURES "/app/");

using varnel::testing::Path;

using varnel::testing::Q;

// Puts the payload's length in front of it as four big-endian bytes, which is what the server
// reads first. The length doesn't count its own four bytes: the 15 bytes of "nothing of ours" go
// out after 00 00 00 0f.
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
    void theSocketIsInAFolderOfThisUserAlone();
    void anotherUsersSocketGetsNoList();

private:
    bool startWindow();
    // Hands `list` over from another thread, as a second process would, while this thread runs the events.
    bool hand(const HandedList& list) {
        // `list` is captured by value, so the other thread works on its own copy. The server
        // answers from this thread's event loop; calling get() straight away would block that loop
        // and leave the sender waiting out its 5000 ms. So get() comes after the loop has seen the
        // future ready.
        std::future<bool> taken =
            std::async(std::launch::async, [this, list] { return HandListToRunningProgram(m_name, list, 5000); });
        while (taken.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
            QTest::qWait(10);
        return taken.get();
    }
    // For use once a list has been read; the tests that expect no list ask RecordCount.isSet()
    // instead.
    int records() const { return m_rig->state.book.RecordCount.value(); }

    std::unique_ptr<MainWindowRig> m_rig;
    // Its callback reaches into m_rig, so it must be destroyed before the rig: cleanup() resets it
    // first, and being declared later gives the same order on destruction.
    std::unique_ptr<ListHandoffServer> m_server;
    QString m_name;
};

void ListHandoffTest::initTestCase() {
    InstallJapaneseFontSubstitutes();
}

// The rig is made but not started, so tests that need no window can still use its temporary
// folder.
void ListHandoffTest::init() {
    m_rig = std::make_unique<MainWindowRig>();
    QVERIFY(m_rig->dir.isValid());
}

// The server goes first because a list arriving now would use the window. The problems are taken
// while the rig still exists and checked after it is gone, since a failing QVERIFY2 returns at
// once and would leave the rig standing for the next test.
void ListHandoffTest::cleanup() {
    m_server.reset();
    const QString problems = m_rig->finish();
    m_rig.reset();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

// The rig has to start first, as the server's name is worked out from its settings path. The
// callback looks up m_rig->window when a list arrives, not when the server is made.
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
    // Creates the file empty; the name must not depend on whether the file exists yet.
    QFile(file).open(QIODevice::WriteOnly);
    QCOMPARE(HandoffServerName(Path(file)), before);
    // A symbolic link to the settings file must give the name of the file it points to, or a start
    // through the link would miss the running program.
    QVERIFY(QFile::link(file, m_rig->dir.filePath(QStringLiteral("link.ini"))));
    QCOMPARE(HandoffServerName(Path(m_rig->dir.filePath(QStringLiteral("link.ini")))), before);
    const QString cwd = QDir::currentPath();
    // The working folder belongs to the whole process. It is put back before the comparison, so a
    // failing check can't leave later tests in the temporary folder.
    QDir::setCurrent(m_rig->dir.path());
    const QString relative = HandoffServerName("./varnel32.ini");
    QDir::setCurrent(cwd);
    QCOMPARE(relative, before);
    QVERIFY(HandoffServerName(Path(m_rig->dir.filePath(QStringLiteral("other.ini")))) != before);
    // In a folder of this user's own, never where every user may make files.
    QCOMPARE(QFileInfo(before).absolutePath(), HandoffFolder());
}

// $XDG_RUNTIME_DIR when it is this user's alone; else a folder of our own in the temporary folder, and
// nothing when another user made that one first.
void ListHandoffTest::theSocketIsInAFolderOfThisUserAlone() {
    // Both variables are changed for the whole process below, so their values are kept to be put
    // back at the end.
    const QByteArray runtimeBefore = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray tmpBefore = qgetenv("TMPDIR");
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    // Moves the temporary folder the program sees into this test's own, so the fallback folder is
    // made there and starts out absent.
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    const QString own = tmp.filePath(QStringLiteral("varnel32-") + QString::number(::geteuid()));
    // Makes one folder and returns its path, or an empty string if a step fails. mkdir's mode is
    // cut down by the umask (0777 becomes 0755 under 022), so chmod sets the exact bits
    // afterwards. chown runs just for another owner.
    auto folder = [&](const char* name, mode_t mode, uid_t owner) {
        const QString path = tmp.filePath(QLatin1String(name));
        const QByteArray native = QFile::encodeName(path);
        return ::mkdir(native.constData(), mode) == 0 && ::chmod(native.constData(), mode) == 0 &&
                       (owner == ::geteuid() || ::chown(native.constData(), owner, owner) == 0)
                   ? path
                   : QString();
    };
    const bool root = ::geteuid() == 0;
    const struct {
        const char* name;
        QString runtime;
        bool usable;
    } rows[] = {
        {"private runtime folder", folder("runtime", 0700, ::geteuid()), true},
        {"runtime folder every user may write", folder("shared", 01777, ::geteuid()), false},
        {"runtime folder of another user", root ? folder("theirs", 0700, 65534) : QString(), false},
        {"no runtime folder", QString(), false},
    };
    for (const auto& row : rows) {
        // An empty path means the folder couldn't be made, except in the last row, where having
        // none is the case under test.
        if (row.runtime.isEmpty() && std::string(row.name) != "no runtime folder")
            continue; // another user can be played only as root
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(row.runtime));
        QCOMPARE(HandoffFolder(), row.usable ? row.runtime : own);
        QVERIFY2(QFileInfo(HandoffServerName("/x/varnel32.ini")).absolutePath() == HandoffFolder(), row.name);
    }
    // The mask keeps three permission bits; a result of 0 means that neither the group nor others
    // can read the folder and others can't write to it.
    QCOMPARE(QFileInfo(own).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther), 0);
    if (root) {
        // Another user made our folder in the temporary folder first: no handoff rather than theirs.
        qputenv("XDG_RUNTIME_DIR", QByteArray());
        // mkdir fails on a folder that exists, so ours is removed before the other user's takes
        // its name. Its mode is a correct 0700, which leaves the owner as the one reason to refuse
        // it.
        QVERIFY(QDir(own).removeRecursively());
        QVERIFY(::mkdir(QFile::encodeName(own).constData(), 0700) == 0);
        QVERIFY(::chown(QFile::encodeName(own).constData(), 65534, 65534) == 0);
        QCOMPARE(HandoffFolder(), QString());
        QCOMPARE(HandoffServerName("/x/varnel32.ini"), QString());
        QVERIFY(!HandListToRunningProgram(QString(), {U"個人標準", "/a.csv"}, 300));
    }
    qputenv("XDG_RUNTIME_DIR", runtimeBefore);
    qputenv("TMPDIR", tmpBefore);
}

// Another local user listens at the name the second start uses: the list's path is never sent to them.
void ListHandoffTest::anotherUsersSocketGetsNoList() {
    if (::geteuid() != 0)
        QSKIP("needs root to play another user");
    // A writable array, because mkdtemp replaces the X's in place. The folder it makes has mode
    // 0700, so it is opened up for the child, which must create its socket there after giving up
    // root.
    char folderName[] = "/tmp/varnel-other-user-XXXXXX";
    QVERIFY(::mkdtemp(folderName));
    QVERIFY(::chmod(folderName, 0777) == 0);
    const std::string socketPath = std::string(folderName) + "/varnel32-socket";
    // `ready` carries one byte once the child is listening, `said` the number of bytes it
    // received.
    int ready[2], said[2];
    QVERIFY(::pipe(ready) == 0 && ::pipe(said) == 0);
    // The child leaves through _exit on each path, so it neither runs the remaining tests nor the
    // exit handlers and static destructors it shares with the parent.
    const pid_t other = ::fork();
    QVERIFY(other >= 0);
    if (other == 0) {
        // The other user: binds the name, takes one connection and reports how many bytes it was sent.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(1);
        const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
        ::umask(0);
        if (::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(server, 1) != 0)
            ::_exit(1);
        (void)!::write(ready[1], "r", 1);
        const int connection = ::accept(server, nullptr, nullptr);
        // With the two-second limit, read() fails if the parent connects, sends nothing and stays
        // connected; the loop then ends as it does at end of file.
        timeval wait{2, 0};
        ::setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        char buffer[4096];
        long total = 0;
        for (ssize_t n; (n = ::read(connection, buffer, sizeof buffer)) > 0;)
            total += n;
        (void)!::write(said[1], &total, sizeof total);
        ::_exit(0);
    }
    // Blocks until the child listens; connecting earlier could fail for want of a socket and prove
    // nothing.
    char byte = 0;
    QCOMPARE(::read(ready[0], &byte, 1), ssize_t(1));
    QVERIFY(!HandListToRunningProgram(QString::fromStdString(socketPath), {U"個人標準", "/home/me/secret.csv"}, 2000));
    // Starts at -1 so that 0 can only come from the child's report.
    long received = -1;
    QCOMPARE(::read(said[0], &received, sizeof received), ssize_t(sizeof received));
    QCOMPARE(received, 0L);
    int status = 0;
    ::waitpid(other, &status, 0);
    for (const int fd : {ready[0], ready[1], said[0], said[1]})
        ::close(fd);
    QDir(QString::fromLatin1(folderName)).removeRecursively();
}

void ListHandoffTest::onlyAKindAndAPathMakeAMessage() {
    const QByteArray good = EncodeHandedList({U"個人連名", "/home/a/年賀状.csv"});
    // Decoding takes the payload alone, so the four length bytes are cut off.
    const std::optional<HandedList> back = DecodeHandedList(good.mid(4));
    QVERIFY(back);
    QCOMPARE(Q(back->kind), QStringLiteral("個人連名"));
    QCOMPARE(QString::fromStdString(back->path), QStringLiteral("/home/a/年賀状.csv"));
    QCOMPARE(qFromBigEndian<quint32>(good.constData()), quint32(good.size() - 4));

    // The first payload line with its newline. It starts at byte 4, so a newline at index n makes
    // it n - 3 bytes long: n = 13 gives the ten bytes 4 to 13.
    const QByteArray magic = good.mid(4, good.indexOf('\n') - 3);
    // Payloads holding a NUL give their size, since QByteArray would otherwise stop at the first
    // one. The last row passes the limit by the length of its header, kind and slash.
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
    // Minimized first, so that the checks at the end show the handoff bringing the window back.
    m_rig->window->showMinimized();
    const QString list = kFixtures + QStringLiteral("eight_joint_records.csv");
    QVERIFY(hand({U"個人連名", Path(list)}));
    // A true from hand() says the list was taken, not that it is open yet, so the count is polled.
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
    // Marks the book as edited without going through the record editor.
    m_rig->state.book.SyuseiFlag = kSyuseiOn;

    // Keeping the edits keeps the list; letting them go opens the handed one.
    m_rig->host.expectThreeButtons(kSaveEditsQuestion, 2);
    QVERIFY(hand({U"個人連名", Path(kFixtures + QStringLiteral("eight_joint_records.csv"))}));
    QTRY_VERIFY(m_rig->host.unanswered().empty());
    // The question has been answered by now; the pause gives a wrongly opened list time to show up
    // before the count is checked.
    QTest::qWait(50);
    QCOMPARE(records(), 3);
    m_rig->host.expectThreeButtons(kSaveEditsQuestion, 1);
    QVERIFY(hand({U"個人連名", Path(kFixtures + QStringLiteral("eight_joint_records.csv"))}));
    QTRY_COMPARE(records(), 8);
}

void ListHandoffTest::aListWaitsWhileAModalWindowIsOpen() {
    QVERIFY(startWindow());
    QDialog modal(m_rig->window.get());
    modal.setModal(true);
    // show() returns at once where exec() would block, so the test can hand over a list while the
    // dialog is up.
    modal.show();
    QVERIFY(QApplication::activeModalWidget());
    QVERIFY(hand({U"個人標準", Path(kFixtures + QStringLiteral("three_records.csv"))}));
    QTest::qWait(600);
    QVERIFY(!m_rig->state.book.RecordCount.isSet());
    // Nothing is handed over again: the list taken earlier has to open by itself once the dialog
    // is gone.
    modal.close();
    QTRY_COMPARE(records(), 3);
}

void ListHandoffTest::garbageIsDroppedAndTheServerGoesOn() {
    QVERIFY(startWindow());
    // A length of 2147483647 with no payload after it. The server has to hang up on the length
    // alone, as the bytes it announces will not come.
    const QByteArray tooLong = QByteArray::fromHex("7fffffff");
    for (const QByteArray& sent : {Frame("nothing of ours"), tooLong}) {
        QLocalSocket socket;
        socket.connectToServer(m_name);
        QVERIFY(socket.waitForConnected(2000));
        socket.write(sent);
        socket.flush();
        // The client doesn't close the connection, so reaching this state shows that the server
        // did; the empty read shows that it sent no answer.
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
    // Calls the window directly, without the socket, so the message has come by the time the call
    // returns and nothing needs polling.
    m_rig->window->openListAt(U"個人標準", Path(gone));
    QVERIFY(!m_rig->state.book.RecordCount.isSet());
}

void ListHandoffTest::nobodyListeningMeansNotHanded() {
    // The window isn't started here, so no server has this name; the call has to give up with
    // false.
    m_name = HandoffServerName(Path(m_rig->dir.filePath(QStringLiteral("varnel32.ini"))));
    QVERIFY(!HandListToRunningProgram(m_name, {U"個人標準", "/a.csv"}, 300));
}

QTEST_MAIN(ListHandoffTest)
#include "list_handoff_test.moc"
