// Workbooks on the command line: whatever --kind says, a workbook is read as an import set up from its first
// row (with --kind import, from the settings), and reads as the CSV the same sheet saves as.
#include "cli/cli.h"

#include "settings/settings_file.h"

#include "support/temp_dir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace varnel {
namespace {

std::string Workbook(const std::string& name) {
    return std::string(VARNEL_FIXTURES) + "/data/workbooks/" + name;
}

// Each test owns one unique directory through this object, and the destructor removes it with all
// its contents. A copy would remove the same directory a second time, and early, so it is handed
// to Load by reference.
struct Dir {
    std::filesystem::path root = testing_support::MakeUniqueTempDir("workbook_cli_test");
    ~Dir() { std::filesystem::remove_all(root); }
    std::string path(const std::string& name) const { return (root / name).string(); }
};

// Takes the arguments through ParseCliArgs and LoadCliContext as the check command would, then
// copies the records out of the book, since the context ends with this call. The settings path
// lies in the test's own directory, so no settings of the user take part.
std::vector<AddressRecord> Load(const std::vector<std::string>& args, const Dir& dir, int expectedExit = kExitOk) {
    std::vector<std::string> all = {"check", "--settings", dir.path("varnel32.ini")};
    all.insert(all.end(), args.begin(), args.end());
    CliOptions o;
    std::string error;
    EXPECT_TRUE(ParseCliArgs(all, o, error)) << error;
    CliContext c;
    EXPECT_EQ(expectedExit, LoadCliContext(o, c));
    std::vector<AddressRecord> out;
    // An unset RecordCount reads as 0, so a load that stored nothing gives an empty list.
    for (int i = 0; i < c.book.RecordCount.value(); ++i)
        out.push_back(c.book.entry(i));
    return out;
}

TEST(WorkbookCli, EveryKindReadsAWorkbookAsTheCsvOfTheSameSheet) {
    const Dir dir;
    const std::vector<AddressRecord> twin = Load({"--kind", "header", Workbook("workbook_twin.csv")}, dir);
    // Without this count, two empty lists would compare equal below and prove nothing.
    ASSERT_EQ(3u, twin.size());
    EXPECT_EQ(U"060-0042", twin[1].PostNo);
    for (const char* file : {"workbook.xlsx", "workbook.ods", "workbook.xls", "workbook_renamed.csv"})
        for (const char* kind : {"header", "standard", "joint", "見出し"})
            EXPECT_EQ(twin, Load({"--kind", kind, Workbook(file)}, dir)) << file << " " << kind;
    // Without --kind, as a file manager hands a list over.
    EXPECT_EQ(twin, Load({Workbook("workbook.ods")}, dir));
}

TEST(WorkbookCli, AnImportReadsAWorkbookThroughTheSettings) {
    const Dir dir;
    Settings stored;
    SetDefaultSettings(stored, 0, 0);
    // Name from items 1 and 2 joined, postcode 3, address 4 and 5, five items a record. The last
    // column, the separate given name, stays empty because 1+2 already takes it in.
    stored.InportCols = {U" 1+2", U" 3", U" 4", U" 5", U"", U"", U"", U" 5", U""};
    stored.InportHeader = U"Y";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before Load reads it.
    std::ofstream(dir.path("varnel32.ini"), std::ios::binary) << SettingsFileBytes(stored);
    const std::vector<AddressRecord> twin = Load({"--kind", "import", Workbook("workbook_twin.csv")}, dir);
    ASSERT_EQ(3u, twin.size());
    EXPECT_EQ(twin, Load({"--kind", "import", Workbook("workbook.xlsx")}, dir));
}

TEST(WorkbookCli, AWorkbookThatCannotBeReadFailsWithItsMessage) {
    const Dir dir;
    for (const char* file : {"zip_bomb.xlsx", "damaged.xlsx"})
        EXPECT_TRUE(Load({"--kind", "header", Workbook(file)}, dir, kExitFailure).empty()) << file;
}

} // namespace
} // namespace varnel
