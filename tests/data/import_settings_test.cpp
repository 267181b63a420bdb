// The import settings' rules without a window: panel texts and typed values, ＯＫ's checks, the columns a
// header line names, the sample of a list's first lines, and an import that passes over its header line.
#include "data/import_settings.h"

#include "data/import_headings.h"

#include "check/list_shape.h"
#include "data/address_file.h"
#include "data/quoted_items.h"
#include "settings/settings.h"
#include "text/codec.h"
#include "text/number_text.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

TEST(InportPanels, ValuesTextsAndTypedNumbers) {
    // Zero means no column and shows as an empty panel; the other values get one blank in front.
    EXPECT_EQ(ToUtf8(InportPanelText(0)), "");
    EXPECT_EQ(ToUtf8(InportPanelText(7)), " 7");
    EXPECT_EQ(ToUtf8(InportPanelText(1000)), " 1000");

    // A stored text gives a number whatever these rows hold: no number or a negative one gives 0,
    // 2000 is cut to 1000, and a half goes to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
    const std::pair<const char32_t*, int> stored[] = {{U"", 0},         {U" 7", 7}, {U"7", 7},    {U"abc", 0},
                                                      {U" 2000", 1000}, {U"-3", 0}, {U" 2.5", 2}, {U" 3.5", 4}};
    for (auto [text, value] : stored)
        EXPECT_EQ(InportValueOfText(text), value) << ToUtf8(text);

    // Typed text is held to stricter rules: -1 and 1.5 give no value, where a stored -3 gives 0
    // and a stored 2.5 gives 2. 99999999999 does not fit in 32 bits and must still come out as
    // 1000.
    const std::pair<const char32_t*, std::optional<int>> typed[] = {{U"7", 7},
                                                                    {U"７", 7},
                                                                    {U" 12 ", 12},
                                                                    {U"", 0},
                                                                    {U"　", 0},
                                                                    {U"1200", 1000},
                                                                    {U"99999999999", 1000},
                                                                    {U"x", std::nullopt},
                                                                    {U"-1", std::nullopt},
                                                                    {U"1.5", std::nullopt},
                                                                    {U"1 2", std::nullopt}};
    for (auto [text, value] : typed)
        EXPECT_EQ(TypedInportValue(text), value) << ToUtf8(text);
}

TEST(InportPanels, SeveralItemsJoinedInOneSetting) {
    // The order is kept as typed, so 6+4 is not sorted. An empty text is an empty list, but each
    // side of a plus needs a number above 0, which is why 4+0 is refused.
    const std::pair<const char32_t*, std::optional<InportItems>> typed[] = {{U"4+5+6", InportItems{4, 5, 6}},
                                                                            {U"４＋５＋６", InportItems{4, 5, 6}},
                                                                            {U" 4 + 5 ", InportItems{4, 5}},
                                                                            {U"6+4", InportItems{6, 4}},
                                                                            {U"7", InportItems{7}},
                                                                            {U"", InportItems{}},
                                                                            {U"4+", std::nullopt},
                                                                            {U"+4", std::nullopt},
                                                                            {U"4++5", std::nullopt},
                                                                            {U"4+x", std::nullopt},
                                                                            {U"4+0", std::nullopt}};
    for (auto [text, items] : typed)
        EXPECT_EQ(TypedInportItems(text), items) << ToUtf8(text);

    // Stored as the panel shows it; read back item by item; an earlier version's reader takes the number
    // value of the text, the first item, and so does the scroll bar.
    const std::u32string stored = InportItemsText({4, 5, 6});
    EXPECT_EQ(ToUtf8(stored), " 4+5+6");
    EXPECT_EQ(InportItemsOfText(stored), (InportItems{4, 5, 6}));
    // Reading the number stops at the plus, so " 4+5+6" counts as 4.
    EXPECT_EQ(NumberValue(stored), 4);
    EXPECT_EQ(InportValueOfText(stored), 4);
    EXPECT_EQ(InportItemsText({}), U"");
    EXPECT_EQ(InportItemsOfText(U" 7"), (InportItems{7}));
    EXPECT_EQ(InportItemsOfText(U""), (InportItems{}));
    // Each item is rounded by itself, a half to the even neighbour: 2.5 becomes 2 and 3 stays.
    EXPECT_EQ(InportItemsOfText(U" 2.5+3"), (InportItems{2, 3}));
}

