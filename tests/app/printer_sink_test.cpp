// The printer sink where no printer is set up: each call fails with the program's message and no job.
// On a machine with a default printer these tests step aside rather than print a card.
#include "app/printer_sink.h"

#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace varnel {
namespace {

class PrinterSinkTest : public testing::Test {
protected:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "print_printer_tests";
        static char* argv[] = {name, nullptr};
        static QGuiApplication* app = QCoreApplication::instance() ? nullptr : new QGuiApplication(argc, argv);
        (void)app;
        if (PrinterSink::DefaultPrinterAvailable())
            GTEST_SKIP() << "a default printer is set up; not printing a test card on it";
    }
};

TEST_F(PrinterSinkTest, WithoutAPrinterDrawingFailsWithAMessage) {
    PrinterSink sink;
    TextPlacement p;
    p.fontName = U"ＭＳ 明朝";
    p.fontSize = 18;
    p.text = U"東";
    EXPECT_FALSE(sink.drawPage({p}));
    EXPECT_EQ(U"プリンタが設定されていません。", sink.errorText());
    EXPECT_FALSE(sink.drawPage({p}));
    EXPECT_FALSE(sink.endDocument());
}

TEST_F(PrinterSinkTest, EndingAJobWithoutPagesStartsNothing) {
    PrinterSink sink;
    EXPECT_TRUE(sink.endDocument());
    EXPECT_TRUE(sink.errorText().empty());
}

TEST_F(PrinterSinkTest, PrintCommandWithoutAPrinterSaysSoAndFails) {
    QTemporaryDir dir;
    QProcess program;
    program.start(QStringLiteral(VARNEL32_PROGRAM),
                  {"print", "--settings", dir.filePath("varnel32.ini"), "--kind", "joint",
                   QStringLiteral(VARNEL_FIXTURES "/print/joint_two_records.csv")});
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(1, program.exitCode());
    EXPECT_TRUE(
        QString::fromUtf8(program.readAllStandardError()).contains(QStringLiteral("プリンタが設定されていません")));
}

} // namespace
} // namespace varnel
