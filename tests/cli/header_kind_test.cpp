// `--kind header` (見出し): an import set up from the list's own first line, never from the settings file,
// read one record per line; a first line that names too little is refused with the program's message.
#include "cli/cli.h"

#include "settings/settings_file.h"

#include "support/export_lists.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace varnel {
namespace {

using testing::ExpectRecords;
using testing::ExportCases;
using testing::kExports;

class HeaderKind : public ::testing::Test {
protected:
    // Options as the command line gives them; the settings file is one the test may write.
    CliOptions options(const std::vector<std::string>& args) {
        std::vector<std::string> all = {"check", "--settings", m_dir.path("varnel32.ini")};
        all.insert(all.end(), args.begin(), args.end());
        CliOptions o;
        std::string error;
        EXPECT_TRUE(ParseCliArgs(all, o, error)) << error;
        return o;
    }
    void writeList(const std::string& name, const std::string& bytes) {
        std::ofstream(m_dir.path(name), std::ios::binary) << bytes;
    }
    std::vector<AddressRecord> records(const CliContext& c) {
        std::vector<AddressRecord> out;
        for (int i = 0; i < c.book.RecordCount.value(); ++i)
            out.push_back(c.book.entry(i));
        return out;
    }

    struct Dir {
        std::filesystem::path root = testing_support::MakeUniqueTempDir("header_kind_test");
        ~Dir() { std::filesystem::remove_all(root); }
        std::string path(const std::string& name) const { return (root / name).string(); }
    } m_dir;
};

TEST_F(HeaderKind, EachExportReadsAsItsHeaderSetsItUp) {
    // An import mapping in the settings file that would read every export wrongly is not used.
    Settings stored;
    SetDefaultSettings(stored, 0, 0);
    stored.InportCols = {U" 2", U" 1", U" 1", U"", U"", U"", U"", U" 3", U""};
    const std::string ini = SettingsFileBytes(stored);
    std::ofstream(m_dir.path("varnel32.ini"), std::ios::binary) << ini;
    for (const char* kind : {"header", "見出し"}) {
        for (const auto& c : ExportCases()) {
            CliContext context;
            ASSERT_EQ(LoadCliContext(options({"--kind", kind, kExports + c.file}), context), kExitOk) << c.file;
            ExpectRecords(c.file, records(context), c.records);
        }
    }
    std::ifstream back(m_dir.path("varnel32.ini"), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(back), {}), ini) << "the settings file was changed";
}

TEST_F(HeaderKind, AFirstLineThatNamesTooLittleIsRefused) {
    struct Case {
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        {"no heading at all", "山田太郎,100-0001,東京都\r\n"},
        {"no postcode column", "氏名,住所,電話\r\n山田太郎,東京都,03\r\n"},
        {"an empty file", ""},
    };
    for (const Case& c : cases) {
        writeList("list.csv", c.text);
        CliContext context;
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(LoadCliContext(options({"--kind", "header", m_dir.path("list.csv")}), context), kExitFailure)
            << c.name;
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "見出しから項目を決められません。\n") << c.name;
    }
    // A list that is not there is said as for every kind.
    CliContext context;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(LoadCliContext(options({"--kind", "header", m_dir.path("none.csv")}), context), kExitFailure);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("ファイルを開けません"), std::string::npos);
}

} // namespace
} // namespace varnel
