// The shape of a whole list: lines of the wrong item count, a header row, and the questions the windows ask
// about them before reading, answered by the scripted host.
#include "check/list_shape.h"
#include "check/opening_questions.h"

#include "data/address_book.h"
#include "preview/preview_layout.h"
#include "run/print_run.h"
#include "settings/settings.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"
#include "text/number_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace varnel {
namespace {

using testing_support::MakeUniqueTempDir;

// Builds a list of identical lines, each holding that many quoted one-character items and ending
// in CRLF. The items count up from あ by code point, so they differ within a line. Lines(2, 3)
// gives two lines of three items. No digit appears for small counts, so no item resembles a
// postcode, yet the first line must still not pass for a header, as it names no column.
std::u32string Lines(int lines, int items) {
    std::u32string text;
    for (int l = 0; l < lines; ++l) {
        for (int i = 0; i < items; ++i)
            text += (i ? U",\"" : U"\"") + std::u32string(1, char32_t(U'あ' + i)) + U"\"";
        text += U"\r\n";
    }
    return text;
}

// Import settings as the column texts hold them: cols[0], cols[1] and cols[2] give the one-based
// items of the name, the postcode and the first address line, and cols[7] the number of items in
// one record. Tests of the standard kinds pass 0, since their item count comes from the kind.
std::array<std::u32string, 9> ImportCols(int items) {
    std::array<std::u32string, 9> cols;
    cols[0] = U"1";
    cols[1] = U"4";
    cols[2] = U"5";
    cols[7] = PlainNumberText(items);
    return cols;
}

// These three helpers must split text just as the reader does. If they disagreed on quotes or
// blank lines, a question would be asked about lines the reader never sees that way.
TEST(LineItemCounts, FollowTheReadersItems) {
    // A quoted comma and a quoted line end stay inside their item; a trailing comma announces one more item;
    // blank lines hold none.
    const std::u32string text = U"\"a,b\",c\r\n\r\n   \r\nd,\"e\r\nf\",g\r\nh,i,\r\n";
    // The first line gives 2 because the comma in "a,b" is quoted. The two blank lines add no
    // entry, not even a 0. The item "e\r\nf" spans a line end, so d, it and g make one line of 3,
    // and the comma after i opens an empty third item.
    EXPECT_EQ(LineItemCounts(text), (std::vector<int>{2, 3, 3}));
    // The leading blank line is passed over, the space before x is dropped and the trailing comma
    // yields an empty last item.
    EXPECT_EQ(FirstLineItems(U"\r\n x,\"y\",\r\nz"), (std::vector<std::u32string>{U"x", U"y", U""}));
    // The first line ends at the first line end outside quotes, so the one between a and b goes
    // with it.
    EXPECT_EQ(WithoutFirstLine(U"\"a\r\nb\",c\r\nd,e\r\n"), U"d,e\r\n");
    // A quote that never closes is not passed over as a header: the reader must see it and say so.
    EXPECT_EQ(WithoutFirstLine(U"\"氏名,住所\r\n山田,東京\r\n"), U"\"氏名,住所\r\n山田,東京\r\n");
}

// One list opened as one kind. The items value is compared only where wrong is true; in the other
// rows it merely describes the list.
struct LayoutRow {
    const char* name;
    std::u32string text;
    std::u32string kind;
    int importItems;
    bool wrong;
    // True only for five-item lists opened as some other kind, the one case in which another kind
    // can be proposed by name.
    bool fitsKojin;
    int items;
};

// The leading :: matters: varnel has a testing namespace of its own, where ScriptedHost lives, and
// a plain testing:: in here would find that one instead of gtest's.
class FindLayoutTest : public ::testing::TestWithParam<LayoutRow> {};

TEST_P(FindLayoutTest, AsksOnlyWhenMostLinesDoNotFit) {
    const LayoutRow& row = GetParam();
    const LayoutFinding f = FindLayout(row.text, row.kind, ImportCols(row.importItems));
    EXPECT_EQ(f.wrong, row.wrong);
    EXPECT_EQ(f.fitsKojin, row.fitsKojin);
    if (row.wrong) {
        EXPECT_EQ(f.items, row.items);
    }
}

// A line fits when it holds one record, or several whole ones: 10 items are two records of 5, and
// an import of 10 takes 30. For the standard kinds 15 is already too many. Records broken over
// lines also pass, as with 3 + 2 items making 5. The threshold is more than half: 2 wrong lines of
// 4 raise nothing, 3 of 5 do, and the count reported is then that of the wrong lines, 6.
const LayoutRow kLayouts[] = {
    {"kojin_as_kojin", Lines(4, 5), U"個人標準", 0, false, false, 5},
    {"renmei_as_renmei", Lines(4, 6), U"個人連名", 0, false, false, 6},
    {"kinmu_as_kinmu", Lines(4, 6), U"勤務先", 0, false, false, 6},
    {"import_as_import", Lines(4, 11), U"インポート", 11, false, false, 11},
    {"six_as_kojin", Lines(5, 6), U"個人標準", 0, true, false, 6},
    {"five_as_renmei", Lines(6, 5), U"個人連名", 0, true, true, 5},
    {"five_as_kinmu", Lines(3, 5), U"勤務先", 0, true, true, 5},
    {"five_as_import", Lines(3, 5), U"インポート", 11, true, true, 5},
    {"four_as_kojin", Lines(3, 4), U"個人標準", 0, true, false, 4},
    {"records_broken_over_lines", U"a,b,c\r\nd,e\r\nf,g,h\r\ni,j\r\n", U"個人標準", 0, false, false, 3},
    {"two_records_a_line", Lines(3, 10), U"個人標準", 0, false, false, 10},
    // Three records a line and more: another program's export.
    {"three_records_a_line", Lines(3, 15), U"個人標準", 0, true, false, 15},
    {"thirty_as_kojin", Lines(3, 30), U"個人標準", 0, true, false, 30},
    {"thirty_as_import", Lines(3, 30), U"インポート", 10, false, false, 30},
    {"half_the_lines_wrong", Lines(2, 5) + Lines(2, 6), U"個人標準", 0, false, false, 5},
    {"more_than_half_wrong", Lines(2, 5) + Lines(3, 6), U"個人標準", 0, true, false, 6},
    {"empty", U"", U"個人標準", 0, false, false, 0},
};

// gtest builds the test names from these, so each row name must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Lists, FindLayoutTest, ::testing::ValuesIn(kLayouts),
                         [](const ::testing::TestParamInfo<LayoutRow>& info) { return std::string(info.param.name); });

