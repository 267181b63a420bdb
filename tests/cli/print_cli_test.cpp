// `varnel32 layout` and `varnel32 print` run as a user runs them: output lines, exit codes, the PDF, and a
// settings file that is read but never written.
#include "data/send_record.h"
#include "settings/settings.h"
#include "settings/settings_file.h"
#include "support/pdf_pages.h"
#include "text/codec.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>

namespace {

// Starts the built program through the shell and checks its output, its exit status and the files
// it leaves or must not touch. `CliTest::run` puts the command line together, always with a
// settings file in the test's temporary folder, and collects standard output through a pipe and
// standard error through a file. The `layout` tests compare placements as text; the `print` tests
// count the pages of the PDF and read its text with `pdftotext`. Several tests end by checking
// that the list, the settings file or the folder beside them is as it was before.
const std::string kProgram = VARNEL32_PROGRAM;
const std::string kFixture = std::string(VARNEL_FIXTURES) + "/print/joint_two_records.csv";

// Makes one shell word of any argument. Inside single quotes only the quote itself is special, so
// it closes the quotes, adds an escaped quote and opens them again: `it's` becomes `'it'\''s'`.
std::string Quote(const std::string& arg) {
    std::string out = "'";
    for (char c : arg) {
        if (c == '\'')
            out.append("'\\''");
        else
            out.push_back(c);
    }
    out.push_back('\'');
    return out;
}

// `status` is the program's exit code, or -1 when the shell couldn't be started or didn't end
// normally.
struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

class CliTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // Runs the program with `args`, the command first; the settings file is the one in the temporary
    // folder, missing unless a test writes it.
    RunResult run(std::vector<std::string> args) {
        // `--settings` goes straight after the command, before the test's own arguments, so a test
        // may give a second one that comes later. Without arguments there is no command to put it
        // after.
        if (!args.empty())
            args.insert(args.begin() + 1, {"--settings", settings()});
        // A program that waits for good (on a named pipe, say) fails the test instead of hanging it.
        std::string command = "timeout 60 " + Quote(kProgram);
        for (const std::string& a : args) {
            command.push_back(' ');
            command.append(Quote(a));
        }
        // `popen` gives standard output only, so standard error goes to a file. `2>` empties that
        // file at every run, so `r.err` never holds text of an earlier one.
        const std::string errPath = path("stderr.txt");
        command.append(" 2>").append(Quote(errPath));
        RunResult r;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe)
            return r;
        char buf[4096];
        size_t n;
        // Reads to the end before `pclose`; a program with much to say would otherwise be cut off
        // while still writing.
        while ((n = fread(buf, 1, sizeof buf, pipe)) > 0)
            r.out.append(buf, n);
        // `pclose` returns a wait status, from which the exit code has to be taken. `timeout`
        // passes on the program's own code and gives 124 when the time runs out, which no test
        // expects.
        const int raw = pclose(pipe);
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        QFile err(QString::fromStdString(errPath));
        if (err.open(QIODevice::ReadOnly))
            r.err = err.readAll().toStdString();
        return r;
    }
    std::string path(const std::string& name) const {
        return m_dir.filePath(QString::fromStdString(name)).toStdString();
    }
    // Gives the name only. The file exists just in the tests that write it, and several tests
    // check at the end that the program hasn't made one.
    std::string settings() const { return path("varnel32.ini"); }

    QTemporaryDir m_dir;
};

using varnel::testing::PageObjects;

