// The desktop program's options and the check for a display.
#include "app/desktop_options.h"

#include <gtest/gtest.h>

#include <map>

namespace varnel {
namespace {

// Feeds argument lists to ParseDesktopArgs and made-up environments to DisplayAvailable, and
// compares what comes back with expected values. The parser fills a DesktopOptions and an error
// text that the caller owns, and its return value tells whether the error text is the thing to
// read. No program is started and the real environment is not consulted, so the outcome does not
// depend on the machine having a display.
TEST(ParseDesktopArgsTest, TakesTheProgramsAndTheToolkitsOptions) {
    DesktopOptions o;
    std::string error;
    ASSERT_TRUE(ParseDesktopArgs({"--settings", "/tmp/a.ini", "-platform", "offscreen", "--pdf-dir", "out"}, o, error))
        << error;
    EXPECT_EQ(o.settingsPath, "/tmp/a.ini");
    EXPECT_EQ(o.pdfDir, "out");
    EXPECT_TRUE(o.platformGiven);
    EXPECT_FALSE(o.help);
}

TEST(ParseDesktopArgsTest, NothingGivenLeavesEverythingToTheDefaults) {
    DesktopOptions o;
    std::string error;
    ASSERT_TRUE(ParseDesktopArgs({}, o, error));
    EXPECT_FALSE(o.settingsPath);
    EXPECT_FALSE(o.pdfDir);
    EXPECT_FALSE(o.platformGiven);
}

TEST(ParseDesktopArgsTest, RefusesWhatItDoesNotKnow) {
    // The texts are compared whole, so rewording a message means changing its row. With {"a.csv",
    // "b.csv"} the first name is taken as the list and the second is the one named in the error.
    const struct {
        std::vector<std::string> args;
        std::string error;
    } rows[] = {
        {{"--settings"}, "--settings には値が必要です"},
        {{"--pdf-dir"}, "--pdf-dir には値が必要です"},
        {{"--settings", ""}, "空のパスは指定できません"},
        {{"--colour", "red"}, "不明な引数: --colour"},
        {{"a.csv", "b.csv"}, "開くリストは1つだけ指定できます: b.csv"},
        {{"--kind", "family", "a.csv"}, "--kind が不正です: family"},
        {{"--kind"}, "--kind には値が必要です"},
        {{""}, "空のパスは指定できません"},
    };
    // Options and error are new for each row, so nothing carries over from the row before. args[0]
    // labels a failure, so a row needs at least one argument.
    for (const auto& row : rows) {
        DesktopOptions o;
        std::string error;
        EXPECT_FALSE(ParseDesktopArgs(row.args, o, error)) << row.args[0];
        EXPECT_EQ(error, row.error);
    }
}

TEST(ParseDesktopArgsTest, TakesOneListWithItsKind) {
    // The kind may stand before or after the list, as an English word (joint gives 個人連名) or as the
    // Japanese name itself; without it 個人標準 is expected. After "--" a name such as -odd.csv is a
    // list and not an option, and a lone "-" is a list name too.
    const struct {
        std::vector<std::string> args;
        std::string list;
        std::u32string kind;
    } rows[] = {
        {{"/home/a/年賀状.CSV"}, "/home/a/年賀状.CSV", U"個人標準"},
        {{"--kind", "joint", "list.csv"}, "list.csv", U"個人連名"},
        {{"list.csv", "--kind", "勤務先"}, "list.csv", U"勤務先"},
        {{"--kind", "インポート", "--", "-odd.csv"}, "-odd.csv", U"インポート"},
        {{"-"}, "-", U"個人標準"},
    };
    for (const auto& row : rows) {
        DesktopOptions o;
        std::string error;
        ASSERT_TRUE(ParseDesktopArgs(row.args, o, error)) << error;
        EXPECT_EQ(o.listPath, row.list);
        EXPECT_EQ(o.kind, row.kind) << row.list;
    }
    // A kind without a list is accepted and leaves listPath unset.
    DesktopOptions none;
    std::string error;
    ASSERT_TRUE(ParseDesktopArgs({"--kind", "work"}, none, error));
    EXPECT_FALSE(none.listPath);
}

TEST(DisplayAvailableTest, NeedsADisplayOrAPlatform) {
    const struct {
        const char* name;
        std::map<std::string, std::string> env;
        bool platformGiven;
        bool available;
    } rows[] = {
        {"nothing", {}, false, false},
        {"empty DISPLAY", {{"DISPLAY", ""}}, false, false},
        {"X display", {{"DISPLAY", ":0"}}, false, true},
        {"Wayland", {{"WAYLAND_DISPLAY", "wayland-0"}}, false, true},
        {"platform variable", {{"QT_QPA_PLATFORM", "offscreen"}}, false, true},
        {"platform option", {}, true, true},
    };
    for (const auto& row : rows) {
        // Stands in for getenv: null means not set, which differs from set but empty. The returned
        // pointer belongs to the string in row.env, which outlives the call.
        auto getenv = [&](const char* name) -> const char* {
            auto it = row.env.find(name);
            return it == row.env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(DisplayAvailable(getenv, row.platformGiven), row.available) << row.name;
    }
}

TEST(NoDisplayMessageTest, IsOneLinePointingToTheCommandLine) {
    const std::string message = NoDisplayMessage();
    EXPECT_EQ(message.find('\n'), std::string::npos);
    EXPECT_NE(message.find("varnel32 --help"), std::string::npos);
}

} // namespace
} // namespace varnel