// Two things together make a header: the postcode's place holds no digits, and some item names a
// column. Each of the two refusals below lacks one of them.
TEST(LooksLikeHeaderRow, TitlesWithoutAPostcode) {
    // For the import the postcode is the fourth item, where the eleven-column header has 郵便番号; the
    // standard kinds have it second.
    const auto cols = ImportCols(11);
    EXPECT_TRUE(LooksLikeHeaderRow(U"氏名,郵便番号,住所1,住所2,住所3\r\n", U"個人標準", cols));
    EXPECT_TRUE(LooksLikeHeaderRow(U"\"名前\",\"〒\",\"住所\",\"\",\"\"\r\n", U"個人連名", cols));
    EXPECT_TRUE(
        LooksLikeHeaderRow(U"姓,名,敬称,郵便番号,住所1,住所2,会社,部署,連名1,連名2,連名3\r\n", U"インポート", cols));
    // A record: its postcode holds digits, whatever its other items say.
    EXPECT_FALSE(LooksLikeHeaderRow(U"山田太郎,123-4567,住所不定,,\r\n", U"個人標準", cols));
    // No digits, but nothing names a column.
    EXPECT_FALSE(LooksLikeHeaderRow(U"山田太郎,,東京都,,\r\n", U"個人標準", cols));
}

// Both the kind and the setting must agree. A standard list keeps its first line even while the
// import setting says there is a header.
TEST(TextToRead, OnlyAnImportSaidToHaveAHeaderLosesItsFirstLine) {
    Settings s;
    s.InportHeader = U"Y";
    const std::u32string text = U"姓,名\r\n山田,太郎\r\n";
    EXPECT_EQ(TextToRead(text, U"インポート", s), U"山田,太郎\r\n");
    EXPECT_EQ(TextToRead(text, U"個人標準", s), text);
    s.InportHeader.clear();
    EXPECT_EQ(TextToRead(text, U"インポート", s), text);
}