// A file that can't be opened gives the same empty array as an empty file.
QByteArray ReadAll(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(CliTest, LayoutPrintsThePlacementsOfOneRecord) {
    // The output is compared whole, so the order of the placements and every digit count. The name
    // stands at 17, 35, 53 and 71 with 様 at 89, a pitch of 18. The joint name has the two
    // given-name places, 53 up to 89; its three characters share these 36 and come 12 apart, at
    // 53, 65 and 77.
    const RunResult r = run({"layout", "--kind", "個人連名", kFixture, "--record", "2"});
    EXPECT_EQ(0, r.status) << r.err;
    EXPECT_EQ("ＭＳ ゴシック\t16\t1\t0\t45.738888\t1.1777778\t0\n"
              "ＭＳ ゴシック\t16\t1\t0\t52.738888\t1.1777778\t6\n"
              "ＭＳ ゴシック\t16\t1\t0\t59.738888\t1.1777778\t0\n"
              "ＭＳ ゴシック\t16\t1\t0\t67.33889\t1.1777778\t0\n"
              "ＭＳ ゴシック\t16\t1\t0\t74.138885\t1.1777778\t0\n"
              "ＭＳ ゴシック\t16\t1\t0\t80.93889\t1.1777778\t4\n"
              "ＭＳ ゴシック\t16\t1\t0\t87.73889\t1.1777778\t2\n"
              "ＭＳ 明朝\t18\t1\t0\t80\t14\t北\n"
              "ＭＳ 明朝\t18\t1\t0\t80\t20\t海\n"
              "ＭＳ 明朝\t18\t1\t0\t80\t26\t道\n"
              "ＭＳ 明朝\t18\t1\t0\t80\t32\t札\n"
              "ＭＳ 明朝\t18\t1\t0\t80\t38\t幌\n"
              "ＭＳ 明朝\t18\t1\t0\t80\t44\t市\n"
              "ＭＳ 明朝\t18\t1\t0\t80\t50\t中\n"
              "ＭＳ 明朝\t18\t1\t0\t80\t56\t央\n"
              "ＭＳ 明朝\t18\t1\t0\t80\t62\t区\n"
              "ＭＳ 明朝\t18\t1\t0\t80\t68\t大\n"
              "ＭＳ 明朝\t18\t1\t0\t80\t74\t通\n"
              "ＭＳ 明朝\t18\t1\t0\t80\t80\t西\n"
              "ＭＳ 明朝\t18\t1\t0\t72\t14\t三\n"
              "ＭＳ 明朝\t18\t1\t0\t72\t20\t丁\n"
              "ＭＳ 明朝\t18\t1\t0\t72\t26\t目\n"
              "ＭＳ 明朝\t18\t1\t0\t64\t14\tビ\n"
              "ＭＳ 明朝\t18\t1\t0\t64\t20\tル\n"
              "ＭＳ 明朝\t18\t1\t0\t64\t26\t５\n"
              "ＭＳ 明朝\t18\t1\t0\t64\t32\t階\n"
              "ＭＳ 明朝\t28\t1\t0\t45\t17\t鈴\n"
              "ＭＳ 明朝\t28\t1\t0\t45\t35\t木\n"
              "ＭＳ 明朝\t28\t1\t0\t45\t53\t一\n"
              "ＭＳ 明朝\t28\t1\t0\t45\t71\t郎\n"
              "ＭＳ 明朝\t28\t1\t0\t45\t89\t様\n"
              "ＭＳ 明朝\t28\t1\t0\t35\t53\t奈\n"
              "ＭＳ 明朝\t28\t1\t0\t35\t65\t緒\n"
              "ＭＳ 明朝\t28\t1\t0\t35\t77\t美\n"
              "ＭＳ 明朝\t28\t1\t0\t35\t89\t様\n",
              r.out);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(settings()))) << "the settings file was written";
}

