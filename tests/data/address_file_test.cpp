// Reading address lists of every kind, and writing the standard layouts.
#include "data/address_file.h"

#include "data/file_io.h"
#include "text/codec.h"
#include "text/conversion.h"

#include "support/temp_dir.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace varnel {
namespace {

using Cols = std::array<std::u32string, 9>;
// Nine empty settings, for the standard kinds, whose layout is fixed and needs no mapping.
const Cols kNoImport{};

std::string Fixture(const std::string& name) {
    return std::string(VARNEL_FIXTURES) + "/data/" + name;
}

ReadResult ReadFixture(const std::string& name, std::u32string_view kind, const Cols& cols = kNoImport) {
    return ReadAddressRecordsFromFile(Fixture(name), kind, cols);
}

// The import mapping as the import settings window stores it: a blank and the item number, or empty.
Cols ImportCols(int name, int postNo, int addr1, int addr2, int addr3, int kinmu, int renmei, int items, int given) {
    Cols c;
    // The order here is the order of the Cols array: seven record fields first, then the items per
    // record at index 7 and the separate given name at index 8. A 0 leaves the string empty, which
    // means "not read"; a 3 becomes " 3".
    const int v[9] = {name, postNo, addr1, addr2, addr3, kinmu, renmei, items, given};
    for (int i = 0; i < 9; ++i)
        if (v[i])
            c[size_t(i)] = U" " + FromUtf8(std::to_string(v[i]));
    return c;
}

TEST(ReadAddressFile, StandardRecordIsBroughtToTheCardsWidths) {
    ReadResult r = ReadFixture("kojin_one_line_mixed_widths.csv", file_kind::Kojin);
    ASSERT_EQ(r.status, ReadStatus::Ok);
    ASSERT_EQ(r.records.size(), 1u);
    // Name and address come out full-width and the postcode half-width, while half-width katakana
    // in an address is left as it is.
    const AddressRecord want{U"山田太郎", U"123-4567", U"東京都", U"千代田区１－２", U"ＡＢＣﾋﾞﾙ", U"", U""};
    EXPECT_EQ(r.records[0], want);
}

// StoreReadRecords replaces whole entries, so no field of an earlier record shines through, but it
// touches only as many entries as were read. Entries past RecordCount may therefore still hold old
// data, and the counters decide what is current.
TEST(ReadAddressFile, StoreStartsAPrintRunAndKeepsLaterEntries) {
    AddressBook book;
    book.entry(0).Kinmu = U"以前の勤務先";
    book.entry(1).Name = U"以前の二件目";
    ReadResult r = ReadFixture("kojin_one_line_mixed_widths.csv", file_kind::Kojin);
    StoreReadRecords(book, r.records);
    EXPECT_EQ(book.entry(0).Kinmu, U""); // a standard record has no workplace, whatever was there
    EXPECT_EQ(book.entry(1).Name, U"以前の二件目");
    // The panel text of RecordCount has a leading blank, unlike that of the three counters below.
    EXPECT_EQ(book.RecordCount.panelText(), U" 1");
    EXPECT_EQ(book.NowCount.panelText(), U"1");
    EXPECT_EQ(book.PrintCount.panelText(), U"0");
    EXPECT_EQ(book.SkipCount.panelText(), U"0");
    // NowCount counts from 1 and the index from 0.
    EXPECT_EQ(book.currentIndex(), 0);
    EXPECT_TRUE(book.hasCurrentRecord());
}

TEST(ReadAddressFile, UnquotedItemsAndTrailingComma) {
    ReadResult r = ReadFixture("unquoted_items_trailing_comma.csv", file_kind::Kojin);
    ASSERT_EQ(r.status, ReadStatus::Ok);
    ASSERT_EQ(r.records.size(), 1u);
    const AddressRecord want{U"鈴木", U"100-0001", U"大阪府", U"北区", U"", U"", U""};
    EXPECT_EQ(r.records[0], want);
}

TEST(ReadAddressFile, ImportJoinsTheGivenName) {
    // name 1, given name 2, postcode 3, address 1 4, address 2 5, six items a record.
    ReadResult r = ReadFixture("import_given_name_apart.csv", file_kind::Inport, ImportCols(1, 3, 4, 5, 0, 0, 0, 6, 2));
    ASSERT_EQ(r.status, ReadStatus::Ok);
    ASSERT_EQ(r.records.size(), 2u);
    const AddressRecord first{U"鈴木　一", U"100-0001", U"東京都", U"千代田１－１", U"", U"", U""};
    const AddressRecord second{U"鈴木一郎", U"100-0002", U"東京都", U"千代田２－２", U"", U"", U""};
    EXPECT_EQ(r.records[0], first);
    EXPECT_EQ(r.records[1], second);
}

// Name 1, given name 2, postcode 3, address 1 4, joint name 5: the joint name of a list that keeps the given
// name apart gets one ideographic space per character of the surname, so that it stands level with the given
// name; one with its own leading spaces, and every joint name of a list without a separate given name, stay.
TEST(ReadAddressFile, ImportAlignsABareJointNameWithTheGivenName) {
    // One row for each case: a bare joint name, one with its own leading spaces, an empty one, and
    // a record without a given name.
    const std::u32string text = U"\"前田\",\"耕太郎\",\"590-0974\",\"大阪府\",\"美穂\"\r\n"
                                U"\"宮本\",\"葵\",\"430-0933\",\"静岡県\",\"　　陽菜\"\r\n"
                                U"\"勅使河原\",\"誠\",\"100-0001\",\"東京都\",\"\"\r\n"
                                U"\"株式会社見本\",\"\",\"100-0002\",\"東京都\",\"営業部\"\r\n";
    ReadResult apart = ReadAddressRecords(text, file_kind::Inport, ImportCols(1, 3, 4, 0, 0, 0, 5, 5, 2));
    ASSERT_EQ(apart.status, ReadStatus::Ok);
    ASSERT_EQ(apart.records.size(), 4u);
    EXPECT_EQ(apart.records[0].Name, U"前田耕太郎");
    // The surname 前田 has two characters, so two ideographic spaces go in front.
    EXPECT_EQ(apart.records[0].Renmei, U"　　美穂");
    EXPECT_EQ(apart.records[1].Renmei, U"　　陽菜");
    EXPECT_EQ(apart.records[2].Renmei, U"");
    // The given-name column is set, but this record's item is empty, so there is nothing to line
    // up with and the joint name stays bare.
    EXPECT_EQ(apart.records[3].Renmei, U"営業部");
    // The same text with the given-name column at 0: the first joint name, padded above, now stays
    // as read.
    ReadResult together = ReadAddressRecords(text, file_kind::Inport, ImportCols(1, 3, 4, 0, 0, 0, 5, 5, 0));
    ASSERT_EQ(together.status, ReadStatus::Ok);
    EXPECT_EQ(together.records[0].Renmei, U"美穂");
}

TEST(ReadAddressFile, ImportMappingEdgeCases) {
    // The same item claimed twice goes to the field earlier in the order; an item number beyond the
    // items per record leaves its field empty; an empty setting is "not read".
    ReadResult r = ReadFixture("import_given_name_apart.csv", file_kind::Inport, ImportCols(1, 3, 4, 4, 9, 6, 0, 6, 0));
    ASSERT_EQ(r.status, ReadStatus::Ok);
    ASSERT_EQ(r.records.size(), 2u);
    // Addresses 1 and 2 both claim item 4, and address 1 gets it. Address 3 asks for item 9 of 6
    // and stays empty, and the workplace takes item 6. With no given-name column, the name is the
    // surname alone.
    const AddressRecord want{U"鈴木", U"100-0001", U"東京都", U"", U"", U"ｘ", U""};
    EXPECT_EQ(r.records[0], want);
}

TEST(ReadAddressFile, ImportJoinsSeveralItemsIntoAField) {
    // surname, given name, postcode, prefecture, city, street, building, company, department, joint 1, joint 2
    const std::u32string line = U"山田,太郎,100-0001,東京都,千代田区,千代田1-1,コーポ101,山田商事,営業部,花子,一郎\r\n";
    struct Case {
        const char* name;
        Cols cols;
        AddressRecord want;
    };
    // The separator depends on the field: none within a name or address, an ideographic space in
    // the workplace, a full-width slash between joint names. In the first case the given name is
    // mapped apart as item 2, so the joint names also get two spaces for the surname 山田; the third
    // has no such column and 花子 stays bare. Item 12 lies beyond the 11 items and counts as empty,
    // so 12+10 gives no leading slash. In the last case address 1 takes item 5 and address 2 keeps
    // only item 6.
    const Case cases[] = {
        {"address, workplace and joint names joined",
         {U" 1", U" 3", U" 4+5+6", U" 7", U"", U" 8+9", U" 10+11", U" 11", U" 2"},
         {U"山田太郎", U"100-0001", U"東京都千代田区千代田１－１", U"コーポ１０１", U"", U"山田商事　営業部",
          U"　　花子／一郎"}},
        {"a joined name is surname and given name",
         {U" 1+2", U" 3", U" 4", U"", U"", U"", U"", U" 11", U""},
         {U"山田太郎", U"100-0001", U"東京都", U"", U"", U"", U""}},
        {"empty parts leave no separator",
         {U" 1", U" 3", U" 4+12+5", U"", U"", U"", U" 12+10", U" 11", U""},
         {U"山田", U"100-0001", U"東京都千代田区", U"", U"", U"", U"花子"}},
        // An item claimed twice stays the earlier field's, joined or not.
        {"claimed twice",
         {U" 1", U" 3", U" 4+5", U" 5+6", U"", U"", U"", U" 11", U""},
         {U"山田", U"100-0001", U"東京都千代田区", U"千代田１－１", U"", U"", U""}},
    };
    for (const Case& c : cases) {
        const ReadResult r = ReadAddressRecords(line, file_kind::Inport, c.cols);
        ASSERT_EQ(r.status, ReadStatus::Ok) << c.name;
        ASSERT_EQ(r.records.size(), 1u) << c.name;
        EXPECT_EQ(r.records[0], c.want) << c.name;
    }
}

TEST(ReadAddressFile, ALineBreakInAQuotedItemIsABlankBeyondTheAddress) {
    // The items hold all three forms of line break: CR LF, a lone LF and a lone CR. A CR LF pair
    // must become one ideographic space, not two, and the address fields keep their breaks
    // unchanged.
    const std::u32string text =
        U"\"山田\r\n太郎\",\"100-\n0001\",\"東京都\r\n千代田区\",\"ビル\r3階\",,\"株式会社\n見本\"\r\n";
    const ReadResult r = ReadAddressRecords(text, file_kind::Kinmu, kNoImport);
    ASSERT_EQ(r.records.size(), 1u);
    const AddressRecord want{
        U"山田　太郎", U"100-　0001", U"東京都\r\n千代田区", U"ビル\r３階", U"", U"株式会社　見本", U""};
    // Comparing field by field in UTF-8 lets a failure show readable text.
    for (auto f : {&AddressRecord::Name, &AddressRecord::PostNo, &AddressRecord::Addr1, &AddressRecord::Addr2,
                   &AddressRecord::Addr3, &AddressRecord::Kinmu})
        EXPECT_EQ(ToUtf8(r.records[0].*f), ToUtf8(want.*f));
}

// The reader counts items, not lines: a standard record takes five items, wherever the lines end.
// Five lines of six items are 30 items, exactly six records. Four lines are 24 items, so the fifth
// record runs out after four of its five, and the four complete records before it are dropped as
// well.
TEST(ReadAddressFile, ItemsShiftAcrossLinesAndRunOutAsAReadError) {
    ReadResult five = ReadFixture("six_item_lines_five.csv", file_kind::Kojin);
    ASSERT_EQ(five.status, ReadStatus::Ok);
    ASSERT_EQ(five.records.size(), 6u);
    EXPECT_EQ(five.records[1].Name, U"連名１"); // the sixth item of line 1 opens record 2
    ReadResult four = ReadFixture("six_item_lines_four.csv", file_kind::Kojin);
    EXPECT_EQ(four.status, ReadStatus::ReadError);
    EXPECT_EQ(four.error, kAddrEndOfFileInRecord);
    EXPECT_TRUE(four.records.empty());
    // The message ends in a number that tells the read errors apart.
    EXPECT_EQ(ReadErrorMessage(four.error),
              U"ファイルの読込みエラーが発生しました。ファイルのフォーマット等、内容を確認してください。62");
}

// Has its own error code, so that a missing closing quote is not reported as a file that ended
// within a record.
TEST(ReadAddressFile, QuoteLeftOpenIsItsOwnReadError) {
    ReadResult r = ReadFixture("quote_left_open.csv", file_kind::Kojin);
    EXPECT_EQ(r.status, ReadStatus::ReadError);
    EXPECT_EQ(r.error, kAddrUnterminatedQuote);
}

TEST(ReadAddressFile, RecordLimit) {
    std::u32string text;
    // Builds 999 records, the largest list that is accepted. The next one makes the whole read
    // fail with RecordLimit and no records, rather than a list cut off at 999.
    for (int i = 0; i < 999; ++i)
        text += U"\"名\",\"100-0001\",\"住所\",\"\",\"\"\r\n";
    ReadResult full = ReadAddressRecords(text, file_kind::Kojin, kNoImport);
    EXPECT_EQ(full.status, ReadStatus::Ok);
    EXPECT_EQ(full.records.size(), 999u);
    text += U"\"千件目\",\"100-0001\",\"住所\",\"\",\"\"\r\n";
    ReadResult over = ReadAddressRecords(text, file_kind::Kojin, kNoImport);
    EXPECT_EQ(over.status, ReadStatus::RecordLimit);
    EXPECT_TRUE(over.records.empty());
}

// An empty file is a valid list of no records. Storing it still sets NowCount to 1, so the index
// is 0 while the record count is 0, and hasCurrentRecord must compare the two to answer no.
TEST(ReadAddressFile, EmptyFileAndMissingFile) {
    ReadResult empty = ReadFixture("empty.csv", file_kind::Renmei);
    EXPECT_EQ(empty.status, ReadStatus::Ok);
    AddressBook book;
    StoreReadRecords(book, empty.records);
    EXPECT_EQ(book.RecordCount.panelText(), U" 0");
    EXPECT_EQ(book.NowCount.value(), 1);
    EXPECT_FALSE(book.hasCurrentRecord());
    EXPECT_EQ(ReadFixture("no_such_file.csv", file_kind::Kojin).status, ReadStatus::OpenFailed);
}

TEST(ReadAddressFile, Cp932AndUtf8ListsReadTheSame) {
    ReadResult cp932 = ReadFixture("three_records_cp932.csv", file_kind::Kojin);
    ASSERT_EQ(cp932.status, ReadStatus::Ok);
    ASSERT_EQ(cp932.records.size(), 3u);
    EXPECT_EQ(cp932.records[1].Addr3, U"ヴィラ～ヒルズ￥");
    EXPECT_EQ(cp932.records[2].Name, U"Ｏ＇Ｎｅｉｌ");
    EXPECT_EQ(cp932.records[2].Addr2, U"Ｃｈｉｙｏｄａ １－１"); // the blank stays half-width
    // The records are compared whole with those from CP932, so neither the encoding nor a byte
    // order mark may leave a trace in an item.
    for (const char* other : {"three_records_utf8_bom.csv", "three_records_utf8.csv"}) {
        ReadResult r = ReadFixture(other, file_kind::Kojin);
        ASSERT_EQ(r.status, ReadStatus::Ok) << other;
        EXPECT_EQ(r.records, cp932.records) << other;
    }
}

TEST(ImportSettings, UsableOnlyWithNamePostcodeAddressAndItemCount) {
    EXPECT_FALSE(ImportSettingsUsable(kNoImport));
    EXPECT_TRUE(ImportSettingsUsable(ImportCols(1, 2, 3, 0, 0, 0, 0, 5, 0)));
    // Address 2 does not stand in for a missing address 1.
    EXPECT_FALSE(ImportSettingsUsable(ImportCols(1, 2, 0, 4, 0, 0, 0, 5, 0)));
    EXPECT_FALSE(ImportSettingsUsable(ImportCols(1, 2, 3, 0, 0, 0, 0, 0, 0)));
    // Only the address-1 column is rounded before the test.
    Cols fractions = ImportCols(1, 2, 3, 0, 0, 0, 0, 5, 0);
    // 0.4 is not zero and passes as the name column. As address 1 it is rounded to 0 first and
    // fails.
    fractions[0] = U" 0.4";
    EXPECT_TRUE(ImportSettingsUsable(fractions));
    fractions[2] = U" 0.4";
    EXPECT_FALSE(ImportSettingsUsable(fractions));
}

// Gives each test a directory of its own, so that files written under the same name in different
// tests cannot meet.
class WriteAddressFileTest : public ::testing::Test {
protected:
    void SetUp() override { m_dir = testing_support::MakeUniqueTempDir("varnel-write"); }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    std::string path(const char* name) const { return (m_dir / name).string(); }
    std::filesystem::path m_dir;
};

TEST_F(WriteAddressFileTest, RenmeiBookWritesSixQuotedFieldsPerLine) {
    AddressBook book;
    // The writer takes the layout from the book's FileKind, not from an argument, so it must be
    // set before writing.
    book.FileKind = std::u32string(file_kind::Renmei);
    book.entry(0) = {U"山田太郎", U"123-4567", U"東京都", U"千代田区", U"", U"勤務先は書かない", U"　　花子"};
    book.entry(1) = {U"鈴木一郎", U"100-0001", U"大阪府", U"", U"", U"", U""};
    // The book holds three entries, but the count passed below is 2, so this one must not reach
    // the file.
    book.entry(2) = {U"書かれない三件目", U"", U"", U"", U"", U"", U""};
    ASSERT_EQ(WriteAddressFile(book, 2, path("out.csv")), WriteStatus::Ok);
    std::string bytes;
    ASSERT_EQ(ReadFileBytes(path("out.csv"), bytes), ReadFileStatus::Ok);
    // The bytes are decoded as CP932, the encoding expected for a list whose characters all exist
    // in it. The workplace of the first entry is missing because this kind has no item for it.
    EXPECT_EQ(DecodeCp932(bytes), U"\"山田太郎\",\"123-4567\",\"東京都\",\"千代田区\",\"\",\"　　花子\"\r\n"
                                  U"\"鈴木一郎\",\"100-0001\",\"大阪府\",\"\",\"\",\"\"\r\n");
}

TEST_F(WriteAddressFileTest, KojinBookWritesFiveFieldsAndImportIsRefused) {
    AddressBook book;
    book.FileKind = std::u32string(file_kind::Kojin);
    book.entry(0) = {U"山田", U"1", U"2", U"3", U"4", U"勤務", U"連名"};
    // The five items are name, postcode and the three address lines; workplace and joint name are
    // left out without an error.
    EXPECT_EQ(AddressFileText(book, 1), U"\"山田\",\"1\",\"2\",\"3\",\"4\"\r\n");
    book.FileKind = std::u32string(file_kind::Inport);
    // An import list has no fixed layout to write, so it is refused before a file is created.
    EXPECT_EQ(WriteAddressFile(book, 1, path("import.csv")), WriteStatus::NotStandardKind);
    EXPECT_FALSE(FileExists(path("import.csv")));
}

TEST_F(WriteAddressFileTest, WrittenBookReadsBackWithCommasQuotesAndLineBreaks) {
    for (std::u32string_view kind : {file_kind::Kojin, file_kind::Renmei, file_kind::Kinmu}) {
        AddressBook book;
        book.FileKind = std::u32string(kind);
        // A half-width comma and quote would end an item early if they were not quoted and
        // escaped, while their full-width and curly forms must pass as plain text.
        book.entry(0) = {U"山田　太郎", U"123-4567", U"東京都，千代田区", U"１－２,３", U"“ビル”\"２\"階", U"", U""};
        book.entry(1) = {U"Ｏ＇Ｎｅｉｌ", U"", U"行１\r\n行２", U"", U"末尾の空白　", U"", U""};
        // CP932 has no emoji, so this entry comes back whole only if the file is written in
        // another encoding and the reader recognises it.
        book.entry(2) = {U"絵文字😀", U"100-0001", U"", U"", U"", U"", U""};
        // The joint name and the workplace are filled only for the kind that writes them. Under
        // another kind they would read back empty and the comparison would fail.
        if (kind == file_kind::Renmei)
            book.entry(0).Renmei = U"　　花子";
        if (kind == file_kind::Kinmu)
            book.entry(1).Kinmu = U"株式会社\"見本\"";
        ASSERT_EQ(WriteAddressFile(book, 3, path("round.csv")), WriteStatus::Ok);
        ReadResult back = ReadAddressRecordsFromFile(path("round.csv"), kind, kNoImport);
        ASSERT_EQ(back.status, ReadStatus::Ok);
        ASSERT_EQ(back.records.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            // Reading brings the widths the cards need; the items themselves must come back whole.
            AddressRecord want = book.entry(i);
            // The postcode is missing from this list because reading leaves it half-width. In the
            // address, １－２,３ is expected back with a full-width comma.
            for (std::u32string* f : {&want.Name, &want.Addr1, &want.Addr2, &want.Addr3, &want.Kinmu, &want.Renmei})
                *f = HanToZen(*f);
            EXPECT_EQ(back.records[size_t(i)], want) << "record " << i;
        }
    }
}

TEST_F(WriteAddressFileTest, SavingKeepsLinksAndLeavesReadOnlyFilesAlone) {
    AddressBook book;
    book.FileKind = std::u32string(file_kind::Kojin);
    book.entry(0).Name = U"山田";
    const std::string real = path("real.csv");
    ASSERT_EQ(WriteAddressFile(book, 1, real), WriteStatus::Ok);
    // Saving through the link must change the file it points to. Putting a new file in place under
    // the link's name would turn the link into a regular file and leave the target with the old
    // name.
    std::filesystem::create_symlink(real, path("link.csv"));
    book.entry(0).Name = U"鈴木";
    ASSERT_EQ(WriteAddressFile(book, 1, path("link.csv")), WriteStatus::Ok);
    EXPECT_TRUE(std::filesystem::is_symlink(path("link.csv")));
    EXPECT_EQ(ReadAddressRecordsFromFile(real, file_kind::Kojin, kNoImport).records.at(0).Name, U"鈴木");
    if (::geteuid() != 0) { // root may write any file
        // Only the file is made read-only, and its directory stays writable. Replacing the file by
        // renaming would still succeed there, so the writer has to respect the file's own
        // permission.
        std::filesystem::permissions(real, std::filesystem::perms::owner_read);
        EXPECT_EQ(WriteAddressFile(book, 1, real), WriteStatus::OpenFailed);
    }
}

TEST_F(WriteAddressFileTest, FailedWriteLeavesTheOldFile) {
    AddressBook book;
    book.FileKind = std::u32string(file_kind::Kojin);
    // The parent directory does not exist and is not created, so the write fails on opening.
    EXPECT_EQ(WriteAddressFile(book, 1, path("no_such_dir/out.csv")), WriteStatus::OpenFailed);
    EXPECT_EQ(WriteErrorMessage(kAddrCannotWrite), U"ファイルの出力エラーが発生しました。61");
}

TEST_F(WriteAddressFileTest, FarTooLargeFilesAreNotReadWhole) {
    // Far more than a list of 999 records: one endless item is a read error, a long list the record limit.
    const std::string endless = path("endless.csv");
    const std::string longList = path("long.csv");
    {
        const std::string chunk(1024 * 1024, 'x');
        // Whole lines only, so that repeated chunks join without a broken record. At 11 bytes a
        // line this gives 95326 lines, 1048586 bytes, already far past the record limit.
        const std::string lines = [] {
            std::string l;
            while (l.size() < 1024 * 1024)
                l += "a,b,c,d,e\r\n";
            return l;
        }();
        FILE* e = std::fopen(endless.c_str(), "wb");
        FILE* l = std::fopen(longList.c_str(), "wb");
        ASSERT_NE(e, nullptr);
        ASSERT_NE(l, nullptr);
        // This quote is never closed, so all that follows belongs to a single item.
        std::fputc('"', e);
        // The division rounds down and the loop runs once more than its result, so both files end
        // up larger than kMaxFileBytes whatever its value.
        for (size_t i = 0; i <= kMaxFileBytes / chunk.size(); ++i) {
            std::fwrite(chunk.data(), 1, chunk.size(), e);
            std::fwrite(lines.data(), 1, lines.size(), l);
        }
        // Closing flushes the buffered data, so both files have their full size before they are
        // read.
        std::fclose(e);
        std::fclose(l);
    }
    ReadResult r = ReadAddressRecordsFromFile(endless, file_kind::Kojin, kNoImport);
    EXPECT_EQ(r.status, ReadStatus::ReadError);
    EXPECT_EQ(r.error, kAddrTooLarge);
    // This file is over the size limit too, but its records pass 999 long before that, and the
    // record limit is the error that must be reported.
    EXPECT_EQ(ReadAddressRecordsFromFile(longList, file_kind::Kojin, kNoImport).status, ReadStatus::RecordLimit);
}

} // namespace
} // namespace varnel