// The header and the three lines all have 5 items, one short of the joint layout's 6, so the
// layout problem comes first, under record 0 for the list as a whole. The header follows as record
// 1, because records count from one.
TEST(CheckListShape, LayoutAsRecordZeroHeaderAsRecordOne) {
    const std::u32string text = U"氏名,郵便番号,住所1,住所2,住所3\r\n" + Lines(3, 5);
    const std::vector<ListProblem> found = CheckListShape(text, U"個人連名", ImportCols(0));
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].record, 0);
    EXPECT_EQ(found[0].kind, ProblemKind::WrongLayout);
    EXPECT_EQ(found[0].message, U"この一覧は１行に５項目で、「個人標準」の形です。");
    EXPECT_EQ(found[1].record, 1);
    EXPECT_EQ(found[1].kind, ProblemKind::HeaderRow);
    EXPECT_EQ(found[1].message, U"１行目は見出しのようです。");
    // Six items fit no kind that could be proposed with certainty, so the message only states the
    // count and the expected 5.
    EXPECT_EQ(CheckListShape(Lines(2, 6), U"個人標準", ImportCols(0))[0].message,
              U"この一覧は１行に６項目です。「個人標準」（５項目）の形ではありません。");
}

TEST(CheckListShape, AHeaderOfOtherColumnsCallsForAnImport) {
    struct Case {
        const char* name;
        std::u32string header;
        std::u32string kind;
        bool otherHeader;
    };
    const Case cases[] = {
        {"our own", U"氏名,郵便番号,住所1,住所2,住所3", U"個人標準", false},
        {"our own, blank headings", U"名前,〒,住所,,", U"個人標準", false},
        {"our own joint layout", U"氏名,〒,住所1,住所2,住所3,連名", U"個人連名", false},
        {"a workplace where the joint name stands", U"氏名,〒,住所1,住所2,住所3,会社", U"個人連名", true},
        {"surname and given name", U"姓,名,郵便番号,住所,メモ", U"個人標準", true},
        {"no header", U"山田,太郎,100-0001,東京都,", U"個人標準", false},
    };
    for (const Case& c : cases) {
        // The body lines get the kind's own item count, so the counts always fit and the header's
        // titles are the only ground left for calling for an import.
        const std::u32string text = c.header + U"\r\n" + Lines(3, int(StandardItemCount(c.kind)));
        const LayoutFinding f = FindLayout(text, c.kind, ImportCols(0));
        EXPECT_FALSE(f.wrong) << c.name;
        EXPECT_EQ(f.otherHeader, c.otherHeader) << c.name;
        EXPECT_EQ(CallsForImport(f), c.otherHeader) << c.name;
        const std::vector<ListProblem> found = CheckListShape(text, c.kind, ImportCols(0));
        // Only the first problem is looked at: a recognised header may also be reported on its
        // own, under record 1.
        const bool reported = !found.empty() && found[0].record == 0 && found[0].kind == ProblemKind::WrongLayout;
        EXPECT_EQ(reported, c.otherHeader) << c.name;
    }
    // An import is never asked to become one.
    EXPECT_FALSE(FindLayout(U"姓,名,〒,住所,メモ\r\n" + Lines(2, 5), U"インポート", ImportCols(5)).otherHeader);
}

// With a header, a line end closes a record whatever the number of items, so one short or long
// line cannot shift the records after it.
TEST(CheckListShape, AnImportUnderAHeaderReadsEachLineAsItsRecord) {
    Settings s;
    // Four items a record: name, postcode and two address lines, with the count in the eighth
    // column text.
    s.InportCols = {U" 1", U" 2", U" 3", U" 4", U"", U"", U"", U" 4", U""};
    s.InportHeader = U"Y";
    const std::u32string text = U"氏名,〒,住所1,住所2\r\n"
                                U"山田,100-0001,東京都\r\n"          // short: padded
                                U"\r\n"                              // empty: passed over
                                U"鈴木,200-0002,大阪府,北区,x,y\r\n" // long: its first items
                                U"佐藤,300-0003,\"愛知県\r\n名古屋市\",中区\r\n";
    ASSERT_TRUE(ReadsRecordPerLine(U"インポート", s));
    EXPECT_FALSE(ReadsRecordPerLine(U"個人標準", s));
    const std::u32string_view toRead = TextToRead(text, U"インポート", s);
    const ReadResult read = ReadAddressRecords(toRead, U"インポート", s.InportCols, true);
    ASSERT_EQ(read.status, ReadStatus::Ok);
    ASSERT_EQ(read.records.size(), 3u);
    EXPECT_EQ(read.records[0], (AddressRecord{U"山田", U"100-0001", U"東京都", U"", U"", U"", U""}));
    EXPECT_EQ(read.records[1], (AddressRecord{U"鈴木", U"200-0002", U"大阪府", U"北区", U"", U"", U""}));
    EXPECT_EQ(read.records[2], (AddressRecord{U"佐藤", U"300-0003", U"愛知県\r\n名古屋市", U"中区", U"", U"", U""}));
    // Read as items whatever the lines, the records shift and the items run out in the last one.
    EXPECT_EQ(ReadAddressRecords(toRead, U"インポート", s.InportCols).status, ReadStatus::ReadError);

    // The short line is padded without a report; only the long one loses items, here x and y. It
    // is record 2 since the empty line takes no number, and count is the 6 items found, not the 4
    // read.
    const std::vector<ListProblem> found = CheckListShape(toRead, U"インポート", s.InportCols, true);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].record, 2);
    EXPECT_EQ(found[0].kind, ProblemKind::WrongLayout);
    EXPECT_EQ(found[0].count, 6);
    EXPECT_EQ(found[0].message, U"この行は６項目で、１レコードの項目数（４）を超えた項目は読み込みません。");
}