TEST_F(CliTest, LayoutUsesThePendingJointNameAndTheSettingsFile) {
    // Line 3 holds PostNoKeta first, line 6 the sender switch second.
    const std::string ini =
        "\"0.30\",\"\",\"\",\"0\",\"0\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
        "\"10\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"\"\r\n"
        "\"7\",\"15\",\"90\",\"90\",\"\",\"Gothic\",\"Mincho\",\"Mincho\",\"\",\"\",\"\",\"\"\r\n"
        "\"16\",\"18\",\"28\",\"0\",\"\",\"0\",\"0\",\"0\",\"0\",\"\",\"\",\"\"\r\n"
        "\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
        "\"N\",\"N\",\"8\",\"|\",\"|\",\"N\",\"123-4567\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\","
        "\"\"\r\n"
        "\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
        "\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n";
    {
        // The inner block closes the file, and so writes it out, before the program reads it.
        QFile file(QString::fromStdString(settings()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ini.data(), qint64(ini.size()));
    }
    // No `--record` is given, so the first card is laid out, with 一郎 in place of the joint name in
    // the list.
    const RunResult r = run({"layout", "--kind", "joint", "--joint", "　　一郎", kFixture});
    EXPECT_EQ(0, r.status) << r.err;
    // CardPosV 10, seven postcode boxes, no honorific (Keisyou 8): name pitch 22, the joint name 一郎 over
    // the two given-name positions.
    EXPECT_NE(std::string::npos, r.out.find("Gothic\t16\t1\t0\t45.738888\t11.177778\t1\n")) << r.out;
    // CardPosV moves everything down by 10: the boxes that stand at 1.1777778 by default are at
    // 11.177778 here. The name starts at 27 instead of 17, so its third and fourth places are 27 +
    // 2 × 22 = 71 and 93.
    EXPECT_NE(std::string::npos, r.out.find("Gothic\t16\t1\t0\t87.73889\t11.177778\t7\n")) << r.out;
    EXPECT_NE(std::string::npos, r.out.find("Mincho\t28\t1\t0\t35\t71\t一\nMincho\t28\t1\t0\t35\t93\t郎\n")) << r.out;
    EXPECT_EQ(std::string::npos, r.out.find("様"));
    EXPECT_EQ(QByteArray::fromStdString(ini), ReadAll(settings())) << "the settings file was changed";
}

// --joint takes several joint names as the joint-name window does: "／" between, each in a column of its own.
TEST_F(CliTest, TheJointNameOptionTakesSeveralJointNames) {
    std::string ini = "\"0.30\",\"\",\"\",\"0\",\"0\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
                      "\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"\"\r\n"
                      "\"7\",\"15\",\"90\",\"90\",\"\",\"Gothic\",\"Mincho\",\"Mincho\",\"\",\"\",\"\",\"\"\r\n"
                      "\"16\",\"18\",\"28\",\"0\",\"\",\"0\",\"0\",\"0\",\"0\",\"\",\"\",\"\"\r\n"
                      "\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
                      "\"N\",\"N\",\"0\",\"|\",\"|\",\"N\",\"123-4567\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\","
                      "\"\"\r\n"
                      "\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"Y\"\r\n"
                      "\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n";
    {
        QFile file(QString::fromStdString(settings()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ini.data(), qint64(ini.size()));
    }
    // Each joint name brings its own two leading full-width spaces, so both start at 53, the third
    // place of the name. The columns are 10 apart, 35 for the first and 25 for the second.
    const RunResult r = run({"layout", "--kind", "joint", "--joint", "　　花子/　　一郎", kFixture});
    EXPECT_EQ(0, r.status) << r.err;
    EXPECT_NE(std::string::npos, r.out.find("Mincho\t28\t1\t0\t35\t53\t花\n")) << r.out;
    EXPECT_NE(std::string::npos, r.out.find("Mincho\t28\t1\t0\t25\t53\t一\n")) << r.out;
    // The second joint name has an honorific of its own. Keisyou is 0 here; with the 8 of the test
    // before there would be none.
    EXPECT_NE(std::string::npos, r.out.find("Mincho\t28\t1\t0\t25\t89\t様\n")) << r.out;
}

TEST_F(CliTest, AnImportPassesOverTheHeaderLineWhenTheSettingsSaySo) {
    const std::string exported = std::string(VARNEL_FIXTURES) + "/app/spreadsheet_export_bom_header.csv";
    varnel::Settings s;
    varnel::SetDefaultSettings(s, 0, 0);
    s.InportCols = {U" 1", U" 5", U" 6", U" 7", U" 8", U" 9", U" 10", U" 11", U" 2"};
    // The same list and the same record number are run with the switch off and on, so only
    // `InportHeader` can make the difference.
    for (const char32_t* header : {U"", U"Y"}) {
        s.InportHeader = header;
        const std::string bytes = varnel::SettingsFileBytes(s);
        {
            QFile file(QString::fromStdString(settings()));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes.data(), qint64(bytes.size()));
        }
        const RunResult r = run({"layout", "--kind", "import", "--record", "1", exported});
        EXPECT_EQ(0, r.status) << r.err;
        // Record 1 is the header's own line unless it is passed over.
        const bool skipped = *header == U'Y';
        // With the header passed over, record 1 is an address and its 山 is printed. Otherwise the
        // heading row is laid out as if it were an address, and its 姓 appears.
        EXPECT_EQ(skipped, r.out.find("\t山\n") != std::string::npos) << r.out;
        EXPECT_EQ(skipped, r.out.find("\t姓\n") == std::string::npos) << r.out;
    }
}

TEST_F(CliTest, ExitCodes) {
    // One command line with the status and a piece of the message it must give. Status 2 means the
    // command line is wrong in itself, 1 that a proper request could not be carried out.
    struct Row {
        const char* name;
        std::vector<std::string> args;
        int status;
        const char* message; // part of standard error
    };
    const std::string missing = path("nothing-here.csv");
    // Every run reads the fixture as the joint layout it is written in.
    const std::vector<std::string> common = {"--kind", "joint"};
    // A whole number too large for any integer type is still a number: it is out of range, status
    // 1, and the message repeats it digit for digit. `1.5` and `two` are not whole numbers and
    // give 2. The space at the end of some messages makes sure that the number ends there and
    // isn't the beginning of a longer one.
    const std::vector<Row> rows = {
        {"layout without a file", {"layout"}, 2, "住所ファイルを指定してください"},
        {"unknown option", {"layout", "--colour", kFixture}, 2, "--colour"},
        {"record not a number", {"layout", "--record", "two", kFixture}, 2, "--record"},
        {"unknown kind", {"layout", "--kind", "family", kFixture}, 2, "--kind"},
        {"print from after to", {"print", "--from", "2", "--to", "1", kFixture}, 2, "--from"},
        {"record 3 of 2", {"layout", "--record", "3", kFixture}, 1, "範囲外"},
        {"record 0", {"layout", "--record", "0", kFixture}, 1, "範囲外"},
        {"record 5000", {"layout", "--record", "5000", kFixture}, 1, "範囲外です: 5000 "},
        {"record 1000001", {"layout", "--record", "1000001", kFixture}, 1, "範囲外です: 1000001 "},
        {"record -1000001", {"layout", "--record", "-1000001", kFixture}, 1, "範囲外です: -1000001 "},
        {"record of 25 digits",
         {"layout", "--record", "1234567890123456789012345", kFixture},
         1,
         "範囲外です: 1234567890123456789012345 "},
        {"record of 20 nines",
         {"preview", "--record", "99999999999999999999", kFixture},
         1,
         "範囲外です: 99999999999999999999 "},
        {"record not whole", {"layout", "--record", "1.5", kFixture}, 2, "--record"},
        {"print from 1000001", {"print", "--from", "1000001", "--pdf", path("x.pdf"), kFixture}, 1, "範囲外"},
        {"print to 99999999999999999999",
         {"print", "--to", "99999999999999999999", "--pdf", path("x.pdf"), kFixture},
         1,
         "範囲外です: 99999999999999999999 "},
        {"print to past the end", {"print", "--to", "5", "--pdf", path("x.pdf"), kFixture}, 1, "範囲外"},
        {"print from 0", {"print", "--from", "0", "--pdf", path("x.pdf"), kFixture}, 1, "範囲外"},
        {"address file missing", {"layout", missing}, 1, "ファイルを開けません"},
        {"pdf into a missing folder",
         {"print", "--pdf", path("no/such/folder/out.pdf"), kFixture},
         1,
         "PDFファイルを作成できませんでした"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> args = row.args;
        // The fixture is read in the joint layout it is written in.
        args.insert(args.begin() + 1, {"--kind", "joint"});
        const RunResult r = run(args);
        EXPECT_EQ(row.status, r.status) << r.err;
        EXPECT_NE(std::string::npos, r.err.find(row.message)) << r.err;
    }
    // Several rows name this file, and each of them asks for a range that is refused; none may
    // leave a PDF behind.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path("x.pdf"))));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(settings())));
}

// Named pipes as the list, the settings file or the PDF: refused at once, never waited on, never replaced.
TEST_F(CliTest, NamedPipesAreRefusedWithoutWaiting) {
    const std::string pipe = path("pipe.csv");
    // Nothing ever opens the other end of this pipe, so a plain open for reading would wait for
    // good. The `timeout` in `run()` would turn that into a failure.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    const RunResult list = run({"layout", pipe});
    EXPECT_EQ(1, list.status) << list.err;
    EXPECT_NE(std::string::npos, list.err.find("内容を確認してください。75")) << list.err;
    // This is the second `--settings` on the command line, after the one `run()` adds. The error
    // shows that the later one is used.
    const RunResult ini = run({"layout", "--settings", pipe, kFixture});
    EXPECT_EQ(1, ini.status) << ini.err;
    EXPECT_NE(std::string::npos, ini.err.find("Error Code = 75")) << ini.err;
    const RunResult pdf = run({"print", "--kind", "joint", "--pdf", pipe, kFixture});
    EXPECT_EQ(1, pdf.status) << pdf.err;
    EXPECT_NE(std::string::npos, pdf.err.find("PDFファイルを作成できませんでした")) << pdf.err;
    struct stat st {};
    // `lstat` looks at the name itself. It must still be a pipe: a PDF written elsewhere and
    // renamed over it would have made it an ordinary file.
    ASSERT_EQ(::lstat(pipe.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(CliTest, PrintWritesOnePdfWithAPagePerCard) {
    struct Row {
        const char* name;
        std::vector<std::string> range;
        int pages;
    };
    const std::vector<Row> rows = {
        {"every record", {}, 2},
        {"from 2", {"--from", "2"}, 1},
        {"to 1", {"--to", "1"}, 1},
        {"from 1 to 2 with guides", {"--from", "1", "--to", "2", "--guides"}, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string out = path("cards.pdf");
        // Removes the PDF of the row before, so that a run which writes nothing can't pass on an
        // old file.
        QFile::remove(QString::fromStdString(out));
        std::vector<std::string> args = {"print", "--kind", "個人連名", "--pdf", out};
        args.insert(args.end(), row.range.begin(), row.range.end());
        args.push_back(kFixture);
        const RunResult r = run(args);
        EXPECT_EQ(0, r.status) << r.err;
        const QByteArray pdf = ReadAll(out);
        EXPECT_TRUE(pdf.startsWith("%PDF-"));
        // One page for each card in the range; the guides are drawn on the cards' own pages and
        // add none.
        EXPECT_EQ(row.pages, PageObjects(pdf));
        // The key under which a PDF holds an embedded TrueType font, so the text doesn't depend on
        // the fonts of the machine that opens it.
        EXPECT_TRUE(pdf.contains("/FontFile2"));
    }
    EXPECT_FALSE(QFile::exists(QString::fromStdString(settings())));
}

// The text pdftotext finds on one page of a PDF.
std::string PdfPageText(const std::string& pdf, int page) {
    // The same number as first and last page limits `pdftotext` to that page, and the `-` at the
    // end sends the text to standard output. If the pipe can't be opened the result is empty, so a
    // test that looks for something missing should also look for something that must be there.
    const std::string n = std::to_string(page);
    FILE* pipe = popen(("pdftotext -q -f " + n + " -l " + n + " '" + pdf + "' -").c_str(), "r");
    std::string text;
    if (!pipe)
        return text;
    char buf[4096];
    size_t got;
    while ((got = fread(buf, 1, sizeof buf, pipe)) > 0)
        text.append(buf, got);
    pclose(pipe);
    return text;
}

TEST_F(CliTest, TheJointNameGoesOnTheFirstCardOfTheRangeOnly) {
    const std::string out = path("cards.pdf");
    // Without a range the first card is record 1. Its own 花 gives way to 梅, while the second card
    // keeps the 奈 of the list.
    const RunResult r = run({"print", "--kind", "joint", "--joint", "　　梅子", "--pdf", out, kFixture});
    ASSERT_EQ(0, r.status) << r.err;
    const std::string first = PdfPageText(out, 1);
    const std::string second = PdfPageText(out, 2);
    EXPECT_NE(first.find("梅"), std::string::npos) << first;
    EXPECT_EQ(first.find("花"), std::string::npos) << first;
    EXPECT_NE(second.find("奈"), std::string::npos) << second;
    EXPECT_EQ(second.find("梅"), std::string::npos) << second;
}

TEST_F(CliTest, PdfIsNeverWrittenOverTheAddressListOrTheSettings) {
    const std::string list = path("list.csv");
    // A copy, as a run that did write to its target would destroy the fixture.
    ASSERT_TRUE(QFile::copy(QString::fromStdString(kFixture), QString::fromStdString(list)));
    const QByteArray listBytes = ReadAll(list);
    {
        QFile ini(QString::fromStdString(settings()));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly)); // empty: the defaults
    }
    // Each target is also a file this very run reads, the list itself or the settings file from
    // `run()`. The answer is a usage error, 2, and not the 1 of a PDF that can't be written.
    for (const std::string& target : {list, settings()}) {
        SCOPED_TRACE(target);
        const RunResult r = run({"print", "--kind", "joint", "--pdf", target, list});
        EXPECT_EQ(2, r.status) << r.err;
        EXPECT_NE(std::string::npos, r.err.find("--pdf")) << r.err;
    }
    EXPECT_EQ(listBytes, ReadAll(list));
    EXPECT_EQ(QByteArray(), ReadAll(settings()));
}

TEST_F(CliTest, PrintPassesOverMourningRecordsAndNeverWritesBesideTheList) {
    using namespace varnel;
    Settings kept;
    SetDefaultSettings(kept, 0, 0);
    // Together with the marks file below this is what makes `print` leave a card out.
    kept.Sousin = U"Y";
    {
        QFile file(QString::fromStdString(settings()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(SettingsFileBytes(kept)));
    }
    // The list has a folder to itself because its contents are compared afterwards. The PDF, the
    // settings file and `stderr.txt` lie one level up, where they don't disturb the comparison.
    ASSERT_TRUE(QDir(QString::fromStdString(path(""))).mkdir(QStringLiteral("list")));
    const std::string list = path("list/年賀状.csv");
    ASSERT_TRUE(QFile::copy(QString(VARNEL_FIXTURES) + "/app/five_records.csv", QString::fromStdString(list)));
    // Record 3 is in mourning this season, whatever day the test runs on.
    SendRecords marks;
    // The key must hold the name and the postcode of record 3 as the list has them, or the mark
    // belongs to nobody and five pages are printed.
    marks.addMark(SendKey(U"鈴木一郎", U"345-6789"), SeasonText(SendSeason(Today())), kMarkMourning);
    {
        // The marks are found by name: the list's own name without its ending, then `-送受信.csv`, in
        // the same folder.
        QFile file(QString::fromStdString(path("list/年賀状-送受信.csv")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(SendRecordFileBytes(marks)));
    }
    // Names and contents of everything in the folder, hidden files too, in name order so that two
    // snapshots can be compared directly. A lock or backup file left beside the list shows up as
    // well as a changed one.
    const auto folder = [&] {
        std::vector<std::pair<QString, QByteArray>> files;
        const QDir dir(QString::fromStdString(path("list")));
        for (const QString& name : dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name))
            files.emplace_back(name, ReadAll(dir.filePath(name).toStdString()));
        return files;
    };
    const auto before = folder();
    const std::string out = path("cards.pdf");
    const RunResult passing = run({"print", "--pdf", out, list});
    EXPECT_EQ(0, passing.status) << passing.err;
    // Five records less the marked one. The cards after it move up a page, so page 3 holds record
    // 4.
    EXPECT_EQ(4, PageObjects(ReadAll(out)));
    EXPECT_NE(std::string::npos, passing.err.find("１件は喪中・送らないの印があるため印刷しません")) << passing.err;
    EXPECT_EQ(std::string::npos, PdfPageText(out, 3).find("鈴")) << "page 3 is record 4";

    // `--all` prints the marked card too, and as nothing is left out there is no message either.
    const RunResult all = run({"print", "--all", "--pdf", out, list});
    EXPECT_EQ(0, all.status) << all.err;
    EXPECT_EQ(5, PageObjects(ReadAll(out)));
    EXPECT_EQ("", all.err);
    EXPECT_EQ(before, folder()) << "the list's folder was changed";
}

TEST_F(CliTest, LayoutEscapesTabsAndLineBreaksOfSenderLines) {
    // Sender block on; the postcode holds a tab and the name a line break, as the sender boxes allow.
    const std::string ini =
        "\"0.30\",\"\",\"\",\"0\",\"0\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
        "\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"\"\r\n"
        "\"5\",\"15\",\"90\",\"90\",\"\",\"G\",\"M\",\"M\",\"\",\"\",\"\",\"\"\r\n"
        "\"16\",\"18\",\"28\",\"0\",\"\",\"0\",\"0\",\"0\",\"0\",\"\",\"\",\"\"\r\n"
        "\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
        "\"N\",\"Y\",\"0\",\"|\",\"|\",\"N\",\"1\t2\",\"\",\"\",\"\",\"A\r\nB\\\",\"\",\"\",\"\",\"\",\"\","
        "\"\"\r\n"
        "\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
        "\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n";
    {
        QFile file(QString::fromStdString(settings()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ini.data(), qint64(ini.size()));
    }
    const RunResult r = run({"layout", "--kind", "joint", kFixture});
    EXPECT_EQ(0, r.status) << r.err;
    // The postcode boxes are in the same font `G` but at size 16, so the first line with size 11
    // is where the sender block begins.
    const size_t sender = r.out.find("G\t11\t");
    ASSERT_NE(std::string::npos, sender) << r.out;
    // Compared up to the end of the output, so the sender block must come last. The name is placed
    // a character at a time, 6 apart, and the line break takes two places: `\r` at 56 and `\n` at
    // 62. The single backslash at the end of the name comes out doubled, so it can't be taken for
    // the start of an escape.
    EXPECT_EQ("G\t11\t1\t0\t10\t44\t〒1\\t2\n"
              "M\t14\t1\t0\t10\t50\tA\n"
              "M\t14\t1\t0\t10\t56\t\\r\n"
              "M\t14\t1\t0\t10\t62\t\\n\n"
              "M\t14\t1\t0\t10\t68\tB\n"
              "M\t14\t1\t0\t10\t74\t\\\\\n",
              r.out.substr(sender));
}

} // namespace
