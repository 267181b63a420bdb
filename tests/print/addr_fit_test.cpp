// Addresses that fit: the columns a long address line takes with AddrFit "Y", measured in millimetres on the
// placements the print engine returns, and the rules they are made of.
#include "print/print_engine.h"

#include "data/address_book.h"
#include "postcode/postcode_dictionary.h"
#include "settings/settings.h"
#include "text/codec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace varnel {
namespace {

// Tolerance in millimetres for positions and pitches. Sums such as 80 - 16.0 / 3 need not come out
// bit-equal, so those are compared with it, while font sizes are compared exactly.
constexpr double kMm = 0.001;

// Each test starts from these settings and changes only what it is about; the one for the plain
// cut card clears AddrFit again.
Settings FitSettings() {
    Settings s;
    SetDefaultSettings(s, 0, 0);
    s.AddrFit = U"Y";
    return s;
}

// Made of 10 + 7 + 15 characters, so each part fits a column of 15 cells. The middle part shows
// that a continuation ends at the column's foot: 15 - 7 = 8 cells are left free, and 14 + 8 × 6 =
// 62 is its first y.
const std::u32string k32 = U"東京都千代田区千代田一丁目一番一号グランドメゾン千代田三〇一号室";
// Has no digits, blanks or city names to break at, so it is split purely by cell count, 15 and 15.
const std::u32string kKana30 = U"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほ";

// One printed column: consecutive placements of one field at one x, evenly spaced.
struct Column {
    PlacedField field = PlacedField::None;
    double x = 0;
    double size = 0;
    std::u32string text;
    double firstY = 0;
    double pitch = 0; // 0 for a single character
};

// Rebuilds columns from the flat placement list and checks the even spacing on the way, so a
// caller can compare first y and pitch alone. It relies on the characters of a column being
// adjacent in the list with exactly the same x, and on one character per placement, because the
// text length serves as the cell count.
std::vector<Column> ColumnsOf(const std::vector<TextPlacement>& list) {
    std::vector<Column> out;
    for (const TextPlacement& p : list) {
        // Placements with no field are dropped, so they neither form a column nor split one.
        if (p.field == PlacedField::None)
            continue;
        if (out.empty() || out.back().field != p.field || out.back().x != p.x) {
            out.push_back({p.field, p.x, p.fontSize, p.text, p.y, 0});
            continue;
        }
        Column& c = out.back();
        // Distance from where the last character should stand to this one. With firstY 14, pitch 6
        // and three characters so far, the last stands at 26, so a placement at y 32 gives a step
        // of 6.
        const double step = p.y - (c.firstY + c.pitch * double(c.text.size() - 1));
        // The second character sets the pitch, and every later one is held to it. Comparing with
        // the pitch at this point would fail, as it is still 0.
        if (c.text.size() == 1)
            c.pitch = p.y - c.firstY;
        else
            EXPECT_NEAR(step, c.pitch, kMm) << ToUtf8(c.text + p.text) << " is not evenly spaced";
        // The column keeps the size of its first character, so a change of size within a column
        // has to be caught here.
        EXPECT_EQ(p.fontSize, c.size) << ToUtf8(p.text);
        c.text += p.text;
    }
    return out;
}

std::vector<TextPlacement> Card(const AddressRecord& r, const Settings& s) {
    return PrintCard(r, {}, s);
}

struct LayoutRow {
    // Also becomes the test's name, with everything but letters and digits turned into
    // underscores, so two rows must still differ after that.
    const char* name;
    std::function<void(Settings&, AddressRecord&)> setup;
    // In the order the engine returns them, since columns are compared index by index.
    std::vector<Column> expected;
};

// GoogleTest finds this by argument-dependent lookup and shows the row's name in messages in place
// of a dump of the object's bytes.
void PrintTo(const LayoutRow& row, std::ostream* os) {
    *os << row.name;
}

constexpr PlacedField A1 = PlacedField::Addr1;
constexpr PlacedField A2 = PlacedField::Addr2;
constexpr PlacedField A3 = PlacedField::Addr3;
constexpr PlacedField K = PlacedField::Kinmu;

// The defaults (15 cells, 90 mm, 18 pt) with AddrFit "Y" unless a row says otherwise.
const LayoutRow kLayoutRows[] = {
    {"fifteen characters stay as they are",
     [](Settings&, AddressRecord& r) { r.Addr1 = U"東京都千代田区千代田一丁目一番"; },
     {{A1, 80, 18, U"東京都千代田区千代田一丁目一番", 14, 6}}},
    {"sixteen close up to 5.6 mm at 16.5 pt",
     [](Settings&, AddressRecord& r) { r.Addr1 = U"東京都千代田区千代田一丁目一番地"; },
     {{A1, 80, 16.5, U"東京都千代田区千代田一丁目一番地", 14, 5.6}}},
    {"seventeen close up to 5.25 mm at 15.5 pt",
     [](Settings&, AddressRecord& r) { r.Addr1 = U"東京都千代田区千代田一丁目一番一号"; },
     {{A1, 80, 15.5, U"東京都千代田区千代田一丁目一番一号", 14, 5.25}}},
    {"thirty-two break before and after the block numbers",
     [](Settings&, AddressRecord& r) { r.Addr1 = k32; },
     {{A1, 80, 18, U"東京都千代田区千代田", 14, 6},
      {A1, 72, 18, U"一丁目一番一号", 62, 6},
      {A1, 64, 18, U"グランドメゾン千代田三〇一号室", 14, 6}}},
    {"a line break in the item starts a column",
     [](Settings&, AddressRecord& r) { r.Addr1 = U"大宮町１－５\r\nパークホーム２０３号"; },
     {{A1, 80, 18, U"大宮町１｜５", 14, 6}, {A1, 72, 18, U"パ｜クホ｜ム２０３号", 44, 6}}},
    {"lone LF and a trailing CR LF",
     [](Settings&, AddressRecord& r) { r.Addr1 = U"大宮町\nパーク\r\n"; },
     {{A1, 80, 18, U"大宮町", 14, 6}, {A1, 72, 18, U"パ｜ク", 86, 6}}},
    {"an empty line takes no column",
     [](Settings&, AddressRecord& r) {
         // Addr2 stays empty, and Addr3 moves up to x 72, the very next column. Being a new item
         // and not a continuation, it starts at the top, y 14.
         r.Addr1 = U"東京都千代田区";
         r.Addr3 = U"三階";
     },
     {{A1, 80, 18, U"東京都千代田区", 14, 6}, {A3, 72, 18, U"三階", 14, 6}}},
    {"thirty, thirty and thirty take six columns down to x 56",
     [](Settings&, AddressRecord& r) { r.Addr1 = r.Addr2 = r.Addr3 = kKana30; },
     {{A1, 80, 10.5, kKana30.substr(0, 15), 14, 6},
      {A1, 75.2, 10.5, kKana30.substr(15), 14, 6},
      {A2, 70.4, 10.5, kKana30.substr(0, 15), 14, 6},
      {A2, 65.6, 10.5, kKana30.substr(15), 14, 6},
      {A3, 60.8, 10.5, kKana30.substr(0, 15), 14, 6},
      {A3, 56, 10.5, kKana30.substr(15), 14, 6}}},
    {"a workplace keeps x 56 and the address stops at 64",
     [](Settings&, AddressRecord& r) {
         // Four address columns share the 16 mm from 80 to 64, so they stand 16 / 3 = 5.33 mm
         // apart. Less 1 mm of gap that leaves 4.33 mm, about 12.3 pt, which steps down to 12.
         r.Addr1 = r.Addr2 = kKana30;
         r.Kinmu = U"株式会社山田商事";
     },
     {{A1, 80, 12, kKana30.substr(0, 15), 14, 6},
      {A1, 80 - 16.0 / 3, 12, kKana30.substr(15), 14, 6},
      {A2, 80 - 32.0 / 3, 12, kKana30.substr(0, 15), 14, 6},
      {A2, 64, 12, kKana30.substr(15), 14, 6},
      {K, 56, 18, U"株式会社山田商事", 14, 6}}},
    {"a workplace of sixteen closes up at its own size",
     [](Settings& s, AddressRecord& r) {
         // An offset from 18 pt, giving 14. The closed-up pitch of 5.25 mm would allow 15.75 pt,
         // so the size is not reduced further.
         s.FontSizeKinmu = U"-4";
         r.Kinmu = U"株式会社山田商事東京支店営業部一課";
     },
     {{K, 56, 14, U"株式会社山田商事東京支店営業部一課", 14, 5.25}}},
    {"AddrBotom pads the first column of lines 2 and 3 and no continuation",
     [](Settings& s, AddressRecord& r) {
         // The first column of Addr2 holds 3 characters and gets 12 full-width blanks to fill 15
         // cells. The blanks are placements too, so its first y is 14, whereas the continuation is
         // moved down without any.
         s.AddrBotom = U"Y";
         r.Addr1 = U"東京都千代田区";
         r.Addr2 = U"千代田一丁目一番一号グランドメゾン千代田三〇一号室";
     },
     {{A1, 80, 18, U"東京都千代田区", 14, 6},
      {A2, 72, 18, U"　　　　　　　　　　　　千代田", 14, 6},
      {A2, 64, 18, U"一丁目一番一号", 62, 6},
      {A2, 56, 18, U"グランドメゾン千代田三〇一号室", 14, 6}}},
    {"CardPos and the fine offsets move every column",
     [](Settings& s, AddressRecord& r) {
         // Card and element offsets add up: the address moves by 2 + 1 = 3 in x and 3 - 1 = 2 in
         // y. For the workplace 2 - 2 leaves x at 56, and 3 + 4 brings y from 14 to 21.
         s.CardPosH = U"2";
         s.CardPosV = U"3";
         s.PrintPosH[kElemAddr] = U"1";
         s.PrintPosV[kElemAddr] = U"-1";
         s.PrintPosH[kElemKinmu] = U"-2";
         s.PrintPosV[kElemKinmu] = U"4";
         r.Addr1 = k32;
         r.Kinmu = U"山田商事";
     },
     {{A1, 83, 18, U"東京都千代田区千代田", 16, 6},
      {A1, 75, 18, U"一丁目一番一号", 64, 6},
      {A1, 67, 18, U"グランドメゾン千代田三〇一号室", 16, 6},
      {K, 56, 18, U"山田商事", 21, 6}}},
    {"twenty cells at 4 mm print at 12 pt",
     [](Settings& s, AddressRecord& r) {
         // Seventeen characters fit in twenty cells, so nothing closes up; the size follows from
         // the 4 mm pitch alone.
         s.AddrKeta = U"20";
         r.Addr1 = U"東京都千代田区千代田一丁目一番一号";
     },
     {{A1, 80, 12, U"東京都千代田区千代田一丁目一番一号", 14, 4}}},
};

class FitLayout : public testing::TestWithParam<LayoutRow> {};

TEST_P(FitLayout, Columns) {
    const LayoutRow& row = GetParam();
    Settings s = FitSettings();
    AddressRecord r;
    r.Name = U"山田太郎";
    r.PostNo = U"100-0001";
    row.setup(s, r);
    const std::vector<Column> got = ColumnsOf(Card(r, s));
    // Must stop the test on a mismatch, because the loop indexes both lists with the same i.
    ASSERT_EQ(got.size(), row.expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        const Column& e = row.expected[i];
        const Column& g = got[i];
        SCOPED_TRACE("column " + std::to_string(i) + " " + ToUtf8(e.text));
        EXPECT_EQ(g.field, e.field);
        EXPECT_NEAR(g.x, e.x, kMm);
        EXPECT_EQ(g.size, e.size);
        EXPECT_EQ(ToUtf8(g.text), ToUtf8(e.text));
        EXPECT_NEAR(g.firstY, e.firstY, kMm);
        // A single character has no pitch to compare.
        if (g.text.size() > 1)
            EXPECT_NEAR(g.pitch, e.pitch, kMm);
    }
}

INSTANTIATE_TEST_SUITE_P(AddrFit, FitLayout, testing::ValuesIn(kLayoutRows), [](const auto& info) {
    // GoogleTest wants unique parameter names without spaces or punctuation. The cast is needed
    // because isalnum is undefined for negative char values.
    std::string name;
    for (char ch : std::string(info.param.name))
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
});

// Without AddrFit the card is the one cut at the column's end, whatever the address.
TEST(AddrFit, EmptyKeepsTheCutCard) {
    Settings s = FitSettings();
    AddressRecord r;
    r.Name = U"山田太郎";
    r.Addr1 = k32;
    r.Addr2 = U"大宮町１－５\r\nパークホーム";
    r.Kinmu = U"株式会社山田商事東京支店営業部一課";
    s.AddrFit.clear();
    const std::vector<Column> cut = ColumnsOf(Card(r, s));
    ASSERT_EQ(cut.size(), 3u);
    EXPECT_EQ(ToUtf8(cut[0].text), ToUtf8(k32.substr(0, 15)));
    // Here the line break starts no column: CR and LF each take a cell, 6 + 2 + 6 = 14, so the
    // item still fits in 15.
    EXPECT_EQ(ToUtf8(cut[1].text), "大宮町１｜５\r\nパ｜クホ｜ム");
    EXPECT_EQ(cut[2].x, 56);
    EXPECT_EQ(cut[2].text.size(), 15u);
}

TEST(AddrFit, ColumnsRuleFourCannotPlaceAreCut) {
    Settings s = FitSettings();
    AddressRecord r;
    r.Addr1 = kKana30 + kKana30 + kKana30 + kKana30;
    r.Addr3 = U"三階";
    const AddrColumnSet set = AddrFitColumns(r, s, nullptr);
    // Eight columns would be needed; seven fit at the closest step, em(8 pt) + 1 mm.
    ASSERT_EQ(set.columns.size(), 7u);
    // The closest step is 2.82 + 1 = 3.82 mm. Six of them take 22.9 mm of the 24 mm between x 80
    // and 56, and a seventh would not fit.
    EXPECT_NEAR(set.columns.back().x, 80 - 6 * (8 * 25.4 / 72 + 1), kMm);
    EXPECT_EQ(set.columns.back().size, 8);
    EXPECT_EQ(ToUtf8(set.cut[0]), ToUtf8(kKana30.substr(15)));
    // Counts the whole item, including the part that was cut.
    EXPECT_EQ(set.length[0], 120);
    // Addr1 has used up every column, so Addr3 is reported as cut in full.
    EXPECT_EQ(ToUtf8(set.cut[2]), "三階");
}

// A hand-edited file and a huge item cost no more than the columns of a card hold.
TEST(AddrFit, AHugeLineOrSizeCostsNoMoreThanTheCardHolds) {
    Settings s = FitSettings();
    s.AddrKeta = U"5000";
    // A 1 with 400 zeros is beyond the range of a double, hence the check below that sizes,
    // pitches and positions stay finite.
    s.FontSize[1] = U"1" + std::u32string(400, U'0');
    AddressRecord r;
    r.Addr1 = std::u32string(200000, U'字');
    r.Kinmu = std::u32string(200000, U'社');
    const AddrColumnSet set = AddrFitColumns(r, s, nullptr);
    size_t placed = 0;
    for (const AddrColumn& c : set.columns) {
        placed += c.text.size();
        EXPECT_TRUE(std::isfinite(c.size) && std::isfinite(c.pitch) && std::isfinite(c.x));
    }
    EXPECT_LE(placed, 8 * (kMaxFieldCells + 2));
    EXPECT_LE(set.cut[0].size(), kMaxFieldCells);
    EXPECT_LE(set.cut[3].size(), kMaxFieldCells);
    // The true length is still reported, although the cut text kept for it is limited to
    // kMaxFieldCells.
    EXPECT_EQ(set.length[0], 200000);
    // The printed card must show as many columns as the calculation returned.
    EXPECT_EQ(ColumnsOf(Card(r, s)).size(), set.columns.size());
}

TEST(AddrFit, BreakPoints) {
    const Settings s = FitSettings();
    struct Row {
        const char* name;
        std::u32string piece;
        // Offsets just past each prefecture, city or ward name, as AddrAreaEnds returns them.
        std::vector<size_t> areaEnds;
        // Number of characters that stay in the first column; the next one starts at this index.
        size_t expected;
    };
    const Row rows[] = {
        {"before the block numbers", U"千代田区千代田一丁目一番一号グランドメゾン千代田", {}, 7},
        {"千 of 千代田 numbers nothing", U"千代田一丁目一番一号グランドメゾン千代田三〇一", {}, 3},
        {"after them when they start the piece", U"一丁目一番一号グランドメゾン千代田三〇一号室", {}, 7},
        {"digits and dashes", U"１｜２｜３パークハイツ横浜みなとみらい", {}, 5},
        {"番地の", U"３番地の２サンシャインマンション東館", {}, 5},
        {"after the latest city end that fits", U"神奈川県横浜市中区山下町のどこかにあるマンション", {4, 7, 9}, 9},
        {"before the latest blank", U"山下町パーク　ハイツ　ヨコハマ・ベイサイド", {}, 10},
        {"at the cells otherwise", U"あいうえおかきくけこさしすせそたちつてと", {}, 15},
        {"block numbers past the column", U"あいうえおかきくけこさしすせそた一丁目", {}, 15},
    };
    for (const Row& row : rows)
        EXPECT_EQ(AddrBreakPoint(row.piece, 15, row.areaEnds, s), row.expected) << row.name;
}

// With no dictionary the ends are guessed from the suffix characters. In 市川市 the leading 市 ends
// nothing, so the result is 3, and the ward after a city is not guessed.
TEST(AddrFit, AreaEndsWithoutTheDictionary) {
    struct Row {
        std::u32string line;
        std::vector<size_t> expected;
    };
    const Row rows[] = {
        {U"東京都千代田区千代田", {3, 7}},
        {U"神奈川県横浜市中区", {4, 7}},
        {U"横浜市中区", {3}},
        {U"市川市八幡", {3}},
        {U"大宮町", {}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(AddrAreaEnds(row.line, U"", nullptr), row.expected) << ToUtf8(row.line);
}

TEST(AddrFit, AreaEndsConfirmedByTheDictionary) {
    PostcodeDictionary dictionary;
    // The table may be absent from a build, in which case the test is skipped and does not fail.
    if (dictionary.load(VARNEL_POSTCODE_TABLE) != PostcodeDictionary::LoadStatus::Loaded)
        GTEST_SKIP() << "no postcode table in this build";
    struct Row {
        std::u32string line;
        std::vector<size_t> confirmed;
        std::vector<size_t> guessed; // without the dictionary
    };
    const Row rows[] = {
        // The first 市 is part of the name; the dictionary knows the city ends after the second.
        {U"三重県四日市市諏訪町", {3, 7}, {3, 6}},
        {U"奈良県大和郡山市北郡山町", {3, 8}, {3, 6}},
        {U"神奈川県横浜市中区山下町", {4, 7, 9}, {4, 7}},
        {U"群馬県北群馬郡榛東村新井", {3, 7}, {3, 7}},
    };
    for (const Row& row : rows) {
        const AddressMatch match = dictionary.match(row.line);
        // Guards the front() call below, which is undefined on an empty list.
        ASSERT_FALSE(match.postcodes.empty()) << ToUtf8(row.line);
        const std::u32string postNo = PostcodeText(match.postcodes.front());
        EXPECT_EQ(AddrAreaEnds(row.line, postNo, &dictionary), row.confirmed) << ToUtf8(row.line);
        // The postcode is passed here too, which shows that without the dictionary it does not
        // change the guess.
        EXPECT_EQ(AddrAreaEnds(row.line, postNo, nullptr), row.guessed) << ToUtf8(row.line);
    }
}

// The rows agree with going down from the set size in half points until it is at most 3 pt per mm
// of pitch and leaves 1 mm between columns. At 5.6 mm the limit is 16.8, so 18 becomes 16.5 and
// 17.3 becomes 16.8. Reduction stops at 8 pt, and a size set below that, such as 6, is kept.
TEST(AddrFit, SizesInHalfPointSteps) {
    struct Row {
        double points, pitch, step, expected;
    };
    const Row rows[] = {
        {18, 6, 8, 18}, {18, 5.6, 8, 16.5}, {18, 5.25, 8, 15.5},  {18, 6, 4.8, 10.5},
        {18, 1, 8, 8},  {6, 1, 8, 6},       {17.3, 5.6, 8, 16.8},
    };
    for (const Row& row : rows)
        EXPECT_NEAR(AddrFitSize(row.points, row.pitch, row.step), row.expected, 1e-9)
            << row.points << " pt at " << row.pitch << " mm, step " << row.step;
}

} // namespace
} // namespace varnel
