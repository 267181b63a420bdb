// The record check: one row per kind of problem, the card's edges to the tenth of a millimetre, and each
// printed character told to the field it came from.
#include "check/list_check.h"

#include "data/address_book.h"
#include "data/address_file.h"
#include "settings/settings.h"
#include "text/codec.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace varnel {
namespace {

// Every face draws everything but the characters listed.
class FakeCoverage : public GlyphCoverage {
public:
    explicit FakeCoverage(std::u32string missing) : m_missing(std::move(missing)) {}
    bool canDraw(const std::u32string&, char32_t c) override { return m_missing.find(c) == std::u32string::npos; }

private:
    std::u32string m_missing;
};

Settings Defaults() {
    Settings s;
    SetDefaultSettings(s, 0, 0);
    s.PostNoKeta = U"7";
    return s;
}

AddressRecord Clean() {
    AddressRecord r;
    r.Name = U"山田太郎";
    r.PostNo = U"123-4567";
    r.Addr1 = U"東京都千代田区";
    r.Addr2 = U"丸の内１－１";
    return r;
}

struct Row {
    const char* name;
    std::function<void(AddressRecord&, Settings&)> change;
    // Expected: field, code, value, message (empty: not compared); no row: a clean record.
    std::vector<std::tuple<std::string, std::string, std::u32string, std::u32string>> expected;
};

std::string Name(ProblemField f) {
    return std::string(ProblemFieldName(f));
}

class CheckRecordTest : public testing::TestWithParam<Row> {};

TEST_P(CheckRecordTest, FindsExactlyTheProblem) {
    AddressRecord r = Clean();
    Settings s = Defaults();
    GetParam().change(r, s);
    FakeCoverage glyphs(U"𠮷");
    ListChecker checker(s, &glyphs);
    const std::vector<ListProblem> found = checker.checkRecord(r, 7);
    ASSERT_EQ(found.size(), GetParam().expected.size()) << (found.empty() ? "" : ToUtf8(found.front().message));
    for (size_t i = 0; i < found.size(); ++i) {
        const auto& [field, code, value, message] = GetParam().expected[i];
        EXPECT_EQ(found[i].record, 7);
        EXPECT_EQ(Name(found[i].field), field) << i;
        EXPECT_EQ(std::string(ProblemCode(found[i].kind)), code) << i;
        EXPECT_EQ(ToUtf8(found[i].value), ToUtf8(value)) << i;
        if (!message.empty()) {
            EXPECT_EQ(ToUtf8(found[i].message), ToUtf8(message)) << i;
        }
    }
}

const Row kRows[] = {
    {"clean", [](AddressRecord&, Settings&) {}, {}},
    {"clean_joint_and_work",
     [](AddressRecord& r, Settings&) {
         r.Renmei = U"　　花子";
         r.Kinmu = U"株式会社日本物産　営業部";
     },
     {}},
    {"address_cut",
     [](AddressRecord& r, Settings&) { r.Addr1 = U"東京都千代田区丸の内一丁目二番三号新丸の内ビル二階"; },
     {{"Addr1", "cut", U"三号新丸の内ビル二階", U"住所１が１５文字を超えています（２５文字）"}}},
    {"address_cut_after_conversion",
     // Each long-vowel mark becomes two characters; 14 stored characters print as 16.
     [](AddressRecord& r, Settings& s) {
         r.Addr2 = U"コーポラスガーデンハイツ１０１";
         s.KanaCyo = U"｜｜";
     },
     {{"Addr2", "cut", U"０１", U"住所２が１５文字を超えています（１７文字）"}}},
    {"workplace_cut",
     [](AddressRecord& r, Settings&) { r.Kinmu = U"国立研究開発法人情報通信研究所　企画室"; },
     {{"Kinmu", "cut", U"　企画室", U"勤務先が１５文字を超えています（１９文字）"}}},
    {"name_cut",
     [](AddressRecord& r, Settings&) { r.Name = U"寿限無寿限無五劫の擦り切れ"; },
     {{"Name", "cut", U"り切れ", U"氏名が１０文字を超えています（１３文字）"}}},
    {"joint_name_cut",
     [](AddressRecord& r, Settings&) { r.Renmei = U"　　あいうえおかきくけこさ"; },
     {{"Renmei", "cut", U"さ", U"連名が１０文字を超えています（１１文字）"}}},
    {"postcode_empty",
     [](AddressRecord& r, Settings&) { r.PostNo.clear(); },
     {{"PostNo", "postcode-empty", U"", U"郵便番号がありません"}}},
    {"postcode_characters",
     [](AddressRecord& r, Settings&) { r.PostNo = U"〒123-4567"; },
     {{"PostNo", "postcode-characters", U"〒", U"郵便番号に数字とハイフン以外の文字があります（「〒」）"}}},
    {"postcode_form",
     [](AddressRecord& r, Settings&) { r.PostNo = U"1234-567"; },
     {{"PostNo", "postcode-form", U"1234-567", U"郵便番号が「１２３－４５６７」の形ではありません（1234-567）"}}},
    {"postcode_seven_digits_is_a_form", [](AddressRecord& r, Settings&) { r.PostNo = U"1234567"; }, {}},
    {"postcode_five_boxes",
     [](AddressRecord&, Settings& s) { s.PostNoKeta = U"5"; },
     {{"PostNo", "postcode-digits-lost", U"67", U"郵便番号の「67」は印刷されません（郵便番号５桁の設定）"}}},
    {"postcode_five_boxes_without_hyphen",
     [](AddressRecord& r, Settings& s) {
         r.PostNo = U"1234567";
         s.PostNoKeta = U"5";
     },
     {{"PostNo", "postcode-digits-lost", U"47", U""}}},
    {"name_empty", [](AddressRecord& r, Settings&) { r.Name = U"　"; }, {{"Name", "empty", U"", U"氏名がありません"}}},
    {"first_address_line_empty",
     [](AddressRecord& r, Settings&) { r.Addr1.clear(); },
     {{"Addr1", "empty", U"", U"住所１がありません"}}},
    {"halfwidth_kana",
     [](AddressRecord& r, Settings&) { r.Addr3 = U"ＡＢＣﾋﾞﾙ３Ｆ"; },
     {{"Addr3", "halfwidth-kana", U"ﾋﾞﾙ", U"住所３に半角カナがあります（「ﾋﾞﾙ」）"}}},
    {"missing_glyph",
     [](AddressRecord& r, Settings&) { r.Name = U"𠮷田太郎"; },
     {{"Name", "missing-glyph", U"𠮷", U"氏名の「𠮷」は「ＭＳ 明朝」で印字できません"}}},
    {"off_the_card_at_the_bottom",
     // Pitch round(130 / 15) = 9: cell 14 starts at 131 mm and ends 6.35 mm lower, past 136.
     [](AddressRecord& r, Settings& s) {
         s.AddrZencyo = U"130";
         r.Addr1 = U"東京都千代田区丸の内一丁目二番";
     },
     {{"Addr1", "off-card", U"二", U"住所１の１４文字目「二」がはがきの外に出ます"}}},
    {"on_the_postcode_boxes",
     [](AddressRecord& r, Settings& s) {
         s.PrintPosV[1] = U"-7";
         r.Addr2.clear();
     },
     {{"Addr1", "on-postcode-boxes", U"東", U"住所１の１文字目「東」が郵便番号の枠に重なります"}}},
    {"padding_spaces_print_nothing",
     // Line 2 pushed down with spaces: the spaces stand on the postcode boxes, its characters do not.
     [](AddressRecord& r, Settings& s) {
         s.PrintPosV[1] = U"-7";
         s.AddrBotom = U"Y";
         r.Addr1.clear();
     },
     {{"Addr1", "empty", U"", U"住所１がありません"}}},
    {"on_the_stamp",
     [](AddressRecord&, Settings& s) { s.PrintPosH[2] = U"-20"; },
     {{"Name", "on-stamp", U"山", U"氏名の１文字目「山」が切手の位置に重なります"}}},
};

INSTANTIATE_TEST_SUITE_P(Kinds, CheckRecordTest, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

// Problems of one kind for a clean record under changed settings.
std::vector<ListProblem> Found(ProblemKind kind, const std::function<void(Settings&)>& change, bool sender = false) {
    Settings s = Defaults();
    change(s);
    AddressRecord r = Clean();
    r.Addr1 = U"東京都千代田区丸の内一丁目二番"; // down to the last cell
    r.Renmei = U"　　花子";
    ListChecker checker(s, nullptr);
    std::vector<ListProblem> all = sender ? checker.checkSender() : checker.checkRecord(r, 1);
    std::vector<ListProblem> of;
    for (const ListProblem& p : all)
        if (p.kind == kind)
            of.push_back(p);
    return of;
}

struct Edge {
    const char* name;
    std::function<void(Settings&)> change;
    bool sender;
    bool off;
};

class CardEdgeTest : public testing::TestWithParam<Edge> {};

// The card runs from CardPosH to CardPosH + 100 across and from CardPosV - 12 to CardPosV + 136 down; 18 pt
// is 6.35 mm.
TEST_P(CardEdgeTest, OffOnlyPastTheEdge) {
    EXPECT_EQ(Found(ProblemKind::OffCard, GetParam().change, GetParam().sender).size(), GetParam().off ? 1u : 0u);
}

const Edge kEdges[] = {
    {"right_inside", [](Settings& s) { s.PrintPosH[1] = U"13.6"; }, false, false},
    {"right_outside", [](Settings& s) { s.PrintPosH[1] = U"13.7"; }, false, true},
    {"bottom_inside", [](Settings& s) { s.PrintPosV[1] = U"31.6"; }, false, false},
    {"bottom_outside", [](Settings& s) { s.PrintPosV[1] = U"31.7"; }, false, true},
    // Seven 16 pt digits stand 1.18 mm below the boxes' top line, centred in their 8 mm boxes.
    {"top_inside", [](Settings& s) { s.PrintPosV[0] = U"-13.1"; }, false, false},
    {"top_outside", [](Settings& s) { s.PrintPosV[0] = U"-13.2"; }, false, true},
    // The sender postcode line starts 10 mm from the card's left edge.
    {"left_inside", [](Settings& s) { s.Sasidasi = U"Y", s.PrintPosH[3] = U"-10"; }, true, false},
    {"left_outside", [](Settings& s) { s.Sasidasi = U"Y", s.PrintPosH[3] = U"-10.1"; }, true, true},
    // The card moves with its position, and everything on it with the card.
    {"card_moved", [](Settings& s) { s.CardPosH = U"13.7", s.CardPosV = U"31.7"; }, false, false},
};

INSTANTIATE_TEST_SUITE_P(Edges, CardEdgeTest, testing::ValuesIn(kEdges),
                         [](const testing::TestParamInfo<Edge>& info) { return std::string(info.param.name); });

// A New-Year card's sender: "code field-label message" of every problem of the sender block.
std::vector<std::string> SenderProblems(const std::function<void(Settings&)>& change) {
    Settings s = Defaults();
    s.Sasidasi = U"Y";
    s.SasiPostNo = U"100-0001";
    s.SasiPostNoWaku = U"Y";
    s.SasiAddr[1] = U"東京都千代田区千代田一丁目二番"; // 15 characters: the last cell ends at 110.59
    s.SasiName = {U"", U"山田太郎", U"　　花子"};
    change(s);
    ListChecker checker(s, nullptr);
    std::vector<std::string> out;
    for (const ListProblem& p : checker.checkSender())
        out.push_back(std::string(ProblemCode(p.kind)) + " " + Name(p.field) + " " + std::to_string(p.count) + " " +
                      ToUtf8(p.message));
    return out;
}

TEST(CheckSender, NewYearCardsKeepTheSenderOffItsBoxes) {
    const std::string onBoxes =
        "on-sender-boxes Sasi 15 差出人の住所１の１５文字目「番」が差出人の郵便番号の枠に重なります";
    const std::string cut = "cut Sasi 18 差出人の住所１が１５文字を超えています（１８文字）";
    struct Row {
        const char* name;
        std::function<void(Settings&)> change;
        std::vector<std::string> expected;
    };
    const Row rows[] = {
        {"fifteen characters reach the boxes", [](Settings&) {}, {onBoxes}},
        {"ending above the boxes they do not", [](Settings& s) { s.SasiBotom = U"Y"; }, {}},
        {"no boxes, nothing to reach", [](Settings& s) { s.SasiPostNoWaku.clear(); }, {}},
        {"a postcode the boxes do not take", [](Settings& s) { s.SasiPostNo = U"100-001"; }, {}},
        {"the sender not printed", [](Settings& s) { s.Sasidasi = U"N"; }, {}},
        {"each line is found as itself",
         [](Settings& s) {
             s.SasiAddr[2] = U"千代田区千代田一丁目二番三号";
             s.SasiAddr[2] += U"〇";
         },
         {onBoxes, "on-sender-boxes Sasi 15 差出人の住所２の１５文字目「〇」が差出人の郵便番号の枠に重なります"}},
        {"eighteen characters are cut, boxes on", [](Settings& s) { s.SasiAddr[1] += U"三四五"; }, {cut, onBoxes}},
        {"eighteen characters are cut, at the bottom",
         [](Settings& s) {
             s.SasiAddr[1] += U"三四五";
             s.SasiBotom = U"Y";
         },
         {cut}},
        {"eighteen characters are cut, no boxes",
         [](Settings& s) {
             s.SasiAddr[1] += U"三四五";
             s.SasiPostNoWaku.clear();
         },
         {cut}},
        {"names past ten characters, trailing spaces aside",
         [](Settings& s) {
             s.SasiBotom = U"Y";
             s.SasiAddr[3] = U"一二三四五六七八九〇一二三四五六"; // converted: 16
             s.SasiName = {U"", U"あいうえおかきくけこさ　　", U"　あいうえおかきくけこ"};
         },
         {"cut Sasi 16 差出人の住所３が１５文字を超えています（１６文字）",
          "cut Sasi 11 差出人の氏名が１０文字を超えています（１１文字）",
          "cut Sasi 11 差出人の連名が１０文字を超えています（１１文字）"}},
        // The sender block moved 20 mm down: its names, address 1 and the digits stay together; a line
        // moved by hand onto the boxes is found as the line it is.
        {"offsets move the boxes with the block",
         [](Settings& s) {
             s.PrintPosV[3] = U"20";
             s.CardPosH = U"5";
         },
         {onBoxes}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.expected, SenderProblems(row.change));
    }
}

TEST(CheckRecord, ARecordsTextOnTheSenderBoxesIsFound) {
    Settings s = Defaults();
    s.Sasidasi = U"Y";
    s.SasiPostNo = U"100-0001";
    s.SasiPostNoWaku = U"Y";
    s.SasiBotom = U"Y";
    // The joint column 1 mm left and 20 mm down puts its honorific over box 7 (30.2 to 34.2 across).
    s.PrintPosH[2] = U"-1";
    s.PrintPosV[5] = U"20";
    AddressRecord r = Clean();
    r.Renmei = U"　　花子";
    std::vector<std::string> found;
    for (const ListProblem& p : ListChecker(s, nullptr).checkRecord(r, 3))
        found.push_back(std::string(ProblemCode(p.kind)) + " " + ToUtf8(p.message));
    EXPECT_EQ(found,
              (std::vector<std::string>{"on-sender-boxes 敬称の１文字目「様」が差出人の郵便番号の枠に重なります"}));
    s.SasiPostNoWaku.clear();
    EXPECT_TRUE(ListChecker(s, nullptr).checkRecord(r, 3).empty());
}

TEST(CheckRecord, EachPrintedCharacterIsToldToItsField) {
    AddressRecord r;
    r.Name = U"𠮷田";
    r.PostNo = U"123-4567";
    r.Addr1 = U"東京都";
    r.Addr2 = U"𠮷祥寺";
    r.Addr3 = U"コーポ";
    r.Kinmu = U"𠮷野家";
    r.Renmei = U"　　𠮷子";
    FakeCoverage glyphs(U"𠮷");
    ListChecker checker(Defaults(), &glyphs);
    std::set<std::string> fields;
    for (const ListProblem& p : checker.checkRecord(r, 1))
        if (p.kind == ProblemKind::MissingGlyph)
            fields.insert(Name(p.field));
    EXPECT_EQ(fields, (std::set<std::string>{"Name", "Addr2", "Kinmu", "Renmei"}));
}

TEST(CheckRecord, APendingJointNameIsCheckedInPlaceOfTheRecords) {
    ListChecker checker(Defaults(), nullptr);
    const std::u32string joint = U"　　あいうえおかきくけこさ";
    const std::vector<ListProblem> found = checker.checkRecord(Clean(), 1, &joint);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].field, ProblemField::Renmei);
    EXPECT_EQ(found[0].kind, ProblemKind::Cut);
}

