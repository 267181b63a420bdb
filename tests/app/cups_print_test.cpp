// `varnel32 print` through a real CUPS queue: a private cupsd of the test's own (configuration, spool and socket
// in a temporary folder; the machine's CUPS is never touched) with a cups-pdf queue whose PPD knows the
// Japanese postcard. The job's page is checked in the spooled document and, where cups-pdf put one, in its PDF.
#include "print/print_engine.h"
#include "settings/settings.h"
#include "settings/settings_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace varnel {
namespace {

const QString kCupsd = QStringLiteral("/usr/sbin/cupsd");
const QString kCupsPdfBackend = QStringLiteral("/usr/lib/cups/backend/cups-pdf");
const QString kCupsPdfPpd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd");
const QString kQueue = QStringLiteral("varnelpdf");

bool WriteText(const QString& path, const QString& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size();
}

QString ReadText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The generic cups-pdf PPD lists no postcard; the copy adds one of 100 x 148 mm (283 x 420 points).
QString PpdWithPostcard(QString ppd) {
    ppd.replace(QStringLiteral("*PageSize 11x14/11x14:"),
                QStringLiteral("*PageSize Postcard/Postcard: \"<</PageSize[283 420]/ImagingBBox null>>setpagedevice\"\n"
                               "*PageSize 11x14/11x14:"));
    ppd.replace(QStringLiteral("*ImageableArea 11x14/11x14:"),
                QStringLiteral("*ImageableArea Postcard/Postcard: \"0 0 283 420\"\n*ImageableArea 11x14/11x14:"));
    ppd.replace(QStringLiteral("*PaperDimension 11x14/11x14:"),
                QStringLiteral("*PaperDimension Postcard/Postcard: \"283 420\"\n*PaperDimension 11x14/11x14:"));
    return ppd;
}

struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

class CupsPrintTest : public testing::Test {
protected:
    void SetUp() override {
        if (!QFileInfo(kCupsd).isExecutable() || !QFileInfo(kCupsPdfBackend).exists() ||
            !QFileInfo(kCupsPdfPpd).isReadable())
            GTEST_SKIP() << "cupsd or cups-pdf is missing (./test installs cups-daemon, cups-client and "
                            "printer-driver-cups-pdf); the print through a CUPS queue is not tested";
        // cups-pdf runs only as root, and a private cupsd starts its backends as the user it runs as.
        if (geteuid() != 0)
            GTEST_SKIP() << "not root: a private cupsd cannot run the cups-pdf backend; the print through a CUPS "
                            "queue is not tested";
        ASSERT_TRUE(m_dir.isValid());
        // Every private cupsd numbers its jobs from 1, and cups-pdf names its files after the job: two of
        // these tests at once (ctest -j, another build folder) would take each other's PDF.
        m_lock = ::open("/tmp/varnel-cups-pdf-test.lock", O_RDWR | O_CREAT, 0666);
        ASSERT_GE(m_lock, 0);
        ASSERT_EQ(0, ::flock(m_lock, LOCK_EX));
        m_started = QDateTime::currentDateTime().addSecs(-1);
        const QString root = m_dir.path();
        for (const char* sub : {"spool/tmp", "cache", "state", "log", "run"})
            ASSERT_TRUE(QDir(root).mkpath(QString::fromLatin1(sub)));
        m_socket = root + QStringLiteral("/run/cups.sock");
        ASSERT_TRUE(WriteText(root + QStringLiteral("/cupsd.conf"),
                              QStringLiteral("Listen %1\nLogLevel info\nWebInterface No\nBrowsing No\n"
                                             "DefaultAuthType None\nPreserveJobFiles Yes\nPreserveJobHistory Yes\n"
                                             "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n")
                                  .arg(m_socket)));
        ASSERT_TRUE(WriteText(root + QStringLiteral("/cups-files.conf"),
                              QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nTempDir %1/spool/tmp\n"
                                             "CacheDir %1/cache\nStateDir %1/state\nAccessLog %1/log/access_log\n"
                                             "ErrorLog %1/log/error_log\nPageLog %1/log/page_log\n"
                                             "Printcap %1/run/printcap\nSystemGroup root\n")
                                  .arg(root)));
        ASSERT_TRUE(WriteText(root + QStringLiteral("/postcard.ppd"), PpdWithPostcard(ReadText(kCupsPdfPpd))));

        m_cupsd.setProgram(kCupsd);
        m_cupsd.setArguments({"-f", "-c", root + "/cupsd.conf", "-s", root + "/cups-files.conf"});
        m_cupsd.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_cupsd.start();
        ASSERT_TRUE(m_cupsd.waitForStarted(10000));
        for (int i = 0; i < 100 && !QFileInfo::exists(m_socket); ++i)
            QThread::msleep(50);
        ASSERT_TRUE(QFileInfo::exists(m_socket)) << ReadText(root + "/log/error_log").toStdString();

        const ToolRun added = tool(
            "lpadmin", {"-p", kQueue, "-E", "-v", "cups-pdf:/", "-P", root + "/postcard.ppd", "-o", "PageSize=A4"});
        ASSERT_EQ(0, added.exitCode) << added.err.toStdString();
        ASSERT_EQ(0, tool("lpadmin", {"-d", kQueue}).exitCode);
    }

