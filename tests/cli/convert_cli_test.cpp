// `varnel32 convert`: a list written as the editor's save writes it, in its own layout or a standard one.
#include "cli/cli.h"

#include "data/address_file.h"
#include "settings/settings_file.h"
#include "text/codec.h"

#include "support/temp_dir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace varnel {
namespace {

// Runs `convert` inside the test process, by the same three steps for each conversion:
// `ParseCliArgs`, `LoadCliContext` and `RunConvertCommand`. `Dir` is a temporary folder that goes
// with the test and holds the lists, the results and the settings file. The tests compare the
// written file by its bytes, by reading it back, or by the status alone.
struct Dir {
    std::filesystem::path root = testing_support::MakeUniqueTempDir("convert_cli_test");
    ~Dir() { std::filesystem::remove_all(root); }
    std::string path(const std::string& name) const { return (root / name).string(); }
};

// Binary, so that the byte order mark and the `\r\n` are compared as well. A file that can't be
// opened gives an empty string.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The settings file is `none.ini`, which is missing, and so means the defaults, until a test
// writes it. A list that can't be loaded ends the run here with its own status, and nothing is
// converted.
int Convert(const std::vector<std::string>& args, const Dir& dir) {
    std::vector<std::string> all = {"convert", "--settings", dir.path("none.ini")};
    all.insert(all.end(), args.begin(), args.end());
    CliOptions o;
    std::string error;
    EXPECT_TRUE(ParseCliArgs(all, o, error)) << error;
    CliContext c;
    if (const int status = LoadCliContext(o, c); status != kExitOk)
        return status;
    return RunConvertCommand(o, c);
}

// The list opens with the UTF-8 byte order mark. A hex escape runs on as long as hex digits
// follow, so a heading beginning with 0-9 or A-F could not stand directly after it.
const std::string kExport = "\xEF\xBB\xBF姓,名,郵便番号,住所,会社,連名,メモ\r\n"
                            "山田,太郎,〒100-0001,東京都千代田区千代田1-1,ABC商事,花子,喪中\r\n"
                            "佐藤,一郎,600042,北海道札幌市中央区北2西1,,,\r\n";

TEST(ConvertCli, SameWritesTheFileAsItStands) {
    const Dir dir;
    std::ofstream(dir.path("export.csv"), std::ios::binary) << kExport;
    ASSERT_EQ(kExitOk, Convert({"--kind", "header", dir.path("export.csv"), "--to", "same", dir.path("out.csv")}, dir));
    EXPECT_EQ(kExport, Bytes(dir.path("out.csv")));
}

TEST(ConvertCli, AStandardLayoutReadsBackAsTheImportRead) {
    const Dir dir;
    std::ofstream(dir.path("export.csv"), std::ios::binary) << kExport;
    // What the import changed must survive the joint layout: surname and given name are joined,
    // the 〒 is gone, the six digits 600042 have their leading zero back as 060-0042, and 花子 has
    // two full-width spaces before it, for a surname of two characters.
    ASSERT_EQ(kExitOk, Convert({"--kind", "header", dir.path("export.csv"), "--to", "joint", dir.path("joint.csv")}, dir));
    const ReadResult back = ReadAddressRecordsFromFile(dir.path("joint.csv"), file_kind::Renmei, {});
    ASSERT_EQ(ReadStatus::Ok, back.status);
    ASSERT_EQ(2u, back.records.size());
    EXPECT_EQ("山田太郎", ToUtf8(back.records[0].Name));
    EXPECT_EQ("100-0001", ToUtf8(back.records[0].PostNo));
    EXPECT_EQ("東京都千代田区千代田１－１", ToUtf8(back.records[0].Addr1));
    EXPECT_EQ("　　花子", ToUtf8(back.records[0].Renmei));
    EXPECT_EQ("060-0042", ToUtf8(back.records[1].PostNo));
}

TEST(ConvertCli, UsageAndFailures) {
    const Dir dir;
    std::ofstream(dir.path("export.csv"), std::ios::binary) << kExport;
    CliOptions o;
    std::string error;
    // The first command line has no file to write to; the second asks for a layout that can be
    // read but not written.
    EXPECT_FALSE(ParseCliArgs({"convert", dir.path("export.csv"), "--to", "same"}, o, error));
    EXPECT_FALSE(ParseCliArgs({"convert", dir.path("export.csv"), "--to", "import", "out.csv"}, o, error));
    EXPECT_EQ(kExitFailure,
              Convert({"--kind", "header", dir.path("export.csv"), "--to", "same", dir.path("missing/out.csv")}, dir));
    // Records that straddle lines have no line of their own to write back.
    std::ofstream(dir.path("two.csv"), std::ios::binary) << "山田,100-0001,東京,佐藤,100-0002,大阪\r\n";
    Settings s;
    SetDefaultSettings(s, 0, 0);
    // The highest column is 3, so a record takes three items and the one line of six holds two
    // records. `same` fails on it, while `standard`, which writes lines of its own, succeeds with
    // the same list.
    s.InportCols = {U" 1", U" 2", U" 3", U"", U"", U"", U"", U" 3", U""};
    std::ofstream(dir.path("none.ini"), std::ios::binary) << SettingsFileBytes(s);
    EXPECT_EQ(kExitFailure, Convert({"--kind", "import", dir.path("two.csv"), "--to", "same", dir.path("o.csv")}, dir));
    EXPECT_EQ(kExitOk, Convert({"--kind", "import", dir.path("two.csv"), "--to", "standard", dir.path("o.csv")}, dir));
}

} // namespace
} // namespace varnel
