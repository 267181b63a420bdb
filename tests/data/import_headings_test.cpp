// The table of heading words: which field a heading names, when a first line is a header, the settings the
// header lines of exported address books give, and the records those exports read into with them.
#include "data/import_headings.h"

#include "check/list_shape.h"
#include "data/address_file.h"
#include "text/codec.h"

#include "support/export_lists.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace varnel {
namespace {

using testing::ExpectRecords;
using testing::ExportCases;
using testing::kExports;

// A pointer to a pointer converts to no string, so the braces pick the vector's range constructor
// and each literal becomes a std::u32string.
std::vector<std::u32string> Cells(std::initializer_list<const char32_t*> cells) {
    return {cells.begin(), cells.end()};
}

TEST(ImportHeadingWords, WholeHeadingsAfterFolding) {
    struct Case {
        const char32_t* heading;
        std::optional<ImportField> field;
        HeadingPlace place = HeadingPlace::Any;
    };
    // The mark changes place, not field: 郵便番号 and 勤務先郵便番号 are both PostNo, the second as Work, yet
    // 勤務先 alone is the Kinmu field. Rows without a place expect Any, so a mark wrongly added fails
    // too.
    const Case cases[] = {
        {U"郵便番号", ImportField::PostNo},
        {U"郵便番号（自宅）", ImportField::PostNo, HeadingPlace::Home},
        {U"郵便番号 (自宅)", ImportField::PostNo, HeadingPlace::Home},
        {U"郵便番号【自宅】", ImportField::PostNo, HeadingPlace::Home},
        {U"自宅 7桁〒", ImportField::PostNo, HeadingPlace::Home},
        {U"ＺＩＰ", ImportField::PostNo},
        {U"zip code", ImportField::PostNo},
        {U"Address 1 - Postal Code", ImportField::PostNo},
        {U"勤務先郵便番号", ImportField::PostNo, HeadingPlace::Work},
        {U"勤務先", ImportField::Kinmu},
        {U"住所１", ImportField::Addr1},
        {U"　住所 2 ", ImportField::Addr2},
        {U"番地 2 (自宅)", ImportField::Addr2, HeadingPlace::Home},
        {U"携帯電話 ", std::nullopt},
        {U"氏名(姓)", ImportField::Surname},
        {U"LAST NAME", ImportField::Surname},
        {U"連名1(名)", ImportField::Renmei},
        {U"メモ", ImportField::Notes},
        // Never by the beginning of a heading.
        {U"住所不定", std::nullopt},
        {U"氏名よみ", std::nullopt},
        {U"郵便番号2", std::nullopt},
        {U"連名1(姓)", std::nullopt},
        {U"名前(ふりがな)", std::nullopt},
        {U"", std::nullopt},
    };
    for (const Case& c : cases) {
        const ImportHeading* row = FindImportHeading(c.heading);
        // Past this check a row that was found means c.field holds a value, so *c.field below can
        // be read.
        ASSERT_EQ(row != nullptr, c.field.has_value()) << ToUtf8(c.heading);
        if (row) {
            EXPECT_EQ(row->field, *c.field) << ToUtf8(c.heading);
            EXPECT_EQ(row->place, c.place) << ToUtf8(c.heading);
        }
    }
    // One row per heading word: two rows that fold alike would make the second one dead.
    std::vector<std::u32string> folded;
    for (const ImportHeading& h : ImportHeadings())
        folded.push_back(FoldHeading(h.word));
    // adjacent_find sees only equal neighbours, so the folded words have to be sorted before it
    // can find a repeat.
    std::sort(folded.begin(), folded.end());
    EXPECT_EQ(std::adjacent_find(folded.begin(), folded.end()), folded.end());
}

TEST(ImportHeadingWords, AHeaderNamesTwoFieldsAndHoldsNoPostcode) {
    struct Case {
        const char* name;
        std::vector<std::u32string> cells;
        bool header;
    };
    // 住所 twice counts as one field, so two matching cells are not enough. A postcode rules the
    // line out even beside good headings, with 〒 in front or in full-width digits without a
    // hyphen; the 1 in "Address 1 - Postal Code" does no harm.
    const Case cases[] = {
        {"our own layout", Cells({U"氏名", U"郵便番号", U"住所1", U"住所2", U"住所3"}), true},
        {"headings holding digits", Cells({U"Name", U"Address 1 - Postal Code"}), true},
        {"one field named twice", Cells({U"住所", U"住所", U"メールアドレス"}), false},
        {"one field only", Cells({U"氏名", U"電話", U"誕生日"}), false},
        {"a record", Cells({U"山田太郎", U"123-4567", U"東京都"}), false},
        {"headings beside a postcode", Cells({U"氏名", U"住所", U"〒100-0001"}), false},
        {"a seven-digit postcode", Cells({U"姓", U"名", U"１２３４５６７"}), false},
        {"an address that begins like a heading", Cells({U"住所不定", U"氏名不詳"}), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsHeaderLine(c.cells), c.header) << c.name;
    // These two take the raw text and the kind of list, not split cells. In the second, 1000001
    // stands among two good headings and still makes the line a record.
    EXPECT_TRUE(LooksLikeHeaderRow(U"氏名,郵便番号,住所1\r\n", U"個人標準", {}));
    EXPECT_FALSE(LooksLikeHeaderRow(U"氏名,1000001,住所1\r\n", U"インポート", {}));
}

// ASSERT macros need a function that returns void, so a failed read is only recorded here and the
// caller goes on with whatever text holds.
std::u32string ListText(const std::string& name) {
    std::u32string text;
    EXPECT_TRUE(ReadListText(kExports + name, text)) << name;
    return text;
}

// Takes the first line of each export through the whole chain: split into items, known as a
// header, mapped to columns, written as settings texts, and put to the check behind ＯＫ.
TEST(ImportHeadingWords, ExportHeadersGiveAMappingOkTakes) {
    struct Case {
        const char* file;
        // name, postcode, address 1-3, workplace, joint name, items, given name
        std::array<const char32_t*, 9> cols;
        // Only a sample: each of these must be among the unused headings, but others there do not
        // fail the test.
        std::vector<std::u32string> someUnused;
    };
    // Columns count from 1, with a blank in front, and an empty text means no column. Joined
    // columns stand in the order an address is written, so google_contacts.csv has 27+25+24,
    // against the order of the line. The items value is not the highest column used:
    // excel_address_book.csv uses none past 8 and has 10.
    const Case cases[] = {
        {"google_contacts.csv",
         {U" 3", U" 28", U" 27+25+24", U" 30", U"", U" 11", U"", U" 30", U" 1"},
         Cells({U"Notes", U"Address 1 - Formatted"})},
        // The work postcode and address come first in the line; the home ones win.
        {"outlook_japanese.csv",
         {U" 4", U" 21", U" 20+19+16", U" 17", U" 18", U" 6", U"", U" 27", U" 2"},
         Cells({U"郵便番号 (会社)", U"番地 (会社)", U"メモ"})},
        {"postal_service_postcards.csv",
         {U" 1", U" 6", U" 7+8+9", U" 10", U"", U" 11", U" 17", U" 22", U" 2"},
         Cells({U"連名1(姓:自宅欄)", U"フリガナ(姓)"})},
        {"postcard_suite_home_mark.csv",
         {U" 1", U" 13", U" 14", U" 15", U" 16", U" 41", U" 45", U" 61", U" 2"},
         Cells({U"姓名", U"会社〒", U"会社住所1", U"メモ1"})},
        {"postcard_suite_seven_digits.csv",
         {U" 1", U" 5", U" 6", U" 7", U" 8", U" 9", U" 12", U" 23", U" 2"},
         Cells({U"連名4", U"敬称(連名４)"})},
        {"web_peer_short_rows.csv",
         {U" 1", U" 3", U" 4+5+6+7", U" 8", U"", U" 9", U" 10", U" 11", U" 2"},
         Cells({U"備考"})},
        {"typst_package.csv", {U" 1", U" 3", U" 4", U"", U"", U"", U"", U" 4", U" 2"}, {}},
        {"google_sheet.csv", {U" 1", U" 2", U" 3", U" 4", U"", U" 5", U" 6", U" 6", U""}, {}},
        {"excel_address_book.csv",
         {U" 2", U" 4", U" 5+6+7", U" 8", U"", U"", U"", U" 10", U""},
         Cells({U"No", U"ふりがな", U"電話番号", U"備考"})},
        {"windows_address_book.csv",
         {U" 2", U" 9", U" 10+8+7", U"", U"", U" 25", U"", U" 29", U" 1"},
         Cells({U"表示名", U"郵便番号 (会社)", U"メモ"})},
    };
    for (const Case& c : cases) {
        const std::vector<std::u32string> header = FirstLineItems(ListText(c.file));
        EXPECT_TRUE(IsHeaderLine(header)) << c.file;
        const std::optional<InportHeaderColumns> columns = InportValuesFromHeader(header);
        ASSERT_TRUE(columns) << c.file;
        const std::array<std::u32string, 9> cols = InportColsFromHeader(*columns);
        for (size_t i = 0; i < cols.size(); ++i)
            EXPECT_EQ(ToUtf8(cols[i]), ToUtf8(c.cols[i])) << c.file << " InportCols " << i;
        // Store, not WarnThenStore or Refuse, means that name, postcode, address 1 and item count
        // all came out set.
        EXPECT_EQ(CheckInportOk(columns->values), InportOk::Store) << c.file;
        for (const std::u32string& unused : c.someUnused)
            EXPECT_NE(std::find(columns->unused.begin(), columns->unused.end(), unused), columns->unused.end())
                << c.file << " leaves out " << ToUtf8(unused);
    }
}

TEST(ImportHeadingWords, HomeOverWorkAndTheFirstColumnOfAField) {
    // A work address is used when the list has no home one.
    const auto work = InportValuesFromHeader(Cells({U"氏名", U"勤務先郵便番号", U"勤務先住所1", U"勤務先"}));
    ASSERT_TRUE(work);
    // Name 1, postcode 2, address 1 from column 3, workplace 4, and 4 items: with no home
    // headings, the work ones fill the same slots.
    EXPECT_EQ(work->values, (InportValues{1, 2, 3, 0, 0, 4, 0, 4, 0}));
    // A home address is never pieced together with a work city.
    const auto home = InportValuesFromHeader(Cells({U"氏名", U"市区町村 (会社)", U"都道府県 (自宅)", U"番地 (自宅)"}));
    ASSERT_TRUE(home);
    // Slot 2 is address 1. The home prefecture in column 3 and the home street in column 4 are
    // joined, and the work city in column 2 stays out although no home city is given.
    EXPECT_EQ(home->joins[2], (InportItems{3, 4}));
    EXPECT_EQ(UnusedHeadingsLine(home->unused), U"使わない項目：市区町村 (会社)");
    // A 住所 column beside named parts holds what they leave out, in the order an address is written.
    for (const auto& [cells, joined] :
         {std::pair{Cells({U"氏名", U"〒", U"番地", U"住所"}), InportItems{4, 3}},
          std::pair{Cells({U"氏名", U"〒", U"住所1", U"都道府県"}), InportItems{4, 3}},
          std::pair{Cells({U"氏名", U"〒", U"番地", U"町域", U"市区町村", U"都道府県"}), InportItems{6, 5, 4, 3}}})
        EXPECT_EQ(InportValuesFromHeader(cells)->joins[2], joined) << ToUtf8(cells[2]);
    // Four numbered address lines: the first three make address 1.
    const auto four =
        InportValuesFromHeader(Cells({U"氏名", U"〒", U"自宅住所1", U"自宅住所2", U"自宅住所3", U"自宅住所4"}));
    ASSERT_TRUE(four);
    // Columns 3, 4 and 5 go into address 1, and column 6 moves up into address 2, so the fourth
    // line is not lost.
    EXPECT_EQ(four->joins[2], (InportItems{3, 4, 5}));
    EXPECT_EQ(four->joins[3], (InportItems{6}));
    EXPECT_EQ(UnusedHeadingsLine(four->unused), U"");
}

TEST(ImportHeadingWords, EachExportReadsWithTheSettingsOfItsHeader) {
    for (const auto& c : ExportCases()) {
        const std::u32string text = ListText(c.file);
        const auto columns = InportValuesFromHeader(FirstLineItems(text));
        ASSERT_TRUE(columns) << c.file;
        // The header has to come off first, or it would be read as one more record. The mapping
        // goes in as settings texts, so joined items such as 27+25+24 are parsed again on the way.
        const ReadResult read =
            ReadAddressRecords(WithoutFirstLine(text), U"インポート", InportColsFromHeader(*columns), true);
        ASSERT_EQ(read.status, ReadStatus::Ok) << c.file;
        ExpectRecords(c.file, read.records, c.records);
    }
}

} // namespace
} // namespace varnel
