// The desktop program as a user starts it: with its options on the offscreen platform it comes up and
// creates its settings file; without any display it says so in one line instead of aborting; a second start
// with a list hands it to the first and ends.
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/types.h>

class DesktopStartTest : public QObject {
    Q_OBJECT

private slots:
    void startsWithSettingsAndPdfFolder();
    void withoutADisplayPointsToTheCommandLine();
    void anUnknownOptionIsAUsageError();
    void oneProgramPerSettingsFile();
    void aSecondStartHandsItsListToTheFirst();
    void withoutOptionsTheSettingsGoToTheConfigurationFolder();
    void anEndingSignalWritesTheSettings();

private:
    static QProcessEnvironment Environment(bool withDisplay) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
        if (withDisplay)
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return env;
    }
};

void DesktopStartTest::startsWithSettingsAndPdfFolder() {
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("x.ini"));
    QProcess program;
    program.setProcessEnvironment(Environment(true));
    program.start(QStringLiteral(VARNEL_PROGRAM),
                  {QStringLiteral("--settings"), settings, QStringLiteral("--pdf-dir"), dir.filePath("pdfs")});
    QVERIFY(program.waitForStarted());
    // The settings file is created at start-up, once the window is about to show.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(settings), 15000);
    QTest::qWait(300);
    QCOMPARE(program.state(), QProcess::Running);
    program.kill();
    program.waitForFinished();
}

void DesktopStartTest::withoutOptionsTheSettingsGoToTheConfigurationFolder() {
    const QString beside =
        QFileInfo(QStringLiteral(VARNEL_PROGRAM)).absoluteDir().filePath(QStringLiteral("varnel32.ini"));
    if (QFile::exists(beside))
        QSKIP("a settings file beside the program makes it a portable install");
    QTemporaryDir dir;
    QProcessEnvironment env = Environment(true);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("HOME"), dir.path());
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(VARNEL_PROGRAM), QStringList{});
    QVERIFY(program.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(dir.filePath(QStringLiteral("config/varnel32/varnel32.ini"))), 15000);
    program.kill();
    program.waitForFinished();
    // The build folder, writable as it is, is left alone.
    QVERIFY(!QFile::exists(beside));
}

