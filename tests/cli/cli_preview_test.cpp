// `varnel32 preview`: the cell dump of one record and the PNG beside it.
#include "cli/cli.h"

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace varnel {
namespace {

namespace fs = std::filesystem;

// Calls `RunCommandLine` inside the test process and looks at what `preview` prints and draws.
// `RunCli` turns a list of words into `argv` and catches both output streams; `LineOf` then picks
// one cell's line out of the dump, or an empty string when the cell isn't there. The fixture gives
// each test a folder of its own and the name of a settings file that doesn't exist, so most runs
// use the defaults.
struct CliRun {
    int status = 0;
    std::string out;
    std::string err;
};

// Takes the words without the program's name and puts it in front. `args` is a copy, because
// `argv` points into its strings; nothing may be added to it once the pointers are taken.
CliRun RunCli(std::vector<std::string> args) {
    args.insert(args.begin(), "varnel32");
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    std::ostringstream out, err;
    // `rdbuf` hands back the buffer it replaces. Both are put back before the function returns, as
    // `std::cout` and `std::cerr` would otherwise write into string streams that no longer exist.
    // gtest's own messages go to `std::cout` too.
    std::streambuf* oldOut = std::cout.rdbuf(out.rdbuf());
    std::streambuf* oldErr = std::cerr.rdbuf(err.rdbuf());
    CliRun run;
    run.status = RunCommandLine(int(argv.size()), argv.data());
    std::cout.rdbuf(oldOut);
    std::cerr.rdbuf(oldErr);
    run.out = out.str();
    run.err = err.str();
    return run;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The tab after the name makes the whole name match, and `rfind` from position 0 looks at the
// start of the line only. The tests take an empty result to mean that the cell is not in the dump.
std::string LineOf(const std::string& text, const std::string& cell) {
    for (const std::string& line : Lines(text))
        if (line.rfind(cell + "\t", 0) == 0)
            return line;
    return "";
}

class CliPreviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name keeps tests that run side by side out of each other's folder. What an
        // interrupted run left under the same name is removed first.
        dir = fs::temp_directory_path() /
              ("cli_preview_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Only a name: no test creates this file, and one checks that the program doesn't either.
        missingSettings = (dir / "none.ini").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    const std::string list = std::string(VARNEL_FIXTURES) + "/preview/two_joint_cards.csv";
    const std::string senderSettings = std::string(VARNEL_FIXTURES) + "/preview/sender_with_line_break.ini";
    fs::path dir;
    std::string missingSettings;
};

TEST_F(CliPreviewTest, PrintsEveryFilledCellOfTheRecord) {
    CliRun run = RunCli({"preview", "--kind", "個人連名", "--settings", missingSettings, list});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(LineOf(run.out, "txtPostNo(0)"), "txtPostNo(0)\t1416\t456\t252\t372\tＭＳ ゴシック\t12\t0\t1");
    EXPECT_EQ(LineOf(run.out, "txtPostNo(4)"), "txtPostNo(4)\t2808\t456\t252\t372\tＭＳ ゴシック\t12\t0\t0");
    // Without a settings file the seven boxes of today's cards are filled.
    EXPECT_EQ(LineOf(run.out, "txtPostNo(6)"), "txtPostNo(6)\t3432\t456\t252\t372\tＭＳ ゴシック\t12\t0\t5");
    EXPECT_EQ(LineOf(run.out, "txtAddr1(0)"), "txtAddr1(0)\t3216\t1056\t450\t450\tＭＳ 明朝\t14\t1\t東");
    EXPECT_EQ(LineOf(run.out, "txtAddr2(4)"), "txtAddr2(4)\t2880\t2124\t450\t414\tＭＳ 明朝\t14\t1\t｜");
    EXPECT_EQ(LineOf(run.out, "txtAddr3(0)"), "txtAddr3(0)\t2568\t1056\t450\t450\tＭＳ 明朝\t14\t1\t見");
    // The places of a name are 760 apart. The fourth is at 3504, the honorific follows at 4264,
    // and the joint name starts at 2744, level with the third place, where the given name begins.
    EXPECT_EQ(LineOf(run.out, "txtName(3)"), "txtName(3)\t1800\t3504\t630\t594\tＭＳ 明朝\t22\t1\t郎");
    EXPECT_EQ(LineOf(run.out, "txtRenmei(0)"), "txtRenmei(0)\t1416\t2744\t630\t594\tＭＳ 明朝\t22\t1\t花");
    EXPECT_EQ(LineOf(run.out, "txtNameKeisyou(0)"), "txtNameKeisyou(0)\t1800\t4264\t630\t594\tＭＳ 明朝\t22\t1\t様");
    EXPECT_EQ(LineOf(run.out, "txtRenmeiKeisyou(0)"),
              "txtRenmeiKeisyou(0)\t1416\t4264\t630\t594\tＭＳ 明朝\t22\t1\t様");
    EXPECT_EQ(LineOf(run.out, "txtSasiPostNo"), "");
    const std::vector<std::string> lines = Lines(run.out);
    EXPECT_EQ(lines.front().rfind("txtPostNo(0)\t", 0), 0u);
    // Nine values, eight tabs. A tab or line break let through from a text would change this
    // count.
    for (const std::string& line : lines)
        EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 8) << line;
}

TEST_F(CliPreviewTest, RecordOptionChoosesTheCard) {
    CliRun run = RunCli({"preview", "--kind", "joint", "--settings", missingSettings, "--record", "2", list});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(LineOf(run.out, "txtName(0)"), "txtName(0)\t1800\t1224\t630\t594\tＭＳ 明朝\t22\t1\t佐");
    // Record 2 has no joint name, and then the joint honorific must be missing too, not stand
    // alone.
    EXPECT_EQ(LineOf(run.out, "txtRenmei(0)"), "");
    EXPECT_EQ(LineOf(run.out, "txtRenmeiKeisyou(0)"), "");
}

TEST_F(CliPreviewTest, JointOptionStandsInForTheRecordsJointName) {
    // The two full-width spaces stand for the places of the surname, so 二 comes at 2744, where the
    // first card's own joint name starts.
    CliRun run = RunCli(
        {"preview", "--kind", "joint", "--settings", missingSettings, "--record", "2", "--joint", "　　二郎", list});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(LineOf(run.out, "txtRenmei(0)"), "txtRenmei(0)\t1416\t2744\t630\t594\tＭＳ 明朝\t22\t1\t二");
}

TEST_F(CliPreviewTest, SenderLinesKeepOneOutputLineEach) {
    CliRun run = RunCli({"preview", "--kind", "joint", "--settings", senderSettings, list});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(LineOf(run.out, "txtSasiPostNo"),
              "txtSasiPostNo\t192\t2088\t1236\t324\tＭＳ ゴシック\t10.8\t0\t〒987-6543");
    // The line break inside the sender's address is written as the four characters `\r\n`, so the
    // cell still takes one line of the dump.
    EXPECT_EQ(LineOf(run.out, "txtSasiAddr(0)"),
              "txtSasiAddr(0)\t1080\t2352\t300\t3204\tＭＳ 明朝\t10.2\t1\t東京都\\r\\n千代田区");
    EXPECT_EQ(LineOf(run.out, "txtSasiAddr(1)"),
              "txtSasiAddr(1)\t864\t2352\t300\t3252\tＭＳ 明朝\t10.2\t1\t丸の内一｜二");
    EXPECT_EQ(LineOf(run.out, "txtSasiAddr(2)"), "");
    EXPECT_EQ(LineOf(run.out, "txtSasiName(0)"), "txtSasiName(0)\t432\t2496\t300\t2604\tＭＳ 明朝\t12\t1\t山田太郎");
}

TEST_F(CliPreviewTest, RecordOutsideTheListIsRefused) {
    // Records count from 1 and the list has two, so 0 and 3 are the nearest numbers on either side
    // that must fail.
    for (const char* record : {"0", "3", "-1"}) {
        CliRun run = RunCli({"preview", "--kind", "joint", "--settings", missingSettings, "--record", record, list});
        EXPECT_EQ(run.status, 1) << record;
        // The number is refused before any cell is printed.
        EXPECT_EQ(run.out, "") << record;
        EXPECT_NE(run.err.find("レコード番号が範囲外です"), std::string::npos) << run.err;
    }
    EXPECT_FALSE(fs::exists(missingSettings));
}

TEST_F(CliPreviewTest, PngShowsTheCard) {
    const fs::path png = dir / "card.png";
    CliRun run = RunCli({"preview", "--kind", "joint", "--settings", missingSettings, "--png", png.string(), list});
    ASSERT_EQ(run.status, 0) << run.err;
    // The dump is printed with `--png` as well; the image doesn't replace it.
    EXPECT_NE(LineOf(run.out, "txtName(0)"), "");
    QImage image(QString::fromStdString(png.string()));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(272, 386));
    // One pixel of pure red shows that the card was drawn, which the size alone would not.
    EXPECT_EQ(image.pixel(90, 50), qRgb(255, 0, 0));
}

TEST_F(CliPreviewTest, PngThatCannotBeWrittenFailsAndLeavesNothing) {
    const fs::path png = dir / "no_such_folder" / "card.png";
    CliRun run = RunCli({"preview", "--kind", "joint", "--settings", missingSettings, "--png", png.string(), list});
    EXPECT_EQ(run.status, 1);
    // A run that can't write its image prints no cells either, so output never comes with a
    // failing status. The folder that is missing isn't created.
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("PNG ファイルを書き込めません"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(png));
    EXPECT_FALSE(fs::exists(dir / "no_such_folder"));
}

TEST_F(CliPreviewTest, PngNeverReplacesTheListOrTheSettings) {
    // The test works on copies, since a run that did write to its target would destroy the
    // fixtures.
    const fs::path copy = dir / "list.csv";
    fs::copy_file(list, copy);
    const fs::path settings = dir / "own.ini";
    fs::copy_file(senderSettings, settings);
    const auto before = fs::file_size(copy);
    const auto settingsBefore = fs::file_size(settings);
    // Both files are in use in both runs, one as the list and one through `--settings`, and each
    // is the target once. The answer is 2, a usage error, and not the 1 of a failed write.
    for (const fs::path& target : {copy, settings}) {
        CliRun run = RunCli(
            {"preview", "--kind", "joint", "--settings", settings.string(), "--png", target.string(), copy.string()});
        EXPECT_EQ(run.status, 2) << target;
        EXPECT_NE(run.err.find("--png の出力先に住所ファイルや設定ファイルは指定できません"), std::string::npos)
            << run.err;
    }
    EXPECT_EQ(fs::file_size(copy), before);
    EXPECT_EQ(fs::file_size(settings), settingsBefore);
}

TEST_F(CliPreviewTest, PrintOnlyOptionsAreUsageErrors) {
    // `--from` belongs to other commands, and an empty name for `--png` counts as a wrong command
    // line, not as a file that can't be written.
    EXPECT_EQ(RunCli({"preview", "--from", "1", list}).status, 2);
    EXPECT_EQ(RunCli({"preview", "--png", "", list}).status, 2);
}

} // namespace
} // namespace varnel