    void TearDown() override {
        if (m_cupsd.state() != QProcess::NotRunning) {
            m_cupsd.terminate();
            if (!m_cupsd.waitForFinished(10000))
                m_cupsd.kill();
        }
        // cups-pdf writes into the job owner's folder of its own configuration; what this test made goes.
        for (const QString& path : m_cupsPdfOutputs)
            QFile::remove(path);
        if (m_lock >= 0)
            ::close(m_lock);
    }

    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("CUPS_SERVER"), m_socket);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return env;
    }

    ToolRun tool(const QString& program, const QStringList& args) const {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.start(program, args);
        ToolRun r;
        if (!process.waitForFinished(60000)) {
            process.kill();
            return r;
        }
        r.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        r.out = QString::fromUtf8(process.readAllStandardOutput());
        r.err = QString::fromUtf8(process.readAllStandardError());
        return r;
    }

    // Prints record 1 with the paper setting and waits until the queue has finished the job. The spooled
    // document, as the program handed it to CUPS.
    QString printWithPaper(const std::u32string& youshi) {
        Settings s;
        SetDefaultSettings(s, 1320, 2412);
        s.PostNoKeta = U"7";
        s.Youshi = youshi;
        const QString settings = m_dir.filePath(QStringLiteral("varnel32.ini"));
        EXPECT_EQ(kSettingsOk, SaveSettings(s, settings.toStdString()));
        const ToolRun printed = tool(QStringLiteral(VARNEL32_PROGRAM),
                                     {"print", "--settings", settings, "--kind", "joint", "--from", "1", "--to", "1",
                                      QStringLiteral(VARNEL_FIXTURES "/print/joint_two_records.csv")});
        EXPECT_EQ(0, printed.exitCode) << printed.err.toStdString();
        for (int i = 0; i < 200; ++i) {
            if (!tool("lpstat", {"-W", "completed", "-o", kQueue}).out.trimmed().isEmpty())
                break;
            QThread::msleep(100);
        }
        EXPECT_FALSE(tool("lpstat", {"-W", "completed", "-o", kQueue}).out.trimmed().isEmpty())
            << ReadText(m_dir.filePath("log/error_log")).toStdString();
        const QStringList documents = QDir(m_dir.filePath("spool")).entryList({"d*"}, QDir::Files, QDir::Name);
        EXPECT_FALSE(documents.isEmpty());
        findCupsPdfOutputs();
        return documents.isEmpty() ? QString() : m_dir.filePath("spool/" + documents.last());
    }

    // The PDF cups-pdf made of the job, where its configuration puts it in the owner's home (usually ~/PDF).
    void findCupsPdfOutputs() {
        const QDir out(QDir::home().filePath(QStringLiteral("PDF")));
        for (const QFileInfo& info : out.entryInfoList({"varnel32*.pdf"}, QDir::Files))
            if (info.lastModified() >= m_started && !m_cupsPdfOutputs.contains(info.absoluteFilePath()))
                m_cupsPdfOutputs.push_back(info.absoluteFilePath());
    }

    QSizeF pageSizePoints(const QString& pdf) const {
        const ToolRun info = tool(QStringLiteral("pdfinfo"), {pdf});
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(info.out);
        return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
    }

    // The page at 10 pixels per millimetre.
    QImage render(const QString& pdf) const {
        const QString prefix = m_dir.filePath(QStringLiteral("page"));
        tool(QStringLiteral("pdftoppm"), {"-r", "254", "-singlefile", "-png", pdf, prefix});
        return QImage(prefix + QStringLiteral(".png"));
    }

    QTemporaryDir m_dir{QDir::tempPath() + QStringLiteral("/varnel-cups-XXXXXX")};
    QString m_socket;
    QProcess m_cupsd;
    QDateTime m_started;
    QStringList m_cupsPdfOutputs;
    int m_lock = -1;
};

TEST_F(CupsPrintTest, PostcardPaperMakesAPostcardPageWithTheDigitsInTheirBoxes) {
    const QString document = printWithPaper(U"H");
    ASSERT_FALSE(document.isEmpty());
    // 100 x 148 mm: the PDF writer keeps whole points, CUPS's postcard is 283 x 420.
    const QSizeF page = pageSizePoints(document);
    EXPECT_NEAR(283.5, page.width(), 1.0);
    EXPECT_NEAR(419.5, page.height(), 1.0);
    for (const QString& output : m_cupsPdfOutputs) {
        const QSizeF made = pageSizePoints(output);
        EXPECT_NEAR(283.5, made.width(), 1.0) << output.toStdString();
        EXPECT_NEAR(419.5, made.height(), 1.0) << output.toStdString();
    }

    const QImage image = render(document);
    ASSERT_FALSE(image.isNull());
    // Each digit of 123-4567 inside its box (12 to 20 mm down), its ink centred within half a millimetre.
    for (size_t i = 0; i < kSevenPostBoxLefts.size(); ++i) {
        const int left = int(kSevenPostBoxLefts[i] * 10);
        QRect ink;
        for (int y = 100; y < 240; ++y)
            for (int x = left; x < left + int(kPostBoxWidth * 10); ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    ink |= QRect(x, y, 1, 1);
        ASSERT_FALSE(ink.isNull()) << "box " << i;
        EXPECT_NEAR(160, ink.center().y(), 5) << "box " << i;
        EXPECT_NEAR(left + kPostBoxWidth * 5, ink.center().x(), 5) << "box " << i;
    }
}

TEST_F(CupsPrintTest, PrinterPaperIsTheQueuesDefault) {
    const QString document = printWithPaper(U"");
    ASSERT_FALSE(document.isEmpty());
    const QSizeF page = pageSizePoints(document); // A4, the queue's default
    EXPECT_NEAR(595, page.width(), 1.0);
    EXPECT_NEAR(842, page.height(), 1.0);
}

} // namespace
} // namespace varnel