// The host answers from a script, so each answer has to be queued before the call that asks. A
// question nobody queued fails the test at once, and an answer left unused fails it in TearDown.
// Silence is therefore tested simply by queueing nothing.
class OpeningQuestions : public ::testing::Test {
protected:
    void SetUp() override {
        SetDefaultSettings(settings, 0, 0);
        host.setOnUnexpected([](const std::string& what) { ADD_FAILURE() << what; });
    }
    void TearDown() override { EXPECT_TRUE(host.unanswered().empty()); }

    Settings settings;
    varnel::testing::ScriptedHost host;
};

TEST_F(OpeningQuestions, AWellFormedListOfEachKindIsReadWithoutAQuestion) {
    settings.InportCols = ImportCols(11);
    // std::pair deduces a pointer from each literal, so all four pairs share one type, which the
    // braced list needs despite the differing lengths of the names.
    for (const auto& [kind, items] : {std::pair{U"個人標準", 5}, std::pair{U"個人連名", 6}, std::pair{U"勤務先", 6},
                                      std::pair{U"インポート", 11}}) {
        const std::u32string text = Lines(3, items);
        const auto list = AskBeforeReading(text, kind, settings, host);
        ASSERT_TRUE(list);
        EXPECT_EQ(list->kind, kind);
        EXPECT_EQ(list->text, text);
    }
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(OpeningQuestions, FiveItemsOpenedAsAnotherKindProposeKojin) {
    const std::u32string text = Lines(3, 5);
    const std::u32string question = U"この一覧は１行に５項目で、「個人標準」の形です。";
    // The number is the index of the button pressed: 0 takes the proposed kind, 1 keeps the kind
    // asked for, 2 cancels and yields no list.
    host.expectThreeButtons(question, 0);
    EXPECT_EQ(AskBeforeReading(text, U"個人連名", settings, host)->kind, U"個人標準");
    EXPECT_EQ(host.buttons.back(), (std::vector<std::string>{"「個人標準」で開く", "このまま開く", "キャンセル"}));
    host.expectThreeButtons(question, 1);
    EXPECT_EQ(AskBeforeReading(text, U"勤務先", settings, host)->kind, U"勤務先");
    host.expectThreeButtons(question, 2);
    EXPECT_FALSE(AskBeforeReading(text, U"個人連名", settings, host));
}

// A standard list of another count offers the import settings (this question asked OK / Cancel before the
// import settings could be reached from it); an import of another count still asks OK / Cancel.
TEST_F(OpeningQuestions, AnyOtherCountAsksOkCancel) {
    const std::u32string question =
        U"この一覧は１行に６項目で、「個人標準」（５項目）の形ではありません。"
        U"ほかのプログラムの書き出した一覧なら、インポートの設定で項目を決めて開いてください。";
    host.expectThreeButtons(question, 1);
    const auto list = AskBeforeReading(Lines(5, 6), U"個人標準", settings, host);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->kind, U"個人標準");
    EXPECT_FALSE(list->toImportSettings);
    EXPECT_EQ(host.buttons.back(), (std::vector<std::string>{"インポートの設定へ", "このまま開く", "キャンセル"}));
    host.expectThreeButtons(question, 2);
    EXPECT_FALSE(AskBeforeReading(Lines(5, 6), U"個人標準", settings, host));
    // Going to the import settings still returns a result, told apart by toImportSettings; a
    // caller must look at that flag before reading the list.
    host.expectThreeButtons(question, 0);
    EXPECT_TRUE(AskBeforeReading(Lines(5, 6), U"個人標準", settings, host)->toImportSettings);
    settings.InportCols = ImportCols(11);
    // Twelve items are neither one record of 11 nor a whole multiple of it, so the import is
    // questioned too, with true standing for OK.
    host.expectQuestion(U"この一覧は１行に１２項目です。「インポート」（１１項目）として開きますか？", true);
    EXPECT_TRUE(AskBeforeReading(Lines(2, 12), U"インポート", settings, host));
}

