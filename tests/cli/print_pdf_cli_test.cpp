// `varnel32 print --pdf` in process: a list the glyph layout handles is written without a Gui application; a
// list with a page it declines makes one, once, and still gives the whole document.
#include "cli/cli.h"

#include "support/pdf_pages.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace varnel {
namespace {

int g_applications = 0;

void CountApplication() {
    ++g_applications;
}

int RunCli(std::vector<std::string> args, std::string& err) {
    args.insert(args.begin(), "varnel32");
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    std::ostringstream errors;
    std::streambuf* oldErr = std::cerr.rdbuf(errors.rdbuf());
    const int status = RunCommandLine(int(argv.size()), argv.data());
    std::cerr.rdbuf(oldErr);
    err = errors.str();
    return status;
}

class PrintPdfCli : public ::testing::Test {
protected:
    void SetUp() override {
        // Runs in every QCoreApplication's constructor from now on.
        static const bool added = [] {
            qAddPreRoutine(CountApplication);
            return true;
        }();
        (void)added;
        g_applications = 0;
        ASSERT_TRUE(m_dir.isValid());
    }

    // A joint-name list of the cards named, and the PDF printed from it.
    QByteArray Print(const std::vector<std::string>& names) {
        const std::string list = m_dir.filePath("list.csv").toStdString();
        std::ofstream out(list, std::ios::binary);
        for (const std::string& name : names)
            out << '"' << name
                << "\",\"123-4567\",\"東京都千代田区千代田一丁目一番一号\",\"二丁目３－５\",\"\",\"　　花子\"\r\n";
        out.close();
        const std::string pdf = m_dir.filePath("cards.pdf").toStdString();
        std::string err;
        EXPECT_EQ(RunCli({"print", "--settings", m_dir.filePath("none.ini").toStdString(), "--kind", "joint", "--pdf",
                          pdf, list},
                         err),
                  kExitOk)
            << err;
        QFile file(QString::fromStdString(pdf));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    QTemporaryDir m_dir;
};

TEST_F(PrintPdfCli, AListTheGlyphLayoutHandlesMakesNoGuiApplication) {
    const QByteArray pdf = Print({"山田太郎", "佐々木花子", "林誠"});
    EXPECT_EQ(varnel::testing::PageObjects(pdf), 3);
    EXPECT_EQ(g_applications, 0);
}

TEST_F(PrintPdfCli, APageTheLayoutDeclinesMakesOneGuiApplicationForTheWholeList) {
    const QByteArray pdf = Print({"山田太郎", "𠮷野✈", "林誠"});
    EXPECT_EQ(varnel::testing::PageObjects(pdf), 3);
    EXPECT_EQ(g_applications, 1);
}

} // namespace
} // namespace varnel
