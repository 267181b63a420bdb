// `varnel32 print` through real CUPS queues: a private cupsd of the test's own (configuration, spool, socket and
// programs in a temporary folder; the machine's CUPS is never touched). A cups-pdf queue whose PPD knows the
// Japanese postcard shows the job's page in the spooled document and, where cups-pdf put one, in its PDF;
// queues on real printer drivers (Gutenprint, Epson's ESC/P-R) end in a backend of the test's own that only
// writes down the options each job asked the driver for. The desktop's print target is driven in this process.
#include "app/print_targets.h"
#include "app/printer_sink.h"
#include "print/print_engine.h"
#include "settings/settings.h"
#include "settings/settings_file.h"
#include "support/scripted_host.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <map>

#include <cups/cups.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace varnel {
namespace {

const QString kCupsd = QStringLiteral("/usr/sbin/cupsd");
const QString kCupsPdfBackend = QStringLiteral("/usr/lib/cups/backend/cups-pdf");
const QString kCupsPdfPpd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd");
const QString kQueue = QStringLiteral("varnelpdf");
const QString kCupsPrograms = QStringLiteral("/usr/lib/cups");
const QString kGutenprint = QStringLiteral("/usr/lib/cups/driver/gutenprint.5.3");
const QString kEscpr = QStringLiteral("/usr/lib/cups/driver/escpr");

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

const char* const kNoCupsPdf = "cups-pdf is missing (./test installs printer-driver-cups-pdf); printing through "
                               "its queue is not tested";

struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

class CupsPrintTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!QFileInfo(kCupsd).isExecutable())
            GTEST_SKIP() << "cupsd is missing (./test installs cups-daemon and cups-client); printing through a "
                            "CUPS queue is not tested";
        // A private cupsd starts its backends as the user it runs as, and cups-pdf runs only as root.
        if (geteuid() != 0)
            GTEST_SKIP() << "not root: a private cupsd cannot run its backends; printing through a CUPS queue is not "
                            "tested";
        ASSERT_TRUE(m_dir.isValid());
        const QString root = m_dir.path();
        for (const char* sub : {"spool/tmp", "cache", "state", "log", "run", "bin/backend", "jobs"})
            ASSERT_TRUE(QDir(root).mkpath(QString::fromLatin1(sub)));
        // The system's filters and drivers, and backends of our own choosing.
        for (const char* part : {"filter", "daemon", "driver", "cgi-bin", "notifier", "monitor"})
            ASSERT_TRUE(QFile::link(kCupsPrograms + '/' + part, root + "/bin/" + part));
        if (QFileInfo(kCupsPdfBackend).exists()) {
            ASSERT_TRUE(QFile::link(kCupsPdfBackend, root + "/bin/backend/cups-pdf"));
        }
        // Run as root (mode 0700) so that it may write into the test's own folder.
        const QString recorder = root + "/bin/backend/record";
        ASSERT_TRUE(WriteText(recorder, QStringLiteral("#!/bin/sh\n"
                                                       "[ $# -eq 0 ] && exit 0\n"
                                                       "printf '%s\\n' \"$5\" > '%1/jobs/'\"$1\"\n"
                                                       "exec cat > /dev/null\n")
                                            .arg(root)));
        ASSERT_TRUE(
            QFile::setPermissions(recorder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        m_socket = root + QStringLiteral("/run/cups.sock");
        ASSERT_TRUE(WriteText(root + QStringLiteral("/cupsd.conf"),
                              QStringLiteral("Listen %1\nLogLevel info\nWebInterface No\nBrowsing No\n"
                                             "DefaultAuthType None\nPreserveJobFiles Yes\nPreserveJobHistory Yes\n"
                                             "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n")
                                  .arg(m_socket)));
        ASSERT_TRUE(WriteText(root + QStringLiteral("/cups-files.conf"),
                              QStringLiteral("ServerRoot %1\nServerBin %1/bin\nRequestRoot %1/spool\n"
                                             "TempDir %1/spool/tmp\nCacheDir %1/cache\nStateDir %1/state\n"
                                             "AccessLog %1/log/access_log\nErrorLog %1/log/error_log\n"
                                             "PageLog %1/log/page_log\nPrintcap %1/run/printcap\nSystemGroup root\n")
                                  .arg(root)));

        m_cupsd.setProgram(kCupsd);
        m_cupsd.setArguments({"-f", "-c", root + "/cupsd.conf", "-s", root + "/cups-files.conf"});
        m_cupsd.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_cupsd.start();
        ASSERT_TRUE(m_cupsd.waitForStarted(10000));
        for (int i = 0; i < 100 && !QFileInfo::exists(m_socket); ++i)
            QThread::msleep(50);
        ASSERT_TRUE(QFileInfo::exists(m_socket)) << ReadText(root + "/log/error_log").toStdString();
    }

    static bool HaveCupsPdf() { return QFileInfo(kCupsPdfBackend).exists() && QFileInfo(kCupsPdfPpd).isReadable(); }

    // The cups-pdf queue with the postcard added, made the default; `backend` "record" ends it in the recorder.
    bool addCupsPdfQueue(const QString& pageSize, const QString& backend = QStringLiteral("cups-pdf")) {
        if (backend == QStringLiteral("cups-pdf")) {
            // Every private cupsd numbers its jobs from 1, and cups-pdf names its files after the job: two of
            // these tests at once (ctest -j, another build folder) would take each other's PDF.
            m_lock = ::open("/tmp/varnel-cups-pdf-test.lock", O_RDWR | O_CREAT, 0666);
            EXPECT_GE(m_lock, 0);
            EXPECT_EQ(0, ::flock(m_lock, LOCK_EX));
            m_started = QDateTime::currentDateTime().addSecs(-1);
        }
        const QString ppd = m_dir.filePath(QStringLiteral("postcard.ppd"));
        EXPECT_TRUE(WriteText(ppd, PpdWithPostcard(ReadText(kCupsPdfPpd))));
        return addQueue(kQueue, backend + ":/", {"-P", ppd, "-o", "PageSize=" + pageSize});
    }

    // A queue named `queue` on `device` with the lpadmin arguments that give its driver, made the default.
    bool addQueue(const QString& queue, const QString& device, const QStringList& driver) {
        const ToolRun added = tool("lpadmin", QStringList{"-p", queue, "-E", "-v", device} + driver);
        EXPECT_EQ(0, added.exitCode) << added.err.toStdString();
        const ToolRun made = tool("lpadmin", {"-d", queue});
        EXPECT_EQ(0, made.exitCode) << made.err.toStdString();
        return added.exitCode == 0 && made.exitCode == 0;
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

    // Prints records from..to with the paper setting, one job each, and waits until the default queue has
    // finished them all.
    ToolRun printWithPaper(const std::u32string& youshi, int from = 1, int to = 1) {
        Settings s;
        SetDefaultSettings(s, 1320, 2412);
        s.PostNoKeta = U"7";
        s.Youshi = youshi;
        const QString settings = m_dir.filePath(QStringLiteral("varnel32.ini"));
        EXPECT_EQ(kSettingsOk, SaveSettings(s, settings.toStdString()));
        const ToolRun printed =
            tool(QStringLiteral(VARNEL32_PROGRAM),
                 {"print", "--settings", settings, "--kind", "joint", "--from", QString::number(from), "--to",
                  QString::number(to), QStringLiteral(VARNEL_FIXTURES "/print/joint_two_records.csv")});
        EXPECT_EQ(0, printed.exitCode) << printed.err.toStdString();
        // A range is one job, however many cards it holds.
        const int jobs = 1;
        (void)from;
        (void)to;
        auto completed = [&] {
            return tool("lpstat", {"-W", "completed", "-o"}).out.split('\n', Qt::SkipEmptyParts).size();
        };
        // The drivers render the page at their full resolution first.
        for (int i = 0; i < 600 && completed() < jobs; ++i)
            QThread::msleep(100);
        EXPECT_EQ(jobs, completed()) << ReadText(m_dir.filePath("log/error_log")).toStdString();
        findCupsPdfOutputs();
        return printed;
    }

    // The last document spooled, as the program handed it to CUPS.
    QString spooledDocument() const {
        const QStringList documents = QDir(m_dir.filePath("spool")).entryList({"d*"}, QDir::Files, QDir::Name);
        EXPECT_FALSE(documents.isEmpty());
        return documents.isEmpty() ? QString() : m_dir.filePath("spool/" + documents.last());
    }

    // What job `job` asked its driver for, as the recording backend got it: option name to value.
    std::map<QString, QString> jobOptions(int job) const {
        std::map<QString, QString> options;
        const QString line = ReadText(m_dir.filePath("jobs/" + QString::number(job))).trimmed();
        EXPECT_FALSE(line.isEmpty()) << "job " << job << " did not reach the backend\n"
                                     << ReadText(m_dir.filePath("log/error_log")).toStdString();
        for (const QString& option : line.split(' ', Qt::SkipEmptyParts)) {
            const qsizetype equals = option.indexOf('=');
            options[option.left(equals)] = equals < 0 ? QString() : option.mid(equals + 1);
        }
        return options;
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
    if (!HaveCupsPdf())
        GTEST_SKIP() << kNoCupsPdf;
    ASSERT_TRUE(addCupsPdfQueue(QStringLiteral("A4")));
    printWithPaper(U"H");
    const QString document = spooledDocument();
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
    if (!HaveCupsPdf())
        GTEST_SKIP() << kNoCupsPdf;
    // Letter, not the A4 that a job of its own would start at.
    ASSERT_TRUE(addCupsPdfQueue(QStringLiteral("Letter")));
    printWithPaper(U"");
    const QString document = spooledDocument();
    ASSERT_FALSE(document.isEmpty());
    const QSizeF page = pageSizePoints(document);
    EXPECT_NEAR(612, page.width(), 1.0);
    EXPECT_NEAR(792, page.height(), 1.0);
}

// A printer driver's queue, its paper setting and the size the job must ask its driver for.
struct DriverRow {
    const char* name;
    QString driver; // the driver program that must be there, empty for the cups-pdf PPD
    QString model;  // lpadmin -m
    QString queueDefault;
    std::u32string youshi;
    QString pageSize;
};

void PrintTo(const DriverRow& row, std::ostream* out) {
    *out << row.name;
}

class CupsDriverPaperTest : public CupsPrintTest, public ::testing::WithParamInterface<DriverRow> {};

TEST_P(CupsDriverPaperTest, TheJobAsksForThePaperOfTheSetting) {
    const DriverRow& row = GetParam();
    if (row.driver.isEmpty()) {
        if (!HaveCupsPdf())
            GTEST_SKIP() << kNoCupsPdf;
        ASSERT_TRUE(addCupsPdfQueue(row.queueDefault, QStringLiteral("record")));
    } else {
        if (!QFileInfo(row.driver).isExecutable())
            GTEST_SKIP() << row.driver.toStdString()
                         << " is missing (./test installs printer-driver-gutenprint and printer-driver-escpr); "
                            "the paper asked of that driver is not tested";
        ASSERT_TRUE(addQueue(QStringLiteral("varneldriver"), QStringLiteral("record:/"),
                             {"-m", row.model, "-o", "PageSize=" + row.queueDefault}));
    }
    printWithPaper(row.youshi);
    const std::map<QString, QString> options = jobOptions(1);
    ASSERT_TRUE(options.count("PageSize")) << row.name;
    EXPECT_EQ(row.pageSize.toStdString(), options.at("PageSize").toStdString()) << row.name;
    EXPECT_EQ(row.pageSize.toStdString(), options.at("media").toStdString()) << row.name;
}

const QString kCanon = QStringLiteral("gutenprint.5.3://bjc-PIXMA-TS8030/expert");
const QString kEpsonGutenprint = QStringLiteral("gutenprint.5.3://escp2-ep801a/expert");
const QString kEpsonEscpr =
    QStringLiteral("escpr:0/cups/model/epson-inkjet-printer-escpr/Epson-EP-708A_Series-epson-escpr-en.ppd");

// Gutenprint's "Postcard" is 283 x 416 pt; its card is "w283h420". ESC/P-R's "Postcard" is the card.
INSTANTIATE_TEST_SUITE_P(
    Queues, CupsDriverPaperTest,
    ::testing::Values(DriverRow{"GutenprintCanonPostcard", kGutenprint, kCanon, "Letter", U"H", "w283h420"},
                      DriverRow{"GutenprintCanonDefaultLetter", kGutenprint, kCanon, "Letter", U"", "Letter"},
                      DriverRow{"GutenprintCanonDefaultCard", kGutenprint, kCanon, "w283h420", U"", "w283h420"},
                      DriverRow{"GutenprintEpsonPostcard", kGutenprint, kEpsonGutenprint, "A4", U"H", "w283h420"},
                      DriverRow{"EscprEpsonPostcard", kEscpr, kEpsonEscpr, "A4", U"H", "Postcard"},
                      DriverRow{"CupsPdfPostcard", {}, {}, "A4", U"H", "Postcard"}),
    [](const ::testing::TestParamInfo<DriverRow>& info) { return std::string(info.param.name); });

// The command line's range is one job of a page per card: one document in the queue, not one per card.
TEST_F(CupsPrintTest, TheCommandLinesRangeIsOneJob) {
    if (!HaveCupsPdf())
        GTEST_SKIP() << kNoCupsPdf;
    ASSERT_TRUE(addCupsPdfQueue(QStringLiteral("A4")));
    printWithPaper(U"H", 1, 2);
    // A second job, had there been one, would be queued by now.
    QThread::msleep(300);
    EXPECT_EQ(1, tool("lpstat", {"-W", "all", "-o"}).out.split('\n', Qt::SkipEmptyParts).size());
    const QString document = spooledDocument();
    ASSERT_FALSE(document.isEmpty());
    EXPECT_TRUE(tool(QStringLiteral("pdfinfo"), {document}).out.contains(QRegularExpression("Pages:\\s+2\\n")));
}

TEST_F(CupsPrintTest, APrinterWithoutTheCardSaysSoWithTheFirstCardOnly) {
    if (!HaveCupsPdf())
        GTEST_SKIP() << kNoCupsPdf;
    // The generic cups-pdf PPD as it is: no size near 100 x 148 mm.
    ASSERT_TRUE(addQueue(kQueue, QStringLiteral("record:/"), {"-P", kCupsPdfPpd, "-o", "PageSize=A4"}));
    const ToolRun printed = printWithPaper(U"H", 1, 2);
    EXPECT_EQ(1, printed.err.count(QStringLiteral("100 × 148 mm のはがきの用紙がありません")))
        << printed.err.toStdString();
    EXPECT_TRUE(printed.err.contains(kQueue)) << printed.err.toStdString();
    // The card's size is still what the job asks for, as a size of its own.
    std::map<QString, QString> options = jobOptions(1);
    EXPECT_TRUE(options["PageSize"].startsWith(QStringLiteral("Custom.28"))) << options["PageSize"].toStdString();
    const QSizeF page = pageSizePoints(spooledDocument());
    EXPECT_NEAR(283.5, page.width(), 1.0);
    EXPECT_NEAR(419.5, page.height(), 1.0);
}

TEST_F(CupsPrintTest, TheDesktopSaysOnceARunThatThePrinterHasNoCard) {
    if (!HaveCupsPdf())
        GTEST_SKIP() << kNoCupsPdf;
    ASSERT_TRUE(addQueue(kQueue, QStringLiteral("record:/"), {"-P", kCupsPdfPpd, "-o", "PageSize=A4"}));
    static int argc = 1;
    static char name[] = "cups_print_tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = QCoreApplication::instance() ? nullptr : new QGuiApplication(argc, argv);
    (void)app;
    // This process's own CUPS calls, Qt's included, go to the private cupsd until the test ends.
    const QByteArray socket = QFile::encodeName(m_socket);
    cupsSetServer(socket.constData());
    struct ServerBack {
        ~ServerBack() { cupsSetServer(nullptr); }
    } serverBack;
    // Never a card onto the machine's own printer.
    ASSERT_EQ(kQueue.toStdString(), QPrinterInfo::defaultPrinter().printerName().toStdString());

    varnel::testing::ScriptedHost host([](const std::string& what) { ADD_FAILURE() << what; });
    host.expectMessage(NoHagakiPaperNotice(kQueue));
    Settings settings;
    settings.Youshi = U"H";
    DesktopPrintTarget target(host, m_dir.filePath(QStringLiteral("pdfs")), false, &settings);
    TextPlacement placement;
    placement.fontName = U"ＭＳ 明朝";
    placement.fontSize = 18;
    placement.text = U"東";
    for (int card = 1; card <= 2; ++card) {
        std::unique_ptr<PageSink> job = target.openDocument();
        ASSERT_TRUE(job) << "card " << card;
        EXPECT_TRUE(job->drawPage({placement})) << "card " << card;
        EXPECT_TRUE(job->endDocument()) << ToUtf8(job->errorText());
        EXPECT_EQ(1u, host.messages.size()) << "card " << card;
    }
    EXPECT_TRUE(host.unanswered().empty());
    EXPECT_FALSE(QDir(m_dir.filePath(QStringLiteral("pdfs"))).exists()); // both went to the printer
}

} // namespace
} // namespace varnel