// Refusing is not cancelling: the list is still read, with its header line as the first record.
TEST_F(OpeningQuestions, AHeaderRowIsSkippedOnOkOnly) {
    const std::u32string text = U"氏名,郵便番号,住所1,住所2,住所3\r\n" + Lines(2, 5);
    host.expectQuestion(kHeaderRowQuestion, true);
    EXPECT_EQ(AskBeforeReading(text, U"個人標準", settings, host)->text, Lines(2, 5));
    host.expectQuestion(kHeaderRowQuestion, false);
    EXPECT_EQ(AskBeforeReading(text, U"個人標準", settings, host)->text, text);
}

TEST_F(OpeningQuestions, AnImportSaidToHaveAHeaderSkipsItUnasked) {
    settings.InportCols = ImportCols(5);
    settings.InportHeader = U"Y";
    const std::u32string text = U"姓,名,敬称,郵便番号,住所\r\n" + Lines(2, 5);
    const auto list = AskBeforeReading(text, U"インポート", settings, host);
    EXPECT_EQ(list->text, Lines(2, 5));
    EXPECT_TRUE(list->recordPerLine);
    // Its rows are records whatever their length: no question about the layout.
    EXPECT_TRUE(
        AskBeforeReading(U"姓,名,敬称,郵便番号,住所\r\n" + Lines(2, 3) + Lines(1, 7), U"インポート", settings, host)
            ->recordPerLine);
    // A header passed over on the question makes an import's rows its records as well.
    settings.InportHeader.clear();
    host.expectQuestion(kHeaderRowQuestion, true);
    EXPECT_TRUE(AskBeforeReading(text, U"インポート", settings, host)->recordPerLine);
}

// The questions as the File menu meets them: the list is read as the answer says.
class NoPrinter : public PrintTarget {
public:
    // PrintRun needs a target to be constructed, but this test only opens lists, so no document is
    // ever wanted from it.
    std::unique_ptr<PageSink> openDocument() override { return nullptr; }
};

TEST_F(OpeningQuestions, OpeningAFiveItemListAsRenmeiReadsItAsKojin) {
    const std::filesystem::path dir = MakeUniqueTempDir("opening");
    const std::string path = (dir / "kojin.csv").string();
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is opened. Binary mode keeps each \r\n as written.
    std::ofstream(path, std::ios::binary) << "\"Yamada\",\"123-4567\",\"Tokyo\",\"1-1\",\"\"\r\n"
                                          << "\"Suzuki\",\"234-5678\",\"Osaka\",\"2-2\",\"\"\r\n";
    auto book = std::make_unique<AddressBook>();
    PreviewLayout preview;
    NoPrinter target;
    PrintRun run(*book, settings, preview, host, target);

    // The answers are queued in the order the run asks: first the file to open, then the layout
    // question.
    host.expectOpen(path);
    host.expectThreeButtons(U"この一覧は１行に５項目で、「個人標準」の形です。", 0);
    run.OpenAddressFile(U"個人連名");
    EXPECT_EQ(book->FileKind, U"個人標準");
    EXPECT_EQ(book->RecordCount.value(), 2);
    // The second record proves the list was read in fives; in sixes its name would have shifted.
    // Reading also turns the half-width letters full-width.
    EXPECT_EQ(book->entry(1).Name, U"Ｓｕｚｕｋｉ");

    host.expectOpen(path);
    host.expectThreeButtons(U"この一覧は１行に５項目で、「個人標準」の形です。", 2);
    // A marker in the book: if cancelling still read the file, the first name would be
    // overwritten.
    book->entry(0).Name = U"kept";
    run.OpenAddressFile(U"個人連名");
    EXPECT_EQ(book->FileKind, U"個人標準") << "the list read before keeps its kind";
    EXPECT_EQ(book->entry(0).Name, U"kept");
    // Only EXPECT checks stand above, which do not end the test, so the directory is removed even
    // after one has failed.
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace varnel