// A record of huge fields: a few problems per field, each told to its own field (the honorific after a huge
// name is still the honorific's), and no problem carries a copy of the whole item.
TEST(CheckRecord, HugeFieldsGiveAFewProblemsEach) {
    AddressRecord r = Clean();
    for (std::u32string* field : {&r.Name, &r.Addr1, &r.Addr2, &r.Addr3, &r.Kinmu, &r.Renmei})
        *field = std::u32string(300000, U'𠮷');
    FakeCoverage glyphs(U"𠮷");
    ListChecker checker(Defaults(), &glyphs);
    std::map<std::string, int> perField;
    for (const ListProblem& p : checker.checkRecord(r, 1)) {
        ++perField[Name(p.field)];
        EXPECT_LE(p.value.size(), 1000u) << Name(p.field);
    }
    for (const char* field : {"Name", "Addr1", "Addr2", "Addr3", "Kinmu", "Renmei"}) {
        EXPECT_GE(perField[field], 2) << field; // cut, and the font lacks the character
        EXPECT_LE(perField[field], 6) << field;
    }
    EXPECT_EQ(perField.count("Keisyou"), 0u) << "the honorific prints and the font has it";
}

TEST(CheckBook, SenderOnceThenEveryRecordOfTheList) {
    Settings s = Defaults();
    s.Sasidasi = U"Y";
    s.SasiName[1] = U"𠮷川";
    AddressBook book;
    book.entry(0) = Clean();
    book.entry(1) = Clean();
    book.entry(1).Addr1.clear();
    book.entry(2).Addr1.clear(); // left over from a longer list: not part of this one
    book.RecordCount.setSignPlace(2);
    FakeCoverage glyphs(U"𠮷");
    const std::vector<ListProblem> all = CheckBook(book, s, &glyphs);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].record, 0);
    EXPECT_EQ(all[0].field, ProblemField::Sasi);
    EXPECT_EQ(all[0].kind, ProblemKind::MissingGlyph);
    EXPECT_EQ(all[1].record, 2);
    EXPECT_EQ(ProblemCounts(book, s, &glyphs), (std::vector<int>{0, 1}));
}

