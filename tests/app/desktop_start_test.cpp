// The desktop program as a user starts it: with its options on the offscreen platform it comes up and
// creates its settings file; without any display it says so in one line instead of aborting.
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QtTest>

class DesktopStartTest : public QObject {
    Q_OBJECT

private slots:
    void startsWithSettingsAndPdfFolder();
    void withoutADisplayPointsToTheCommandLine();
    void anUnknownOptionIsAUsageError();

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

QTEST_GUILESS_MAIN(DesktopStartTest)
#include "desktop_start_test.moc"
