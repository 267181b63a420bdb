// The recent lists as the settings file keeps them: newest first, one entry per path, four at most, and
// entries that a hand edit broke left out.
#include "settings/recent_files.h"

#include "text/codec.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace varnel {
namespace {

TEST(RecentFiles, NewestFirstOnePerPathFourAtMost) {
    RecentFiles files;
    AddRecentFile(files, {U"個人標準", U"/a.csv"});
    AddRecentFile(files, {U"個人連名", U"/b.csv"});
    AddRecentFile(files, {U"勤務先", U"/c.csv"});
    AddRecentFile(files, {U"インポート", U"/d.csv"});
    EXPECT_EQ(files, (RecentFiles{U"インポート\t/d.csv", U"勤務先\t/c.csv", U"個人連名\t/b.csv", U"個人標準\t/a.csv"}));
    // Opened again, in another layout: it moves to the front with its new kind.
    AddRecentFile(files, {U"個人標準", U"/b.csv"});
    EXPECT_EQ(files, (RecentFiles{U"個人標準\t/b.csv", U"インポート\t/d.csv", U"勤務先\t/c.csv", U"個人標準\t/a.csv"}));
    AddRecentFile(files, {U"個人標準", U"/e.csv"});
    EXPECT_EQ(files[3], U"勤務先\t/c.csv");
    RemoveRecentFile(files, U"/d.csv");
    EXPECT_EQ(files, (RecentFiles{U"個人標準\t/e.csv", U"個人標準\t/b.csv", U"勤務先\t/c.csv", U""}));
}

TEST(RecentFiles, EntriesAHandEditBrokeAreLeftOut) {
    struct Row {
        const char32_t* entry;
        bool usable;
    };
    const Row rows[] = {
        {U"", false},
        {U"個人標準", false},
        {U"個人標準\t", false},
        {U"不明\t/a.csv", false},
        {U"個人連名\t/a\tb.csv", true},
        {U"勤務先\t/x y.csv", true},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ParseRecentFile(row.entry).has_value(), row.usable) << ToUtf8(row.entry);
    RecentFiles files{U"不明\t/a.csv", U"", U"個人標準\t/b.csv", U"x"};
    AddRecentFile(files, {U"個人連名", U"/c.csv"});
    EXPECT_EQ(files, (RecentFiles{U"個人連名\t/c.csv", U"個人標準\t/b.csv", U"", U""}));
}

TEST(RecentFiles, CaptionAndPath) {
    EXPECT_EQ(RecentFileCaption({U"個人連名", U"/path/list.csv"}), U"個人連名: /path/list.csv");
    const std::string relative = "lists/../list.csv";
    EXPECT_EQ(RecentFilePath(relative), FromUtf8((std::filesystem::current_path() / "list.csv").string()));
    EXPECT_EQ(RecentFilePath("/a/\xff.csv"), U"");
}

} // namespace
} // namespace varnel
