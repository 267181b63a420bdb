// An imported list written back into its own layout: with no edit byte for byte the file, whatever its
// encoding, line ends and quoting; an edit changes exactly the items of the changed field.
#include "data/import_source.h"

#include "check/list_shape.h"
#include "data/address_file.h"
#include "settings/settings.h"
#include "text/codec.h"

#include "support/temp_dir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace varnel {
namespace {

namespace fs = std::filesystem;
using Cols = std::array<std::u32string, 9>;

// Each test goes through open, then perhaps an edit of book.entry, then saved. The three share
// book, count and notes: open fills book and count, saved reads them and fills notes. The
// framework builds a new fixture for every test, so no list or directory carries over from one
// test to the next.
class ImportSourceTest : public ::testing::Test {
protected:
    ~ImportSourceTest() override { fs::remove_all(m_dir); }

    // Binary mode keeps CR LF, lone CR and raw cp932 bytes as given. Opening truncates, so writing
    // the same name again replaces the file, and the temporary stream closes at the end of its
    // statement, so the bytes are there before the path is returned.
    std::string write(const std::string& name, const std::string& bytes) {
        const std::string p = (m_dir / name).string();
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    // Reads the file as the program opens an import and keeps its source.
    bool open(const std::string& path, const Cols& cols, bool header, const InportJointItems& joint = {}) {
        Settings s;
        SetDefaultSettings(s, 0, 0);
        s.InportCols = cols;
        s.InportHeader = header ? U"Y" : U"";
        // Joint items are stored in the settings and taken out of them again for KeepImportSource
        // below, so the reader and the kept source work from the same values.
        if (joint.any()) {
            s.RenmeiPlus = U"Y";
            StoreInportJointItems(joint, s);
        }
        const ReadResult r = ReadListFile(path, file_kind::Inport, s);
        // A failed read leaves before book is touched, so book.Source stays as it was. This lets a
        // test tell a failed read from a list that was read but has no record per line.
        if (r.status != ReadStatus::Ok)
            return false;
        // Some tests open twice; a fresh book keeps the records, edits and source of the first
        // list out of the second.
        book = AddressBook{};
        book.FileKind = std::u32string(file_kind::Inport);
        book.FilePath = path;
        StoreReadRecords(book, r.records);
        AttachImportSource(book, KeepImportSource(path, cols, header, r.records, InportJointItemsOf(s)));
        count = int(r.records.size());
        // True only if a source was kept and each record has a line of its own. On false the
        // source may still be attached, with perLine unset.
        return book.Source && book.Source->perLine;
    }
    std::string saved(bool asUtf8 = false) {
        // Cleared first, so the notes a test looks at belong to the latest call alone.
        notes = {};
        return ImportFileBytes(book, count, asUtf8, notes);
    }

    fs::path m_dir = testing_support::MakeUniqueTempDir("import_source_test");
    AddressBook book;
    int count = 0;
    ImportSaveNotes notes;
};

// Columns are numbered from 1 and written with a leading blank; "4+5+6" joins three items into one
// field. Index 7 is no field but the number of items on a line. An index not listed stays an empty
// string, which means the list has no such column.
Cols MakeCols(std::initializer_list<std::pair<int, const char32_t*>> values) {
    Cols c;
    for (const auto& [index, text] : values)
        c[size_t(index)] = text;
    return c;
}

// 氏名, 郵便番号, 住所, and a column no field reads.
const Cols kThree = MakeCols({{0, U" 1"}, {1, U" 2"}, {2, U" 3"}, {7, U" 4"}});

TEST_F(ImportSourceTest, WithNoEditEveryFileComesBackByteForByte) {
    struct Row {
        const char* name;
        std::string bytes;
        bool header;
    };
    // The middle line is given as raw bytes because 0x8790 and 0xED40 are second codes for
    // characters cp932 also holds elsewhere. Decoding and encoding them again could give the other
    // code, so the row passes only if unedited text keeps its own bytes.
    const std::string cp932 = EncodeCp932(U"\"氏名\",\"郵便番号\",\"住所\",\"電話\"\r\n") +
                              "\"\x8e\x52\x93\x63\",\"100-0001\",\"\x93\x8c\x8b\x9e\x87\x90\xed\x40\",\"03\"\r\n" +
                              EncodeCp932(U"\"佐藤\",\"060-0042\",\"札幌市\",\"011\"\r\n");
    // Postcodes with 〒 or without their leading 0, an empty last item, blank lines and a line
    // break inside quotes must all come back as typed, not in the form the record holds. The
    // quoted break does not end the line, so 佐藤 still counts as one record on one line.
    const std::string utf8 = "氏名,郵便番号,住所,メモ\n山田,〒100-0001,\"東京都,千代田\",\n\n\n佐藤,600042,\"札幌市\n中央区\","
                             "済\n";
    const Row rows[] = {
        {"cp932 with 0x8790 and 0xED40, CR LF", cp932, true},
        {"utf8 without a mark, LF, blank lines, quoted comma and line break", utf8, true},
        {"utf8 with a mark, CR, no last line end", "\xEF\xBB\xBF氏名,郵便番号,住所,x\r山田,100-0001,東京,1\r佐藤,1,2,3", true},
        {"utf16le", std::string("\xFF\xFE", 2) + [] {
             // Writes each character low byte first, so 山 (U+5C71) becomes 71 5C. One 16-bit unit
             // a character is enough only because none of this text lies above U+FFFF.
             std::string u;
             for (char32_t c : std::u32string(U"氏名,郵便番号,住所,x\r\n山田,100-0001,東京,1\r\n")) {
                 u.push_back(char(c & 0xFF));
                 u.push_back(char(c >> 8));
             }
             return u;
         }(),
         true},
        {"no header, one record a line", "山田,100-0001,東京,1\r\n佐藤,060-0042,札幌,2\r\n", false},
    };
    for (const Row& row : rows) {
        const std::string path = write("list.csv", row.bytes);
        ASSERT_TRUE(open(path, kThree, row.header)) << row.name;
        EXPECT_EQ(row.bytes, saved()) << row.name;
        // Reads the notes that saved() on the line before has just filled, so the two checks must
        // stay in this order.
        EXPECT_FALSE(notes.unencodable) << row.name;
    }
}

TEST_F(ImportSourceTest, RecordsThatStraddleLinesCannotBeWrittenBack) {
    // Two records on one line, read item after item without a header.
    const std::string path = write("list.csv", "山田,100-0001,東京,1,佐藤,060-0042,札幌,2\r\n");
    // Index 7 says four items a record, but the line holds eight, so two records share it and open
    // returns false.
    EXPECT_FALSE(open(path, kThree, false));
    // An attached source shows that the read itself succeeded and that perLine is what made open
    // fail.
    ASSERT_TRUE(book.Source);
    EXPECT_FALSE(book.Source->perLine);
}

// An export with the name in two columns, the address in three, a workplace, a joint name and a memo.
const Cols kTen = MakeCols({{0, U" 1"}, {8, U" 2"}, {1, U" 3"}, {2, U" 4+5+6"}, {3, U" 7"}, {5, U" 8"}, {6, U" 9"}, {7, U" 10"}});
// Ten items, kept here as UTF-8; the tests turn them into cp932 where they want that encoding.
// Items 4 to 6 make address 1 and item 7 is address 2.
const std::string kTenHeader = "\"姓\",\"名\",\"〒\",\"都道府県\",\"市区町村\",\"番地\",\"建物\",\"会社\",\"連名\",\"メモ\"\r\n";
const std::string kTenFirst = "\"山田\",\"太郎\",\"100-0001\",\"東京都\",\"千代田区千代田\",\"1-1\",\"\",\"ABC商事\",\"花子\",\"喪中\"\r\n";
// The record no edit touches: its line has to come back unchanged beside the edited one.
const std::string kTenSecond = "\"佐藤\",\"一郎\",\"060-0042\",\"北海道\",\"札幌市中央区\",\"大通西1\",\"\",\"\",\"\",\"\"\r\n";

TEST_F(ImportSourceTest, AnEditChangesExactlyTheItemsOfItsField) {
    struct Row {
        const char* name;
        std::function<void(AddressRecord&)> edit;
        std::string line;
        // Set only for the row whose address no longer fits its three items and lands whole in the
        // first.
        bool joined = false;
    };
    const Row rows[] = {
        {"given name", [](AddressRecord& r) { r.Name = U"山田次郎"; },
         "\"山田\",\"次郎\",\"100-0001\",\"東京都\",\"千代田区千代田\",\"1-1\",\"\",\"ABC商事\",\"花子\",\"喪中\"\r\n"},
        {"surname", [](AddressRecord& r) { r.Name = U"川田太郎"; },
         "\"川田\",\"太郎\",\"100-0001\",\"東京都\",\"千代田区千代田\",\"1-1\",\"\",\"ABC商事\",\"花子\",\"喪中\"\r\n"},
        {"whole name at a blank", [](AddressRecord& r) { r.Name = U"鈴木　花"; },
         "\"鈴木\",\"花\",\"100-0001\",\"東京都\",\"千代田区千代田\",\"1-1\",\"\",\"ABC商事\",\"花子\",\"喪中\"\r\n"},
        {"postcode", [](AddressRecord& r) { r.PostNo = U"100-0002"; },
         "\"山田\",\"太郎\",\"100-0002\",\"東京都\",\"千代田区千代田\",\"1-1\",\"\",\"ABC商事\",\"花子\",\"喪中\"\r\n"},
        {"the middle of a joined address", [](AddressRecord& r) { r.Addr1 = U"東京都千代田区千代田２－２"; },
         "\"山田\",\"太郎\",\"100-0001\",\"東京都\",\"千代田区千代田\",\"２－２\",\"\",\"ABC商事\",\"花子\",\"喪中\"\r\n"},
        {"a joined address rewritten whole", [](AddressRecord& r) { r.Addr1 = U"大阪府大阪市北区梅田１"; },
         "\"山田\",\"太郎\",\"100-0001\",\"大阪府大阪市北区梅田１\",\"\",\"\",\"\",\"ABC商事\",\"花子\",\"喪中\"\r\n", true},
        {"address 2", [](AddressRecord& r) { r.Addr2 = U"パーク\"ハイツ\",201"; },
         "\"山田\",\"太郎\",\"100-0001\",\"東京都\",\"千代田区千代田\",\"1-1\",\"パーク\"\"ハイツ\"\",201\",\"ABC商事\",\"花子\","
         "\"喪中\"\r\n"},
        {"workplace", [](AddressRecord& r) { r.Kinmu = U"ＸＹＺ工業"; },
         "\"山田\",\"太郎\",\"100-0001\",\"東京都\",\"千代田区千代田\",\"1-1\",\"\",\"ＸＹＺ工業\",\"花子\",\"喪中\"\r\n"},
        {"joint name, without the blanks reading put in front", [](AddressRecord& r) { r.Renmei = U"　　花江"; },
         "\"山田\",\"太郎\",\"100-0001\",\"東京都\",\"千代田区千代田\",\"1-1\",\"\",\"ABC商事\",\"花江\",\"喪中\"\r\n"},
    };
    for (const Row& row : rows) {
        const std::string path = write("ten.csv", EncodeCp932(FromUtf8(kTenHeader + kTenFirst + kTenSecond)));
        ASSERT_TRUE(open(path, kTen, true)) << row.name;
        row.edit(book.entry(0));
        // A copy, because the second open below replaces the book the edit was made in.
        const AddressRecord edited = book.entry(0);
        const std::string bytes = saved();
        // Compares the whole file, so a change to the header or to the second record fails the row
        // as well.
        EXPECT_EQ(EncodeCp932(FromUtf8(kTenHeader + row.line + kTenSecond)), bytes) << row.name;
        EXPECT_EQ(row.joined, notes.joinedIntoFirst) << row.name;
        // Read again, the file gives the edited record.
        write("ten.csv", bytes);
        ASSERT_TRUE(open(path, kTen, true)) << row.name;
        EXPECT_EQ(ToUtf8(edited.Name), ToUtf8(book.entry(0).Name)) << row.name;
        EXPECT_EQ(ToUtf8(edited.Addr1), ToUtf8(book.entry(0).Addr1)) << row.name;
        EXPECT_EQ(ToUtf8(edited.Renmei), ToUtf8(book.entry(0).Renmei)) << row.name;
    }
}

TEST_F(ImportSourceTest, AddedAndDeletedRecords) {
    const std::string path = write("ten.csv", EncodeCp932(FromUtf8(kTenHeader + kTenFirst + kTenSecond)));
    ASSERT_TRUE(open(path, kTen, true));
    // The editor deletes record 1 (the others move up) and adds one at the end.
    book.entry(0) = book.entry(1);
    // One record deleted and one added leave two, so count stays right without being set again.
    AddressRecord added;
    added.Name = U"高橋　健";
    added.PostNo = U"530-0001";
    // A new record has no old items to match, so the whole address goes into item 4 and items 5
    // and 6 stay empty.
    added.Addr1 = U"大阪府大阪市北区梅田１";
    added.Renmei = U"　　恵";
    book.entry(1) = added;
    // The kept record brings its own line with it, although it now stands first. The added one is
    // written in the manner of the file: quoted, ten items, CR LF, with "" where the record has
    // nothing.
    EXPECT_EQ(EncodeCp932(FromUtf8(kTenHeader + kTenSecond +
                                   "\"高橋\",\"健\",\"530-0001\",\"大阪府大阪市北区梅田１\",\"\",\"\",\"\",\"\",\"恵\",\"\"\r\n")),
              saved());
}

TEST_F(ImportSourceTest, AValueTheEncodingCannotHoldAsksForUtf8) {
    const std::string path = write("ten.csv", EncodeCp932(FromUtf8(kTenHeader + kTenFirst)));
    ASSERT_TRUE(open(path, kTen, true));
    // 𠮷 is U+20BB7, a character cp932 has no code for.
    book.entry(0).Addr2 = U"𠮷野ビル";
    // Only the notes matter here; the bytes are dropped.
    saved();
    EXPECT_TRUE(notes.unencodable);
    const std::string utf8 = saved(true);
    // The file had no mark, but the UTF-8 form gets one. Quoting and line ends stay as they were.
    EXPECT_EQ("\xEF\xBB\xBF" + kTenHeader +
                  "\"山田\",\"太郎\",\"100-0001\",\"東京都\",\"千代田区千代田\",\"1-1\",\"𠮷野ビル\",\"ABC商事\",\"花子\",\"喪中\"\r\n",
              utf8);
}

TEST_F(ImportSourceTest, AWorkbookIsSavedAsItsCsvTwin) {
    const std::string workbook = std::string(VARNEL_FIXTURES) + "/data/workbooks/workbook.xlsx";
    const Cols cols = MakeCols({{0, U" 1"}, {8, U" 2"}, {1, U" 3"}, {2, U" 4"}, {3, U" 5"}, {7, U" 5"}});
    ASSERT_TRUE(open(workbook, cols, true));
    EXPECT_EQ(book.Source->workbook, WorkbookKind::Xlsx);
    // Checks the path text alone: only the extension changes, and the directory need not exist.
    EXPECT_EQ(CsvTwinPath("/家/名簿.xlsx"), "/家/名簿.csv");
    const std::string csv = saved();
    // UTF-8 was not asked for, yet the twin of a workbook starts with the mark.
    EXPECT_TRUE(csv.starts_with("\xEF\xBB\xBF\"姓\",\"名\",\"郵便番号\""));
    // The twin reads as the workbook did.
    const std::vector<AddressRecord> before(&book.entry(0), &book.entry(0) + count);
    // Replaces book and count, which is why the workbook's records were copied out first.
    ASSERT_TRUE(open(write("名簿.csv", csv), cols, true));
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(before[size_t(i)], book.entry(i)) << i;
}

TEST_F(ImportSourceTest, AFileChangedOnDiskIsTold) {
    const std::string path = write("ten.csv", kTenHeader + kTenFirst);
    ASSERT_TRUE(open(path, kTen, true));
    EXPECT_TRUE(ImportFileUnchanged(*book.Source, path));
    // Same path, other content: the source still describes the first version, so the answer must
    // turn to false.
    write("ten.csv", kTenHeader + kTenSecond);
    EXPECT_FALSE(ImportFileUnchanged(*book.Source, path));
}

TEST_F(ImportSourceTest, ConversionToAStandardLayoutKeepsWhatItCanAndNamesTheRest) {
    const std::string path = write("ten.csv", kTenHeader + kTenFirst + kTenSecond);
    ASSERT_TRUE(open(path, kTen, true));
    // The layout follows from the columns in use; this list has a joint-name column, hence 個人連名.
    const std::u32string kind = ConversionKind(book.Source->cols);
    EXPECT_EQ(ToUtf8(kind), "個人連名");
    // Items are named by the list's own header. 会社 is read into a field the layout lacks, and メモ
    // is read by no field at all.
    EXPECT_EQ(ToUtf8(DroppedItems(*book.Source, kind)), "会社、メモ");
    // Converts a copy, so book keeps the records the result is compared with.
    AddressBook converted = book;
    converted.FileKind = kind;
    const std::string out = write("converted.csv", EncodeForFile(AddressFileText(converted, count)));
    const ReadResult back = ReadAddressRecordsFromFile(out, file_kind::Renmei, {});
    ASSERT_EQ(ReadStatus::Ok, back.status);
    ASSERT_EQ(2u, back.records.size());
    // Compares only fields the new layout can hold; the workplace is left out because it was
    // dropped.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(ToUtf8(book.entry(i).Name), ToUtf8(back.records[size_t(i)].Name));
        EXPECT_EQ(ToUtf8(book.entry(i).PostNo), ToUtf8(back.records[size_t(i)].PostNo));
        EXPECT_EQ(ToUtf8(book.entry(i).Addr1), ToUtf8(back.records[size_t(i)].Addr1));
        EXPECT_EQ(ToUtf8(book.entry(i).Renmei), ToUtf8(back.records[size_t(i)].Renmei));
    }
}

// Joint names and honorifics in columns of their own: each part of a changed joint name, and each honorific,
// goes back into its own item.
TEST_F(ImportSourceTest, JointNamesAndHonorificsGoBackIntoTheirItems) {
    const std::string header = "姓,名,敬称,郵便番号,住所,連名1,敬称1,連名2,敬称2\r\n";
    const std::string path =
        write("family.csv", EncodeCp932(FromUtf8(header + "山田,太郎,様,100-0001,東京都千代田区,花子,様,一郎,くん\r\n")));
    const Cols cols = MakeCols({{0, U" 1"}, {8, U" 2"}, {1, U" 4"}, {2, U" 5"}, {6, U" 6"}, {7, U" 9"}});
    InportJointItems joint;
    // The addressee's honorific is item 3. The second joint name is item 8, and "7, 9" gives the
    // honorifics of the first and second joint names in that order.
    joint.keisyou = U" 3";
    joint.renmei2 = U" 8";
    joint.renmeiKeisyou = U" 7, 9";
    ASSERT_TRUE(open(path, cols, true, joint));
    // Four items become one field: each name gets its blanks in front and its honorific in
    // brackets, with ／ between the two.
    EXPECT_EQ("　　花子（様）／　　一郎（くん）", ToUtf8(book.entry(0).Renmei));
    EXPECT_EQ(EncodeCp932(FromUtf8(header + "山田,太郎,様,100-0001,東京都千代田区,花子,様,一郎,くん\r\n")), saved());
    // The first part is unchanged, so items 6 and 7 stay, while 次郎 goes to item 8 and ちゃん to item
    // 9. The bracket after the name below goes to item 3 in the same way.
    book.entry(0).Renmei = U"　　花子（様）／　　次郎（ちゃん）";
    book.entry(0).Name = U"山田太郎（先生）";
    EXPECT_EQ(EncodeCp932(FromUtf8(header + "山田,太郎,先生,100-0001,東京都千代田区,花子,様,次郎,ちゃん\r\n")), saved());
    // 個人標準 has no place for joint names, so their honorifics go with them. 敬称 is not listed, as
    // the addressee's own honorific is kept.
    EXPECT_EQ("連名1、敬称1、連名2、敬称2", ToUtf8(DroppedItems(*book.Source, U"個人標準")));
    EXPECT_EQ("", ToUtf8(DroppedItems(*book.Source, U"個人連名")));
}

} // namespace
} // namespace varnel