void DesktopStartTest::withoutADisplayPointsToTheCommandLine() {
    QProcess program;
    program.setProcessEnvironment(Environment(false));
    program.start(QStringLiteral(VARNEL_PROGRAM), QStringList{});
    QVERIFY(program.waitForFinished(15000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    const QString said = QString::fromUtf8(program.readAllStandardError()).trimmed();
    QVERIFY2(!said.contains(QLatin1Char('\n')), qPrintable(said));
    QVERIFY2(said.contains(QStringLiteral("varnel32 --help")), qPrintable(said));
}

void DesktopStartTest::anUnknownOptionIsAUsageError() {
    QProcess program;
    program.setProcessEnvironment(Environment(true));
    program.start(QStringLiteral(VARNEL_PROGRAM), {QStringLiteral("--no-such-option")});
    QVERIFY(program.waitForFinished(15000));
    QCOMPARE(program.exitCode(), 2);
}

// The first line of the lock file: the process id of the program that holds it.
static qint64 LockHolder(const QString& lockPath) {
    QFile lock(lockPath);
    if (!lock.open(QIODevice::ReadOnly))
        return 0;
    return lock.readLine().trimmed().toLongLong();
}

void DesktopStartTest::oneProgramPerSettingsFile() {
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("varnel32.ini"));
    const QString lock = settings + QStringLiteral(".lock");
    const QStringList args = {QStringLiteral("--settings"), settings, QStringLiteral("--pdf-dir"),
                              dir.filePath("pdfs")};
    QProcess first;
    first.setProcessEnvironment(Environment(true));
    first.start(QStringLiteral(VARNEL_PROGRAM), args);
    QVERIFY(first.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(settings), 15000);
    const qint64 firstPid = first.processId();
    QCOMPARE(LockHolder(lock), firstPid);

    // The second start only says that the program is running (a message box nobody answers here); it never
    // takes the lock.
    QProcess second;
    second.setProcessEnvironment(Environment(true));
    second.start(QStringLiteral(VARNEL_PROGRAM), args);
    QVERIFY(second.waitForStarted());
    QTest::qWait(1000);
    QCOMPARE(LockHolder(lock), firstPid);
    second.kill();
    second.waitForFinished();

    // A program that crashed leaves its lock behind; the next start takes it over.
    first.kill();
    first.waitForFinished();
    QCOMPARE(LockHolder(lock), firstPid);
    QProcess third;
    third.setProcessEnvironment(Environment(true));
    third.start(QStringLiteral(VARNEL_PROGRAM), args);
    QVERIFY(third.waitForStarted());
    QTRY_COMPARE_WITH_TIMEOUT(LockHolder(lock), third.processId(), 15000);
    third.kill();
    third.waitForFinished();
}

void DesktopStartTest::aSecondStartHandsItsListToTheFirst() {
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("varnel32.ini"));
    const QStringList args = {QStringLiteral("--settings"), settings, QStringLiteral("--pdf-dir"),
                              dir.filePath("pdfs")};
    QProcess first;
    first.setProcessEnvironment(Environment(true));
    first.start(QStringLiteral(VARNEL_PROGRAM), args);
    QVERIFY(first.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(settings), 15000);

    // Started from another folder with a relative name, as a file manager or a terminal would.
    QVERIFY(QFile::copy(QStringLiteral(VARNEL_FIXTURES "/app/three_records.csv"), dir.filePath("list.csv")));
    QProcess second;
    second.setProcessEnvironment(Environment(true));
    second.setWorkingDirectory(dir.path());
    second.start(QStringLiteral(VARNEL_PROGRAM),
                 args + QStringList{QStringLiteral("--kind"), QStringLiteral("standard"), QStringLiteral("list.csv")});
    // Ending at all means no "already running" box was shown: nobody would answer it here.
    QVERIFY(second.waitForFinished(15000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(first.state(), QProcess::Running);
    first.kill();
    first.waitForFinished();
}

// SIGTERM, SIGHUP and SIGINT end the program as 終了 does, without questions: a list opened since the start
// is among the recent lists of the settings file afterwards.
void DesktopStartTest::anEndingSignalWritesTheSettings() {
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        QTemporaryDir dir;
        const QString settings = dir.filePath(QStringLiteral("varnel32.ini"));
        const QStringList args = {QStringLiteral("--settings"), settings, QStringLiteral("--pdf-dir"),
                                  dir.filePath("pdfs")};
        QProcess first;
        first.setProcessEnvironment(Environment(true));
        first.start(QStringLiteral(VARNEL_PROGRAM), args);
        QVERIFY(first.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(settings), 15000);
        QFile created(settings);
        QVERIFY(created.open(QIODevice::ReadOnly));
        QVERIFY(!created.readAll().contains("list.csv"));

        // The changed setting: a list handed over, which becomes the newest of the recent lists.
        const QString list = dir.filePath(QStringLiteral("list.csv"));
        QVERIFY(QFile::copy(QStringLiteral(VARNEL_FIXTURES "/app/three_records.csv"), list));
        QProcess second;
        second.setProcessEnvironment(Environment(true));
        second.start(QStringLiteral(VARNEL_PROGRAM),
                     args + QStringList{QStringLiteral("--kind"), QStringLiteral("standard"), list});
        QVERIFY(second.waitForFinished(15000));
        QCOMPARE(second.exitCode(), 0);
        QTest::qWait(200); // the handed list opens in the first program's next turn of its event loop

        ::kill(pid_t(first.processId()), signal);
        QVERIFY(first.waitForFinished(15000));
        QCOMPARE(first.exitStatus(), QProcess::NormalExit);
        QCOMPARE(first.exitCode(), 0);
        QFile written(settings);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY2(written.readAll().contains(QFile::encodeName(list)), qPrintable(QString::number(signal)));
    }
}

QTEST_GUILESS_MAIN(DesktopStartTest)
#include "desktop_start_test.moc"
