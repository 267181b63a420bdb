// Lists as people keep them: UTF-16 exports, a UTF-8 mark in front of Shift-JIS, and workbooks (.xlsx, .ods,
// .xls) read from their first sheet like the comma-separated file the same sheet saves as.
#include "data/list_source.h"

#include "data/address_file.h"
#include "data/workbook.h"
#include "text/codec.h"

#include "support/non_regular_files.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace varnel {
namespace {

namespace fs = std::filesystem;
using Cols = std::array<std::u32string, 9>;

std::string Fixture(const std::string& name) {
    return std::string(VARNEL_FIXTURES) + "/data/" + name;
}

std::string Workbooks(const std::string& name) {
    return Fixture("workbooks/" + name);
}

// Comparing UTF-8 makes a failed check print readable Japanese instead of a row of code points.
std::string Utf8(std::u32string_view text) {
    return ToUtf8(text);
}

// The twin holds the same records in a plainer encoding, so the expected text is read from it and
// not spelled out here.
struct EncodingRow {
    const char* file;
    const char* twin;
    ListEncoding encoding;
};

class ListEncodings : public ::testing::TestWithParam<EncodingRow> {};

TEST_P(ListEncodings, ReadLikeTheirTwin) {
    const ListSource source = ReadListSource(Workbooks(GetParam().file));
    ASSERT_EQ(kAddrOk, source.error);
    EXPECT_EQ(GetParam().encoding, source.encoding);
    // Equal texts also show that the mark is taken off: one left in front would make the first
    // character differ.
    EXPECT_EQ(Utf8(ReadListSource(Fixture(GetParam().twin)).text), Utf8(source.text));
    // Goes through the record reader too, so that decoding is tested on the path a list really
    // takes.
    const ReadResult records = ReadAddressRecordsFromFile(Workbooks(GetParam().file), file_kind::Kojin, {});
    ASSERT_EQ(ReadStatus::Ok, records.status);
    EXPECT_EQ(ReadAddressRecordsFromFile(Fixture(GetParam().twin), file_kind::Kojin, {}).records, records.records);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ListEncodings,
    ::testing::Values(EncodingRow{"three_records_utf16le.csv", "three_records_utf8.csv", ListEncoding::Utf16Le},
                      EncodingRow{"three_records_utf16be.csv", "three_records_utf8.csv", ListEncoding::Utf16Be},
                      EncodingRow{"mark_then_cp932.csv", "three_records_cp932.csv", ListEncoding::Utf8MarkThenCp932}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so the name is cut at its
        // first dot. The three file names still differ after that.
        std::string name = info.param.file;
        return name.substr(0, name.find('.'));
    });

TEST(ListEncodings, AMarkBeforeBytesOfNoEncodingIsAReadErrorOfItsOwn) {
    const ReadResult r = ReadAddressRecordsFromFile(Workbooks("mark_then_garbage.csv"), file_kind::Kojin, {});
    EXPECT_EQ(ReadStatus::ReadError, r.status);
    EXPECT_EQ(kAddrNotText, r.error);
    // Nothing is kept from a file that fails to decode, not even lines before the bad bytes.
    EXPECT_TRUE(r.records.empty());
    EXPECT_EQ("ファイルの文字コードを読み取れませんでした。UTF-8の印の後に、UTF-8でもShift-JISでもない文字があります。65",
              Utf8(ReadErrorMessage(r.error)));
}

TEST(ListEncodings, DecodingTable) {
    struct Row {
        const char* name;
        std::string bytes;
        std::optional<std::u32string> text;
        ListEncoding encoding;
    };
    // The UTF-16 rows give their length because they contain zero bytes, which would end a plain
    // literal. D83D DE00 is the surrogate pair for U+1F600; D800 followed by 0041 has no partner,
    // so it becomes U+FFFD and the A after it survives. In the last row 0x81 opens a two-byte
    // cp932 character, but 0x20 cannot be its second byte, and the pair is no UTF-8 either.
    const Row rows[] = {
        {"cp932", "\x88\xea", U"一", ListEncoding::Cp932},
        {"utf8", "\xe4\xb8\x80", U"一", ListEncoding::Utf8},
        {"utf8 mark", "\xef\xbb\xbf\xe4\xb8\x80", U"一", ListEncoding::Utf8Mark},
        {"utf8 mark, cp932", "\xef\xbb\xbf\x88\xea", U"一", ListEncoding::Utf8MarkThenCp932},
        {"utf16le with a pair", std::string("\xff\xfe\x00\x4e\x3d\xd8\x00\xde", 8), U"一😀", ListEncoding::Utf16Le},
        {"utf16be lone surrogate", std::string("\xfe\xff\xd8\x00\x00\x41", 6), U"\uFFFDA", ListEncoding::Utf16Be},
        {"utf8 mark, garbage", "\xef\xbb\xbf\x81\x20", std::nullopt, ListEncoding::Cp932},
    };
    for (const Row& row : rows) {
        ListEncoding encoding = ListEncoding::Cp932;
        const std::optional<std::u32string> text = DecodeListText(row.bytes, &encoding);
        EXPECT_EQ(row.text.has_value(), text.has_value()) << row.name;
        // With no text there is no encoding to compare, so the encoding given in the garbage row
        // is only a filler.
        if (text && row.text) {
            EXPECT_EQ(Utf8(*row.text), Utf8(*text)) << row.name;
            EXPECT_EQ(row.encoding, encoding) << row.name;
        }
    }
}

// The import the header of the fixtures names: 姓+名, 郵便番号, 住所1, 住所2, five items a line.
Cols WorkbookImport() {
    // The name is joined from two items here, so index 8, the given name's own column, stays
    // empty. Index 7 is the number of items on a line.
    Cols c;
    c[0] = U" 1+2";
    c[1] = U" 3";
    c[2] = U" 4";
    c[3] = U" 5";
    c[7] = U" 5";
    return c;
}

struct WorkbookRow {
    const char* file;
    WorkbookKind kind;
};

class WorkbookFiles : public ::testing::TestWithParam<WorkbookRow> {};

TEST_P(WorkbookFiles, ReadLikeTheirCsvTwin) {
    const ListSource source = ReadListSource(Workbooks(GetParam().file));
    ASSERT_EQ(kAddrOk, source.error);
    // The kind comes from the content, not the extension: workbook_renamed.csv has to be
    // recognised as .xlsx.
    EXPECT_EQ(GetParam().kind, source.workbook);
    const ReadResult twin =
        ReadAddressRecordsFromFile(Workbooks("workbook_twin.csv"), file_kind::Inport, WorkbookImport(), true);
    const ReadResult book =
        ReadAddressRecordsFromFile(Workbooks(GetParam().file), file_kind::Inport, WorkbookImport(), true);
    ASSERT_EQ(ReadStatus::Ok, book.status);
    ASSERT_EQ(4u, book.records.size()); // the header line, then three people; the empty row is passed over
    EXPECT_EQ(twin.records, book.records);
    // Record 0 is the header line, so the second person is at index 2.
    const AddressRecord& hanako = book.records[2];
    EXPECT_EQ("佐藤花子", Utf8(hanako.Name));
    EXPECT_EQ("060-0042", Utf8(hanako.PostNo)); // a number that lost its leading 0
    // The postcode as the sheet gave it is kept beside the corrected one: 600042 here, 060-0042 in
    // PostNo.
    EXPECT_EQ("600042", Utf8(hanako.PostNoRead));
    EXPECT_EQ("大通ビル\n２０１号", Utf8(hanako.Addr2)); // the cell's line break stays in the address
    EXPECT_EQ("530-0001", Utf8(book.records[3].PostNo));
    // Seven digits without a hyphen stay as they are; only the six-digit number above was
    // completed and given one.
    EXPECT_EQ("1000001", Utf8(book.records[1].PostNo));
}

INSTANTIATE_TEST_SUITE_P(Rows, WorkbookFiles,
                         ::testing::Values(WorkbookRow{"workbook.xlsx", WorkbookKind::Xlsx},
                                           WorkbookRow{"workbook.ods", WorkbookKind::Ods},
                                           WorkbookRow{"workbook.xls", WorkbookKind::Xls},
                                           WorkbookRow{"workbook_renamed.csv", WorkbookKind::Xlsx}),
                         [](const auto& info) {
                             // Here the dots are replaced and the name is not cut, since
                             // workbook.xlsx, workbook.ods and workbook.xls would all shrink to
                             // the same test name.
                             std::string name = info.param.file;
                             for (char& c : name)
                                 if (c == '.')
                                     c = '_';
                             return name;
                         });

TEST(WorkbookFiles, ARowEndsAtItsLastTextAndTheSecondSheetIsNotRead) {
    for (const char* file : {"workbook.xlsx", "workbook.ods"}) {
        const ListSource source = ReadListSource(Workbooks(file));
        ASSERT_EQ(kAddrOk, source.error) << file;
        // The header row reaches XFD1 (.xlsx) or 1019 repeated cells (.ods) that hold nothing.
        EXPECT_EQ("\"姓\",\"名\",\"郵便番号\",\"住所1\",\"住所2\"", Utf8(source.text.substr(0, source.text.find(U'\r'))))
            << file;
        // The search covers the whole text, so a second sheet appended after the first would be
        // found.
        EXPECT_EQ(std::u32string::npos, source.text.find(U"second sheet")) << file;
        EXPECT_EQ(std::u32string::npos, source.text.find(U"見出し\n")) << file; // an .ods comment is no text
    }
}

TEST(WorkbookFiles, WhatCannotBeReadIsSaidAndNothingIsRead) {
    const fs::path dir = testing_support::MakeUniqueTempDir("varnel-workbook");
    const fs::path pipe = dir / "pipe.xlsx";
    // Opening a pipe for reading waits until something opens it for writing, and nothing does
    // here. The reader has to turn it down before opening it in that way.
    ASSERT_EQ(0, ::mkfifo(pipe.c_str(), 0644));
    const fs::path folder = dir / "folder.xlsx";
    fs::create_directory(folder);
    struct Row {
        const char* name;
        std::string path;
        int error;
        const char* message;
    };
    // A null message means that only the error code is checked for that row.
    const Row rows[] = {
        {"zip bomb", Workbooks("zip_bomb.xlsx"), kAddrWorkbookTooLarge, "表計算ファイルが大きすぎます。66"},
        {"damaged archive", Workbooks("damaged.xlsx"), kAddrWorkbookDamaged, "表計算ファイルを読み込めませんでした。67"},
        {"pipe", pipe.string(), kAddrNotAFile, nullptr},
        {"folder", folder.string(), kAddrNotAFile, nullptr},
    };
    for (const Row& row : rows) {
        ReadResult r;
        // Guards against a read that hangs on the pipe. It asserts because r holds a result only
        // once the read has returned.
        ASSERT_TRUE(testing_support::ReturnsPromptly(
            [&] { r = ReadAddressRecordsFromFile(row.path, file_kind::Inport, WorkbookImport(), true); },
            pipe.string()))
            << row.name;
        EXPECT_EQ(ReadStatus::ReadError, r.status) << row.name;
        EXPECT_EQ(row.error, r.error) << row.name;
        EXPECT_TRUE(r.records.empty()) << row.name;
        if (row.message)
            EXPECT_EQ(row.message, Utf8(ReadErrorMessage(r.error))) << row.name;
    }
    fs::remove_all(dir);
}

TEST(WorkbookFiles, NumbersAsACellShowsThemWithoutAFormat) {
    // Whole numbers get no decimal point, so a postcode stays 600042. 0.1 has no exact double and
    // must still come out short, and minus zero loses its sign.
    const std::pair<double, const char*> rows[] = {
        {600042, "600042"}, {1.5, "1.5"}, {-3, "-3"}, {0.1, "0.1"}, {1e20, "1e+20"}, {-0.0, "0"},
    };
    for (const auto& [value, text] : rows)
        EXPECT_EQ(text, Utf8(CellNumberText(value))) << text;
}

} // namespace
} // namespace varnel