TEST(ProblemSummary, TheFirstAndHowManyMore) {
    AddressRecord r = Clean();
    r.Addr1 = U"東京都千代田区丸の内一丁目二番三号新丸の内ビル二階";
    r.PostNo.clear();
    r.Addr3 = U"ﾋﾞﾙ";
    ListChecker checker(Defaults(), nullptr);
    std::vector<ListProblem> found = checker.checkRecord(r, 1);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(ToUtf8(ProblemSummary(found)), "住所１が１５文字を超えています（２５文字）ほか２件");
    found.resize(1);
    EXPECT_EQ(ToUtf8(ProblemSummary(found)), "住所１が１５文字を超えています（２５文字）");
    EXPECT_EQ(ProblemSummary({}), U"");
}

// An import's postcodes as people and programs write them: each mend is said once, the rest as before.
TEST(CheckRecord, EachPostcodeAnImportMendedIsSaidOnce) {
    std::array<std::u32string, 9> cols;
    cols[0] = U" 1";
    cols[1] = U" 2";
    cols[2] = U" 3";
    cols[7] = U" 3";
    const ReadResult read = ReadAddressRecordsFromFile(std::string(VARNEL_FIXTURES) + "/data/workbooks/import_postcodes.csv",
                                                       file_kind::Inport, cols, true);
    ASSERT_EQ(ReadStatus::Ok, read.status);
    ASSERT_EQ(13u, read.records.size()); // the header line, then twelve people
    const char* expected[] = {
        "郵便番号「〒100-0001」を「100-0001」として読みました",
        "郵便番号「〒 100-0001」を「100-0001」として読みました",
        "郵便番号「100 0001」を「100-0001」として読みました",
        "郵便番号「０６０ー００４２」を「060-0042」として読みました",
        "郵便番号「060‐0042」を「060-0042」として読みました",
        nullptr, // 060－0042: made half-width as every import always has, no mend
        "郵便番号「060ｰ0042」を「060-0042」として読みました",
        "郵便番号「600042」を「060-0042」として読みました",
        "郵便番号「60-0042」を「060-0042」として読みました",
        nullptr, // 1000001 is kept
        nullptr, // 12345: the form problem of today
        nullptr, // 〒 alone: the character problem of today
    };
    ListChecker checker(Defaults(), nullptr);
    for (size_t i = 0; i < std::size(expected); ++i) {
        std::vector<std::string> mended;
        for (const ListProblem& p : checker.checkRecord(read.records[i + 1], int(i + 1)))
            if (p.kind == ProblemKind::PostNoMended) {
                EXPECT_EQ("PostNo", Name(p.field));
                EXPECT_EQ("postcode-mended", std::string(ProblemCode(p.kind)));
                mended.push_back(ToUtf8(p.message));
            }
        EXPECT_EQ(expected[i] ? std::vector<std::string>{expected[i]} : std::vector<std::string>{}, mended) << i;
    }
    // A postcode the user changed afterwards is no mend of the reading any more.
    AddressRecord changed = read.records[8];
    changed.PostNo = U"100-0001";
    for (const ListProblem& p : checker.checkRecord(changed, 8))
        EXPECT_NE(ProblemKind::PostNoMended, p.kind);
    // A standard layout reads its postcodes as they stand and reports them as before.
    AddressRecord standard = Clean();
    standard.PostNo = U"600042";
    bool form = false;
    for (const ListProblem& p : checker.checkRecord(standard, 1)) {
        EXPECT_NE(ProblemKind::PostNoMended, p.kind);
        form = form || p.kind == ProblemKind::PostNoForm;
    }
    EXPECT_TRUE(form);
}

} // namespace
} // namespace varnel