TEST(InportPanels, RowsStandInTheDesignedOrder) {
    std::vector<int> columns;
    for (const InportRow& row : kInportRows)
        columns.push_back(row.column);
    // The given name is column 8 but stands in the second row, beside the name. A row's position
    // is therefore not its index in the settings; use row.column to get from one to the other.
    EXPECT_EQ(columns, (std::vector<int>{0, 8, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(std::string(kInportRows[1].panel), "txtInport2");
    EXPECT_EQ(ToUtf8(kInportRows[8].caption), "１レコードの項目数：");
}

TEST(InportOkCheck, TheFourRequiredValues) {
    struct Case {
        const char* name;
        InportValues values;
        InportOk outcome;
    };
    // Slots 0, 1, 2 and 7 are required. None set warns and stores, some set refuses, all set
    // stores. Optional slots do not count: the second row fills five and still only warns. Values
    // are not compared with each other, so column 9 passes with an item count of 3.
    const Case cases[] = {
        {"nothing set", {0, 0, 0, 0, 0, 0, 0, 0, 0}, InportOk::WarnThenStore},
        {"only optional items", {0, 0, 0, 4, 5, 6, 7, 0, 2}, InportOk::WarnThenStore},
        {"only the name", {1, 0, 0, 0, 0, 0, 0, 0, 0}, InportOk::Refuse},
        {"no item count", {1, 2, 3, 0, 0, 0, 0, 0, 0}, InportOk::Refuse},
        {"the four", {1, 2, 3, 0, 0, 0, 0, 5, 0}, InportOk::Store},
        {"repeats and beyond the count", {9, 9, 9, 9, 0, 0, 0, 3, 0}, InportOk::Store},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckInportOk(c.values), c.outcome) << c.name;
}

std::vector<std::u32string> Cells(std::initializer_list<const char32_t*> cells) {
    return {cells.begin(), cells.end()};
}

TEST(InportHeader, CellsNameTheColumns) {
    struct Case {
        const char* name;
        std::vector<std::u32string> cells;
        InportValues values; // name, postcode, addr 1-3, workplace, joint, items, given
    };
    // In the first row 姓 in column 1 fills the name slot and 名 in column 2 the last one, セイ and メイ
    // are passed over, and eleven cells give 11 items. The given name is used only beside a
    // surname: where 名前 fills the name slot, it stays 0.
    const Case cases[] = {
        {"surname and given name apart",
         Cells({U"姓", U"名", U"セイ", U"メイ", U"〒", U"住所1", U"住所2", U"住所3", U"会社名", U"連名1", U"メモ"}),
         {1, 5, 6, 7, 8, 9, 10, 11, 2}},
        {"our own joint layout",
         Cells({U"氏名", U"郵便番号", U"住所１", U"住所２", U"住所３", U"宛名連名"}),
         {1, 2, 3, 4, 5, 0, 6, 6, 0}},
        {"a full name wins over a later surname", Cells({U"名前", U"姓", U"名", U"住所"}), {1, 0, 4, 0, 0, 0, 0, 4, 0}},
        {"the first of three joint names", Cells({U"連名1", U"連名2", U"連名3", U"宛名"}), {4, 0, 0, 0, 0, 0, 1, 4, 0}},
        {"the first cell of a column wins",
         Cells({U"〒", U"郵便番号", U"勤務先", U"会社"}),
         {0, 1, 0, 0, 0, 3, 0, 4, 0}},
        {"blanks around a cell", Cells({U" 氏名 ", U"　住所１"}), {1, 0, 2, 0, 0, 0, 0, 2, 0}},
        {"a given name without a surname is not used", Cells({U"名", U"住所1"}), {0, 0, 2, 0, 0, 0, 0, 2, 0}},
    };
    for (const Case& c : cases) {
        const std::optional<InportHeaderColumns> columns = InportValuesFromHeader(c.cells);
        ASSERT_TRUE(columns) << c.name;
        EXPECT_EQ(columns->values, c.values) << c.name;
    }
    // A record or an empty line gives no value at all, not nine zeros, so a caller can tell it
    // from a header.
    EXPECT_EQ(InportValuesFromHeader(Cells({U"山田太郎", U"100-0001", U"東京都"})), std::nullopt);
    EXPECT_EQ(InportValuesFromHeader({}), std::nullopt);
}

TEST(InportSample, FirstLinesAsTheReaderSeesThem) {
    // The empty first line is passed over, the line break inside quotes stays in its cell, and a
    // bare LF ends a line. That makes four lines, and the limit of 3 leaves out g.
    const InportSample sample = ReadInportSample(U"\r\n\"a\",\"b\r\nc\",d\r\ne,,\r\nf\ng\r\n", 3);
    ASSERT_TRUE(sample.opened);
    ASSERT_EQ(sample.lines.size(), 3u);
    EXPECT_EQ(sample.lines[0], (Cells({U"a", U"b\r\nc", U"d"})));
    EXPECT_EQ(sample.lines[1], (Cells({U"e", U"", U""})));
    EXPECT_EQ(sample.lines[2], (Cells({U"f"})));
    EXPECT_FALSE(ReadInportSampleFile(std::string(VARNEL_FIXTURES) + "/data/no_such.csv", 3).opened);
}

TEST(QuotedItemReaderLines, NextLineReadsUpToTheLineEndOutsideQuotes) {
    QuotedItemReader reader(U"x,\"y\r\nz\"\r\n\"open");
    std::vector<std::u32string> items;
    EXPECT_EQ(reader.nextLine(items), QuotedItemReader::Status::Item);
    EXPECT_EQ(items, (Cells({U"x", U"y\r\nz"})));
    // The text ends inside the quote, which has a status of its own, neither Item nor End.
    EXPECT_EQ(reader.nextLine(items), QuotedItemReader::Status::UnterminatedQuote);
    QuotedItemReader empty(U"\r\n");
    // A lone line end is no line with one empty item; the reader goes straight to End.
    EXPECT_EQ(empty.nextLine(items), QuotedItemReader::Status::End);
}

TEST(ImportHeaderSkip, EveryDataRowAndNoneOfTheHeader) {
    Settings settings;
    settings.InportCols = {U" 1", U" 3", U" 4", U"", U"", U"", U"", U" 4", U" 2"};
    settings.InportHeader = U"Y";
    // The quoted line break makes the header two lines of text. Cutting at the first line end
    // would leave the rest of that cell in front of the first record.
    const std::u32string text = U"\"姓\",\"名\",\"〒\",\"住所\r\n(1行目)\"\r\n鈴木,一,100-0001,東京都\r\n"
                                U"佐藤,花子,200-0002,大阪府\r\n";
    // settings is captured by reference, so clearing InportHeader further down changes what the
    // same call reads.
    auto read = [&](std::u32string_view list, std::u32string_view kind) {
        return ReadAddressRecords(TextToRead(list, kind, settings), kind, settings.InportCols);
    };
    const ReadResult skipped = read(text, file_kind::Inport);
    ASSERT_EQ(skipped.status, ReadStatus::Ok);
    ASSERT_EQ(skipped.records.size(), 2u);
    // 鈴木 and 一 are joined with a full-width blank between them, 佐藤 and 花子 without one.
    EXPECT_EQ(ToUtf8(skipped.records[0].Name), "鈴木　一");
    EXPECT_EQ(ToUtf8(skipped.records[1].Name), "佐藤花子");
    EXPECT_EQ(ToUtf8(skipped.records[1].PostNo), "200-0002");
    // A header alone is a list of no records; the standard layouts have no header line to pass over.
    EXPECT_EQ(read(U"姓,名,〒,住所\r\n", file_kind::Inport).records.size(), 0u);
    // InportHeader is still Y here; the line is kept because of its kind, Kojin.
    EXPECT_EQ(read(U"a,b,c,d,e\r\n", file_kind::Kojin).records.size(), 1u);
    // Without the setting the header is read as a record of its own.
    settings.InportHeader.clear();
    // The header and two data rows; the line break inside quotes does not make a fourth.
    EXPECT_EQ(read(text, file_kind::Inport).records.size(), 3u);
}

} // namespace
} // namespace varnel
