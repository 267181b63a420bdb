// The on-screen card's cells: sizes after start-up, and what one DisplayCard puts into them.
#include "preview/preview_layout.h"

#include "data/address_book.h"
#include "settings/settings.h"
#include "text/codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace varnel {
namespace {

// Captions of the first `count` cells of a group, an empty cell written as "_", in UTF-8 so that a
// failure reads as text.
std::string Column(const PreviewLayout& layout, CellGroup group, int count = -1) {
    // A negative count stands for the group's fixed number of cells. A caption holding a
    // full-width space is not empty and appears as that space, which lets the tests tell padding
    // from unused cells.
    if (count < 0)
        count = PreviewLayout::cellCount(group);
    std::u32string out;
    for (int i = 0; i < count; ++i) {
        const std::u32string& caption = layout.cell(group, i).caption;
        out += caption.empty() ? U"_" : caption;
    }
    return ToUtf8(out);
}

// Pass the number of cells the card placed: cells beyond it keep tops from earlier cards and would
// not follow the pitch.
std::vector<double> Tops(const PreviewLayout& layout, CellGroup group, int count) {
    std::vector<double> tops;
    for (int i = 0; i < count; ++i)
        tops.push_back(layout.cell(group, i).top);
    return tops;
}

// Steps(1056, 267, 3) gives 1056, 1323, 1590. Whole twips are exact in a double, so the results
// can be compared with EXPECT_EQ. A count of 0 gives an empty list.
std::vector<double> Steps(double first, double step, int count) {
    std::vector<double> tops;
    for (int i = 0; i < count; ++i)
        tops.push_back(first + i * step);
    return tops;
}

// Every caption of the card, in the command line's order.
std::string AllCaptions(const PreviewLayout& layout) {
    // Each filled cell adds "name=caption" and a blank, so expected strings end in a blank and an
    // emptied card gives "".
    std::string out;
    for (const auto& named : layout.cells())
        if (!named.cell->caption.empty())
            out += named.name + "=" + ToUtf8(named.cell->caption) + " ";
    return out;
}

class PreviewLayoutTest : public ::testing::Test {
protected:
    // InitDisplay has to come before the first DisplayCard, because it sets the top bases from
    // which the address and name columns are measured. GoogleTest builds a new fixture for each
    // test, so no positions carry over between tests.
    void SetUp() override {
        SetDefaultSettings(settings, 1320, 2412);
        layout.InitDisplay();
    }

    // Replaces the whole entry and then draws with the settings as they are at that moment. Tests
    // therefore change settings first and call Show afterwards; several calls in one test draw on
    // the same layout, and positions left by an earlier card can remain.
    void Show(const AddressRecord& record, int index = 0) {
        book.entry(index) = record;
        layout.DisplayCard(index, book, settings);
    }

    static AddressRecord Record(std::u32string name, std::u32string postNo = U"123-4567",
                                std::u32string addr1 = U"東京都千代田区", std::u32string renmei = U"") {
        AddressRecord r;
        r.Name = std::move(name);
        r.PostNo = std::move(postNo);
        r.Addr1 = std::move(addr1);
        r.Renmei = std::move(renmei);
        return r;
    }

    Settings settings;
    AddressBook book;
    PreviewLayout layout;
};

// --- the picture and InitDisplay ---

TEST(PreviewLayoutPicture, CellsBeforeStartUpAreEmptyAndDrawnSmall) {
    // No InitDisplay here on purpose. The address and name cells start at two thirds of their
    // later size: 300 x 276 becomes 450 x 414, and 420 x 396 becomes 630 x 594. The address base
    // is still 0, so tops computed now would be wrong.
    PreviewLayout layout;
    for (const auto& named : layout.cells())
        EXPECT_EQ(named.cell->caption, U"") << named.name;
    EXPECT_EQ(layout.cell(CellGroup::Addr1, 1).width, 300);
    EXPECT_EQ(layout.cell(CellGroup::Addr1, 1).height, 276);
    EXPECT_EQ(layout.cell(CellGroup::Name, 0).width, 420);
    EXPECT_EQ(layout.cell(CellGroup::Name, 0).height, 396);
    EXPECT_EQ(layout.AddrTopBase(), 0);
}

// `cell` doubles as the test's name, so it is written txtPostNo_0 and not txtPostNo(0), since
// GoogleTest does not take parentheses.
struct CellGeometry {
    const char* cell;
    CellGroup group;
    int index;
    double left, width, height;
    const char32_t* face;
    double size;
    bool bold;
};

class InitDisplayGeometry : public ::testing::TestWithParam<CellGeometry> {};

TEST_P(InitDisplayGeometry, MatchesTheWindow) {
    const CellGeometry& g = GetParam();
    PreviewLayout layout;
    layout.InitDisplay();
    const PreviewCell& c = layout.cell(g.group, g.index);
    EXPECT_EQ(c.left, g.left);
    EXPECT_EQ(c.width, g.width);
    EXPECT_EQ(c.height, g.height);
    EXPECT_EQ(ToUtf8(c.face), ToUtf8(g.face));
    EXPECT_EQ(c.size, g.size);
    EXPECT_EQ(c.bold, g.bold);
}

// Heights differ within a group: txtAddr1 has 450 in cells 0 and 5 but 414 in cell 1. One cell's
// geometry can therefore not stand for its whole group. The workplace keeps its 300 twip width
// while the address cells grow to 450.
INSTANTIATE_TEST_SUITE_P(
    Cells, InitDisplayGeometry,
    ::testing::Values(
        CellGeometry{"txtPostNo_0", CellGroup::PostNo, 0, 1416, 252, 372, U"ＭＳ ゴシック", 13.8, false},
        CellGeometry{"txtPostNo_1", CellGroup::PostNo, 1, 1752, 228, 372, U"ＭＳ ゴシック", 13.8, false},
        CellGeometry{"txtPostNo_2", CellGroup::PostNo, 2, 2088, 252, 348, U"ＭＳ ゴシック", 13.8, false},
        CellGeometry{"txtPostNo_5", CellGroup::PostNo, 5, 3120, 252, 396, U"ＭＳ ゴシック", 13.8, false},
        CellGeometry{"txtPostNo_6", CellGroup::PostNo, 6, 3432, 252, 372, U"ＭＳ ゴシック", 13.8, false},
        CellGeometry{"txtAddr1_0", CellGroup::Addr1, 0, 3216, 450, 450, U"ＭＳ 明朝", 13.8, true},
        CellGeometry{"txtAddr1_1", CellGroup::Addr1, 1, 3216, 450, 414, U"ＭＳ 明朝", 13.8, true},
        CellGeometry{"txtAddr1_5", CellGroup::Addr1, 5, 3216, 450, 450, U"ＭＳ 明朝", 13.8, true},
        CellGeometry{"txtAddr2_19", CellGroup::Addr2, 19, 2880, 450, 414, U"ＭＳ 明朝", 13.8, true},
        CellGeometry{"txtAddr3_0", CellGroup::Addr3, 0, 2568, 450, 450, U"ＭＳ 明朝", 13.8, true},
        CellGeometry{"txtKinmu_0", CellGroup::Kinmu, 0, 2256, 300, 300, U"ＭＳ 明朝", 13.8, true},
        CellGeometry{"txtKinmu_1", CellGroup::Kinmu, 1, 2256, 300, 276, U"ＭＳ 明朝", 13.8, true},
        CellGeometry{"txtName_9", CellGroup::Name, 9, 1800, 630, 594, U"ＭＳ 明朝", 19.8, true},
        CellGeometry{"txtRenmei_0", CellGroup::Renmei, 0, 1416, 630, 594, U"ＭＳ 明朝", 19.8, true},
        CellGeometry{"txtNameKeisyou_2", CellGroup::NameKeisyou, 2, 1800, 630, 594, U"ＭＳ 明朝", 19.8, true},
        CellGeometry{"txtRenmeiKeisyou_0", CellGroup::RenmeiKeisyou, 0, 1416, 630, 594, U"ＭＳ 明朝", 19.8, true},
        CellGeometry{"txtSasiPostNo", CellGroup::SasiPostNo, 0, 192, 1236, 324, U"ＭＳ ゴシック", 10.8, false},
        CellGeometry{"txtSasiAddr_0", CellGroup::SasiAddr, 0, 1080, 300, 3204, U"ＭＳ 明朝", 10.2, true},
        CellGeometry{"txtSasiAddr_1", CellGroup::SasiAddr, 1, 864, 300, 3252, U"ＭＳ 明朝", 10.2, true},
        CellGeometry{"txtSasiAddr_2", CellGroup::SasiAddr, 2, 672, 324, 3252, U"ＭＳ 明朝", 10.2, true},
        CellGeometry{"txtSasiName_0", CellGroup::SasiName, 0, 432, 300, 2604, U"ＭＳ 明朝", 12, true},
        CellGeometry{"txtSasiName_1", CellGroup::SasiName, 1, 216, 300, 2580, U"ＭＳ 明朝", 12, true}),
    [](const auto& info) { return std::string(info.param.cell); });

TEST(PreviewLayoutPicture, InitDisplayTakesTheBasesFromCellOne) {
    PreviewLayout layout;
    layout.InitDisplay();
    // The expected tops further down start from these bases: 1056 for address and workplace, 1224
    // for names.
    EXPECT_EQ(layout.AddrTopBase(), 1056);
    EXPECT_EQ(layout.KinmuTopBase(), 1056);
    EXPECT_EQ(layout.NameTopBase(), 1224);
    // The sender cells and the postcode keep their fixed tops.
    EXPECT_EQ(layout.cell(CellGroup::PostNo, 3).top, 456);
    EXPECT_EQ(layout.cell(CellGroup::SasiPostNo).top, 2088);
    EXPECT_EQ(layout.cell(CellGroup::SasiAddr, 2).top, 2352);
    EXPECT_EQ(layout.cell(CellGroup::SasiName, 1).top, 2496);
}

TEST(PreviewLayoutPicture, CellsAreNamedAsTheCommandLinePrintsThem) {
    PreviewLayout layout;
    std::vector<std::string> names;
    for (const auto& named : layout.cells())
        names.push_back(named.name);
    // 152 names in total. The count is asserted because fixed indices up to 148 are read from the
    // list below. The second and third joint names come after the first two honorific groups, so
    // txtRenmei2(0) is at 113 and not right behind txtRenmei.
    ASSERT_EQ(names.size(), 7u + 3 * 20 + 20 + 10 + 10 + 3 + 3 + 10 + 10 + 3 + 3 + 1 + 7 + 3 + 2);
    EXPECT_EQ(names.front(), "txtPostNo(0)");
    EXPECT_EQ(names[7 + 12], "txtAddr1(12)");
    EXPECT_EQ(names[7 + 60], "txtKinmu(0)");
    EXPECT_EQ(names[7 + 80 + 20], "txtNameKeisyou(0)");
    EXPECT_EQ(names[7 + 80 + 20 + 6], "txtRenmei2(0)");
    EXPECT_EQ(names[7 + 80 + 20 + 6 + 20 + 3], "txtRenmei3Keisyou(0)");
    EXPECT_EQ(names[7 + 80 + 20 + 6 + 26], "txtSasiPostNo");
    EXPECT_EQ(names[7 + 80 + 20 + 6 + 26 + 1], "txtSasiPostNoBox(0)");
    EXPECT_EQ(names[7 + 80 + 20 + 6 + 26 + 7], "txtSasiPostNoBox(6)");
    EXPECT_EQ(names[7 + 80 + 20 + 6 + 26 + 7 + 2], "txtSasiAddr(1)");
    EXPECT_EQ(names.back(), "txtSasiName(1)");
    // The list points at the layout's own cells instead of copying them. Whoever keeps it across a
    // DisplayCard sees the new values.
    EXPECT_EQ(layout.cells()[7 + 12].cell, &layout.cell(CellGroup::Addr1, 12));
}

// One past the end, a negative index and a second cell in a group of one are refused alike; index
// 19 is the last of an address line's 20 cells.
TEST(PreviewLayoutPicture, CellIndexOutsideItsGroupThrows) {
    PreviewLayout layout;
    EXPECT_THROW(layout.cell(CellGroup::PostNo, 7), std::out_of_range);
    EXPECT_THROW(layout.cell(CellGroup::Name, -1), std::out_of_range);
    EXPECT_THROW(layout.cell(CellGroup::SasiPostNo, 1), std::out_of_range);
    EXPECT_NO_THROW(layout.cell(CellGroup::Addr3, 19));
}

// --- the named values ---

TEST(PreviewValues, PreviewFontSizeRoundsTheScaledSizeDown) {
    // The rule is floor(points x 0.78 + 0.5). 28 gives 22.34 and so 22. Negative values go down as
    // well, away from zero: -10 gives -7.3 and so -8, and -1 gives -0.28 and so -1. The size
    // deltas depend on this.
    const std::pair<double, double> cases[] = {{16, 12}, {18, 14}, {28, 22},  {-10, -8}, {-1, -1},
                                               {10, 8},  {0, 0},   {10.5, 8}, {9, 7},    {-20, -16}};
    for (auto [points, expected] : cases)
        EXPECT_EQ(PreviewFontSize(points), expected) << points;
}

TEST(PreviewValues, AddrPitchSpreadsFourThousandTwips) {
    // 4000 / keta to the nearest twip: 4000 / 15 = 266.67 gives 267 and 4000 / 17 = 235.3 gives
    // 235. Zero and negative counts yield 0 in place of a division, which callers can take as a
    // sign to place nothing.
    const std::pair<int, int> cases[] = {{15, 267}, {16, 250}, {17, 235}, {18, 222}, {19, 211},
                                         {20, 200}, {25, 160}, {1, 4000}, {0, 0},    {-3, 0}};
    for (auto [keta, expected] : cases)
        EXPECT_EQ(AddrPitch(keta), expected) << keta;
}

TEST(PreviewValues, NamePitchSharesThirtyEightHundredTwips) {
    struct Case {
        std::size_t hon, name;
        int expected;
    };
    const Case cases[] = {{1, 4, 760}, {0, 4, 950}, {1, 5, 633}, {3, 10, 292}, {2, 0, 1900}, {0, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(NamePitch(c.hon, c.name), c.expected) << c.hon << "+" << c.name;
}

// --- DisplayCard with the default settings ---

TEST_F(PreviewLayoutTest, DefaultSizesAndTops) {
    // The sizes come from the settings through PreviewFontSize: 18 points show at 14 and 28 at 22.
    AddressRecord r = Record(U"山田太郎");
    r.Kinmu = U"株式会社見本";
    Show(r);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(layout.cell(CellGroup::PostNo, i).size, 12) << i;
    for (CellGroup g : {CellGroup::Addr1, CellGroup::Addr2, CellGroup::Addr3, CellGroup::Kinmu})
        EXPECT_EQ(layout.cell(g, 0).size, 14);
    for (CellGroup g : {CellGroup::Name, CellGroup::Renmei, CellGroup::NameKeisyou, CellGroup::RenmeiKeisyou})
        EXPECT_EQ(layout.cell(g, 0).size, 22);
    // Fifteen cells at 4000 / 15, so the last one is at 1056 + 14 x 267 = 4794. Cells 15 to 19 are
    // not compared, as nothing is placed there.
    EXPECT_EQ(Tops(layout, CellGroup::Addr1, 15), Steps(1056, 267, 15));
    EXPECT_EQ(Tops(layout, CellGroup::Addr3, 15), Steps(1056, 267, 15));
    EXPECT_EQ(Tops(layout, CellGroup::Kinmu, 15), Steps(1056, 267, 15));
    EXPECT_EQ(layout.cell(CellGroup::NameKeisyou, 0).left, 1800);
    EXPECT_EQ(layout.cell(CellGroup::RenmeiKeisyou, 0).left, 1416);
    // One cell more than the text is long, to show that the column ends there.
    EXPECT_EQ(Column(layout, CellGroup::Addr1, 8), "東京都千代田区_");
    EXPECT_EQ(Column(layout, CellGroup::Kinmu, 7), "株式会社見本_");
    EXPECT_EQ(Column(layout, CellGroup::Name), "山田太郎______");
    EXPECT_EQ(Column(layout, CellGroup::NameKeisyou), "様__");
}

// FontName holds postcode, address and name faces in this order, and honorifics follow the name.
// The three faces differ from the start-up ones, so a group that was not updated shows up. The
// workplace takes its size from the address setting but keeps its own ＭＳ 明朝.
TEST_F(PreviewLayoutTest, FacesComeFromTheSettingsExceptTheWorkplace) {
    settings.FontName = {U"ＭＳ Ｐゴシック", U"ＭＳ Ｐ明朝", U"ＭＳ ゴシック"};
    Show(Record(U"山田太郎"));
    EXPECT_EQ(ToUtf8(layout.cell(CellGroup::PostNo, 6).face), "ＭＳ Ｐゴシック");
    EXPECT_EQ(ToUtf8(layout.cell(CellGroup::Addr2, 19).face), "ＭＳ Ｐ明朝");
    EXPECT_EQ(ToUtf8(layout.cell(CellGroup::Kinmu, 0).face), "ＭＳ 明朝");
    EXPECT_EQ(ToUtf8(layout.cell(CellGroup::Renmei, 9).face), "ＭＳ ゴシック");
    EXPECT_EQ(ToUtf8(layout.cell(CellGroup::RenmeiKeisyou, 2).face), "ＭＳ ゴシック");
}

// --- postcode ---

struct PostNoCase {
    const char* label;
    const char32_t* postNo;
    const char32_t* keta;
    const char* expected;
};

class PostNoCells : public PreviewLayoutTest, public ::testing::WithParamInterface<PostNoCase> {};

// PostNoKeta limits how many of the seven boxes are filled. With 5, "123-4567" gives 12345 and two
// empty cells; the hyphen uses up no box.
TEST_P(PostNoCells, SkipTheHyphenAndStopAtPostNoKeta) {
    settings.PostNoKeta = GetParam().keta;
    Show(Record(U"山田太郎", GetParam().postNo));
    EXPECT_EQ(Column(layout, CellGroup::PostNo), GetParam().expected);
}

// 12 is held to the seven cells there are, and 6.5 counts as 6. "abc" still shows three digits, as
// 3 does. A code of two characters leaves the remaining cells empty instead of reading past its
// end.
INSTANTIATE_TEST_SUITE_P(Keta, PostNoCells,
                         ::testing::Values(PostNoCase{"hyphen_7", U"123-4567", U"7", "1234567"},
                                           PostNoCase{"hyphen_5", U"123-4567", U"5", "12345__"},
                                           PostNoCase{"no_hyphen_7", U"1234567", U"7", "1234567"},
                                           PostNoCase{"no_hyphen_5", U"1234567", U"5", "12356__"},
                                           PostNoCase{"above_7", U"123-4567", U"12", "1234567"},
                                           PostNoCase{"keta_3", U"123-4567", U"3", "123____"},
                                           PostNoCase{"fraction_6_5", U"123-4567", U"6.5", "123456_"},
                                           PostNoCase{"not_a_number", U"123-4567", U"abc", "123____"},
                                           PostNoCase{"short_code", U"12", U"7", "12_____"},
                                           PostNoCase{"empty_code", U"", U"5", "_______"}),
                         [](const auto& info) { return std::string(info.param.label); });

// Full-width digits and letters go into the cells unchanged; just the hyphen is dropped, so eight
// characters fill seven cells. DisplayCard leaves the postcode's top where InitDisplay put it.
TEST_F(PreviewLayoutTest, PostNoIsShownAsStored) {
    settings.PostNoKeta = U"7";
    Show(Record(U"山田太郎", U"１２３-ab67"));
    EXPECT_EQ(Column(layout, CellGroup::PostNo), "１２３ab67");
    EXPECT_EQ(layout.cell(CellGroup::PostNo, 3).top, 456);
}

// --- address lines ---

struct AddrKetaCase {
    // `shown` is the number of filled cells and `pitch` their distance. The two part ways above
    // 20, where the pitch follows the setting but the column has no more cells.
    const char* label;
    const char32_t* keta;
    int shown;
    double pitch;
};

class AddrKetaCells : public PreviewLayoutTest, public ::testing::WithParamInterface<AddrKetaCase> {};

// 25 characters are more than the 20 cells, so the cut comes from the setting or from the column
// and not from the text. The workplace must be cut and spaced exactly as the address line.
TEST_P(AddrKetaCells, ALongLineIsCutAtAddrKeta) {
    const AddrKetaCase& c = GetParam();
    settings.AddrKeta = c.keta;
    const std::u32string line25 = U"北海道札幌市中央区南八条西一丁目二番地三号見本荘一";
    ASSERT_EQ(line25.size(), 25u);
    AddressRecord r = Record(U"山田太郎", U"123-4567", line25);
    r.Kinmu = line25;
    Show(r);
    const std::string shown = ToUtf8(line25.substr(0, size_t(c.shown)));
    const std::string empty(size_t(20 - c.shown), '_');
    EXPECT_EQ(Column(layout, CellGroup::Addr1), shown + empty);
    EXPECT_EQ(Column(layout, CellGroup::Kinmu), shown + empty);
    // With nothing shown both sides are empty lists, so the pitch of 0 in those rows is not
    // compared with any cell.
    EXPECT_EQ(Tops(layout, CellGroup::Addr1, c.shown), Steps(1056, c.pitch, c.shown));
    EXPECT_EQ(Tops(layout, CellGroup::Kinmu, c.shown), Steps(1056, c.pitch, c.shown));
}

// 25 gives 4000 / 25 = 160 twips, yet 20 cells are filled and the last five characters are lost.
// 16.5 counts as 16, hence 250. Text without a number counts as 0 and places nothing.
INSTANTIATE_TEST_SUITE_P(Keta, AddrKetaCells,
                         ::testing::Values(AddrKetaCase{"keta_15", U"15", 15, 267},
                                           AddrKetaCase{"keta_18", U"18", 18, 222},
                                           AddrKetaCase{"keta_20", U"20", 20, 200},
                                           AddrKetaCase{"keta_25_fills_the_column", U"25", 20, 160},
                                           AddrKetaCase{"keta_0_places_nothing", U"0", 0, 0},
                                           AddrKetaCase{"negative_places_nothing", U"-4", 0, 0},
                                           AddrKetaCase{"not_a_number_places_nothing", U"abc", 0, 0},
                                           AddrKetaCase{"fraction_rounds", U"16.5", 16, 250}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(PreviewLayoutTest, AddrBotomAlignsLinesTwoAndThreeToTheBottom) {
    settings.AddrBotom = U"Y";
    AddressRecord r = Record(U"山田太郎", U"123-4567", U"東京都");
    r.Addr2 = U"１－２";
    r.Addr3 = U"見本ビル二階";
    Show(r);
    EXPECT_EQ(Column(layout, CellGroup::Addr1), "東京都_________________");
    EXPECT_EQ(Column(layout, CellGroup::Addr2), "　　　　　　　　　　　　１｜２_____");
    EXPECT_EQ(Column(layout, CellGroup::Addr3), "　　　　　　　　　見本ビル二階_____");

    // Any padding left over from the card before would show here as leading spaces.
    settings.AddrBotom = U"N";
    Show(r);
    EXPECT_EQ(Column(layout, CellGroup::Addr2), "１｜２_________________");
}

// 11 spaces and 4 characters again make 15.
TEST_F(PreviewLayoutTest, AddrBotomWithAFourCharacterLine) {
    settings.AddrBotom = U"Y";
    AddressRecord r = Record(U"山田太郎");
    r.Addr2 = U"丸の内一";
    Show(r);
    EXPECT_EQ(Column(layout, CellGroup::Addr2, 15), "　　　　　　　　　　　丸の内一");
    EXPECT_EQ(Column(layout, CellGroup::Addr1, 7), "東京都千代田区");
}

// SuujiHenkan turns the digits into kanji numerals. The dash and the long vowel mark both become
// the upright bar, and the trailing full-width space is trimmed, so the eighth cell is empty and
// not a space.
TEST_F(PreviewLayoutTest, AddressTextIsConvertedForVerticalWriting) {
    settings.SuujiHenkan = U"Y";
    AddressRecord r = Record(U"山田太郎", U"123-4567", U"港区１－２ー３　");
    Show(r);
    EXPECT_EQ(Column(layout, CellGroup::Addr1, 8), "港区一｜二｜三_");
}

// Unused cells lose their caption but not their position. With 20 characters the pitch is 200 and
// cell 15 sits at 1056 + 15 x 200 = 4056; it stays there when the next card uses 15 cells at 267.
TEST_F(PreviewLayoutTest, CellsLeftOutKeepTheirTopAndAreEmptied) {
    settings.AddrKeta = U"20";
    const std::u32string line = U"一二三四五六七八九十一二三四五六七八九十";
    Show(Record(U"山田太郎", U"123-4567", line));
    const std::vector<double> before = Tops(layout, CellGroup::Addr1, 20);

    settings.AddrKeta = U"15";
    Show(Record(U"佐藤花子", U"123-4567", line));
    EXPECT_EQ(Column(layout, CellGroup::Addr1), "一二三四五六七八九十一二三四五_____");
    for (int l = 15; l < 20; ++l)
        EXPECT_EQ(layout.cell(CellGroup::Addr1, l).top, before[size_t(l)]) << l;

    // A shorter name leaves the name cells after it where the longer one put them.
    Show(Record(U"勅使河原直樹"));
    // Six characters and 様 give 3800 / 7 = 543, so the sixth cell is at 1224 + 5 x 543 = 3939. The
    // one-character name that follows places cell 0 alone.
    const double sixth = layout.cell(CellGroup::Name, 5).top;
    Show(Record(U"林"));
    EXPECT_EQ(Column(layout, CellGroup::Name), "林_________");
    EXPECT_EQ(layout.cell(CellGroup::Name, 5).top, sixth);
}

// --- fine offsets ---

TEST_F(PreviewLayoutTest, VerticalOffsetsMoveTheirOwnElementByTwentyTwipsAMillimetre) {
    // Index 1 moves the address lines, 2 the names, 4 the workplace and 5 the honorifics, at 20
    // twips a millimetre. Name and joint name share one offset, and so do the two honorifics.
    settings.PrintPosV = {U"0", U"2", U"-3", U"0", U"5", U"1"};
    settings.PrintPosH[5] = U"-2";
    AddressRecord r = Record(U"山田太郎", U"123-4567", U"東京都", U"　　花子");
    r.Kinmu = U"見本";
    Show(r);
    EXPECT_EQ(layout.cell(CellGroup::Addr1, 0).top, 1056 + 40);
    EXPECT_EQ(layout.cell(CellGroup::Addr3, 2).top, 1056 + 40 + 2 * 267);
    EXPECT_EQ(layout.cell(CellGroup::Kinmu, 1).top, 1056 + 100 + 267);
    EXPECT_EQ(layout.cell(CellGroup::Name, 0).top, 1224 - 60);
    EXPECT_EQ(layout.cell(CellGroup::Renmei, 0).top, 1224 - 60 + 2 * 760);
    // The honorific row is measured from the name base and its own offset: 1224 + 20 + 3040 =
    // 4284. The -60 of the name must not leak into it.
    EXPECT_EQ(layout.cell(CellGroup::NameKeisyou, 0).top, 1224 + 20 + 4 * 760);
    EXPECT_EQ(layout.cell(CellGroup::RenmeiKeisyou, 0).top, 1224 + 20 + 4 * 760);
    // The horizontal offset of the honorifics does show on the card: -2 millimetres are 40 twips
    // to the left.
    EXPECT_EQ(layout.cell(CellGroup::NameKeisyou, 0).left, 1800 - 40);
    EXPECT_EQ(layout.cell(CellGroup::RenmeiKeisyou, 0).left, 1416 - 40);
    EXPECT_EQ(layout.cell(CellGroup::Name, 0).left, 1800);
}

TEST_F(PreviewLayoutTest, PrintOnlySettingsDoNotChangeTheCard) {
    AddressRecord r = Record(U"山田太郎", U"123-4567", U"東京都千代田区", U"　　花子");
    r.Kinmu = U"見本";
    // Turns the sender on, so that the sender's cells are included in the comparison.
    settings.Sasidasi = U"Y";
    Show(r);
    // The cells are copied by value. cells() hands out pointers, and through them the second Show
    // would overwrite the state to compare with.
    std::vector<PreviewCell> before;
    for (const auto& named : layout.cells())
        before.push_back(*named.cell);

    settings.CardPosV = U"12";
    settings.CardPosH = U"-7";
    settings.PrintPosV[0] = U"3";
    settings.PrintPosV[3] = U"-3";
    // The last value stays "0" because the honorific's horizontal offset moves the preview too.
    // For the same reason only entries 0 and 3 of PrintPosV are changed above.
    settings.PrintPosH = {U"1", U"2", U"3", U"4", U"5", U"0"};
    settings.AddrZencyo = U"130";
    settings.NameZencyo = U"60";
    settings.FontSizeSasi = {U"5", U"-5", U"10"};
    Show(r);
    const auto after = layout.cells();
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].cell->top, before[i].top) << after[i].name;
        EXPECT_EQ(after[i].cell->left, before[i].left) << after[i].name;
        EXPECT_EQ(after[i].cell->size, before[i].size) << after[i].name;
        EXPECT_EQ(after[i].cell->caption, before[i].caption) << after[i].name;
    }
}

// Leading blanks and trailing text are ignored and text without a number counts as 0. "  3mm"
// moves the address by 60 twips, "18pt" gives size 14, and an empty name size gives 0.
TEST_F(PreviewLayoutTest, SettingsThatAreNotNumbersReadAsTheirNumberValue) {
    settings.PrintPosV[1] = U"  3mm";
    settings.PrintPosV[2] = U"x";
    settings.FontSize[1] = U"18pt";
    settings.FontSize[2] = U"";
    settings.FontSizeKeisyou = U"-2.5";
    Show(Record(U"山田太郎"));
    EXPECT_EQ(layout.cell(CellGroup::Addr1, 0).top, 1056 + 60);
    EXPECT_EQ(layout.cell(CellGroup::Name, 0).top, 1224);
    EXPECT_EQ(layout.cell(CellGroup::Addr1, 0).size, 14);
    EXPECT_EQ(layout.cell(CellGroup::Name, 0).size, 0);
    // The delta is added unrounded to the name's size of 0. It also shifts the honorific by 10
    // twips a point, against its sign: 1800 + 25 = 1825.
    EXPECT_EQ(layout.cell(CellGroup::NameKeisyou, 0).size, -2.5);
    EXPECT_EQ(layout.cell(CellGroup::NameKeisyou, 0).left, 1825);
}

// --- workplace and honorific size deltas ---

struct DeltaCase {
    const char* label;
    const char32_t* fontSize;
    const char32_t* delta;
    double size;
    double left; // of the name honorific
};

class WorkplaceDelta : public PreviewLayoutTest, public ::testing::WithParamInterface<DeltaCase> {};

// 18 points show at 14 and a delta of -10 at -8, which makes 6. For 5 points it is 4 - 8 = -4:
// sizes below zero are passed on and not clamped. The workplace keeps its Left at any of these
// sizes.
TEST_P(WorkplaceDelta, BothTermsAreScaledAndRoundedDownApart) {
    settings.FontSize[1] = GetParam().fontSize;
    settings.FontSizeKinmu = GetParam().delta;
    Show(Record(U"山田太郎"));
    EXPECT_EQ(layout.cell(CellGroup::Kinmu, 0).size, GetParam().size);
    EXPECT_EQ(layout.cell(CellGroup::Kinmu, 0).left, 2256);
}

INSTANTIATE_TEST_SUITE_P(Sizes, WorkplaceDelta,
                         ::testing::Values(DeltaCase{"default", U"18", U"0", 14, 0},
                                           DeltaCase{"minus_10", U"18", U"-10", 6, 0},
                                           DeltaCase{"minus_1", U"18", U"-1", 13, 0},
                                           DeltaCase{"plus_10", U"18", U"10", 22, 0},
                                           DeltaCase{"below_zero", U"5", U"-10", -4, 0}),
                         [](const auto& info) { return std::string(info.param.label); });

class HonorificDelta : public PreviewLayoutTest, public ::testing::WithParamInterface<DeltaCase> {};

// Here just the name's size goes through the 0.78 scale: 28 gives 22, and -10 is then taken off
// whole, leaving 12. The row moves 10 twips a point against the delta, so -10 puts it at 1800 +
// 100 = 1900.
TEST_P(HonorificDelta, IsAddedUnscaledAndShiftsTheHonorificTenTwipsAPoint) {
    settings.FontSize[2] = GetParam().fontSize;
    settings.FontSizeKeisyou = GetParam().delta;
    settings.Keisyou = U"3";
    Show(Record(U"山田太郎", U"123-4567", U"東京都", U"　　花子"));
    // 先生 fills two cells, but the third one has to get size and Left as well. The joint honorific
    // keeps its distance of 384 twips, which is 1800 - 1416.
    for (int f = 0; f < 3; ++f) {
        EXPECT_EQ(layout.cell(CellGroup::NameKeisyou, f).size, GetParam().size) << f;
        EXPECT_EQ(layout.cell(CellGroup::RenmeiKeisyou, f).size, GetParam().size) << f;
        EXPECT_EQ(layout.cell(CellGroup::NameKeisyou, f).left, GetParam().left) << f;
        EXPECT_EQ(layout.cell(CellGroup::RenmeiKeisyou, f).left, GetParam().left - 384) << f;
    }
    EXPECT_EQ(Column(layout, CellGroup::NameKeisyou), "先生_");
    EXPECT_EQ(Column(layout, CellGroup::RenmeiKeisyou), "先生_");
}

INSTANTIATE_TEST_SUITE_P(Sizes, HonorificDelta,
                         ::testing::Values(DeltaCase{"default", U"28", U"0", 22, 1800},
                                           DeltaCase{"minus_10", U"28", U"-10", 12, 1900},
                                           DeltaCase{"plus_10", U"28", U"10", 32, 1700},
                                           DeltaCase{"below_zero", U"4", U"-10", -7, 1900}),
                         [](const auto& info) { return std::string(info.param.label); });

// --- name and honorific ---

TEST_F(PreviewLayoutTest, NoHonorificGivesTheNameTheWholeColumn) {
    // Setting 8 has no honorific text, so four characters share the column alone: 3800 / 4 = 950.
    settings.Keisyou = U"8";
    Show(Record(U"山田太郎"));
    EXPECT_EQ(Tops(layout, CellGroup::Name, 4), Steps(1224, 950, 4));
    EXPECT_EQ(Column(layout, CellGroup::NameKeisyou), "___");
    EXPECT_EQ(Column(layout, CellGroup::RenmeiKeisyou), "___");
}

// The full-width space is a character like the others: five and 様 make 3800 / 6 = 633. The
// honorific therefore starts at 1224 + 5 x 633 = 4389, plus 40 for its own offset.
TEST_F(PreviewLayoutTest, ASpaceInTheNameTakesAPosition) {
    settings.PrintPosV[5] = U"2";
    Show(Record(U"山田　太郎"));
    EXPECT_EQ(Column(layout, CellGroup::Name), "山田　太郎_____");
    EXPECT_EQ(Tops(layout, CellGroup::Name, 5), Steps(1224, 633, 5));
    EXPECT_EQ(layout.cell(CellGroup::NameKeisyou, 0).top, 4389 + 40);
    EXPECT_EQ(Column(layout, CellGroup::NameKeisyou), "様__");
}

TEST_F(PreviewLayoutTest, ALongHonorificContinuesAtTheNamePitch) {
    settings.Keisyou = U"7";
    Show(Record(U"山田太郎"));
    // Seven characters share the column: 3800 / 7 gives 543. The honorific starts at 1224 + 4 x
    // 543 = 3396 and its next characters follow at 3939 and 4482.
    const int pitch = NamePitch(3, 4);
    EXPECT_EQ(Column(layout, CellGroup::NameKeisyou), "ちゃん");
    EXPECT_EQ(Tops(layout, CellGroup::NameKeisyou, 3), Steps(1224 + 4 * pitch, pitch, 3));
}

struct KeisyouCase {
    const char* label;
    const char32_t* keisyou;
    const char* honorific;
};

class KeisyouCells : public PreviewLayoutTest, public ::testing::WithParamInterface<KeisyouCase> {};

// Numbers without a text in the list must give an empty honorific and not an error.
TEST_P(KeisyouCells, ShowTheChosenTextOrNothing) {
    settings.Keisyou = GetParam().keisyou;
    Show(Record(U"山田太郎"));
    EXPECT_EQ(Column(layout, CellGroup::NameKeisyou), GetParam().honorific);
}

// The setting is text and may hold anything. -1 and 9 have no entry, and 99999999999 does not fit
// a 32-bit integer, so it must neither wrap round to a valid choice nor fail. "abc" reads as 0 and
// thus gives 様.
INSTANTIATE_TEST_SUITE_P(Keisyou, KeisyouCells,
                         ::testing::Values(KeisyouCase{"k0", U"0", "様__"}, KeisyouCase{"k1", U"1", "殿__"},
                                           KeisyouCase{"k4", U"4", "御中_"}, KeisyouCase{"k6", U"6", "くん_"},
                                           KeisyouCase{"k8", U"8", "___"}, KeisyouCase{"k9", U"9", "___"},
                                           KeisyouCase{"minus_1", U"-1", "___"},
                                           KeisyouCase{"huge", U"99999999999", "___"},
                                           KeisyouCase{"not_a_number_reads_0", U"abc", "様__"}),
                         [](const auto& info) { return std::string(info.param.label); });

// The pitch counts the characters that do not fit: 3800 / 14 gives 271. The honorific lands at
// 1224 + 13 x 271 = 4747, below where the full name would end, although the name stops after ten
// cells. The joint name is cut at ten cells as well.
TEST_F(PreviewLayoutTest, ANameLongerThanTheColumnShowsWhatFits) {
    const std::u32string name = U"寿限無寿限無五劫の擦り切れ";
    ASSERT_EQ(name.size(), 13u);
    Show(Record(name, U"123-4567", U"東京都", U"　　　寿限無寿限無五劫の擦り切れ海砂利"));
    const int pitch = NamePitch(1, 13);
    EXPECT_EQ(Column(layout, CellGroup::Name), "寿限無寿限無五劫の擦");
    EXPECT_EQ(Tops(layout, CellGroup::Name, 10), Steps(1224, pitch, 10));
    EXPECT_EQ(layout.cell(CellGroup::NameKeisyou, 0).top, 1224 + 13 * pitch);
    EXPECT_EQ(Column(layout, CellGroup::Renmei), "寿限無寿限無五劫の擦");
}

// Name and honorific are both empty, so the pitch is 0. The joint name is placed by that pitch and
// is left out too, although it has text; the address does not depend on it and still appears.
TEST_F(PreviewLayoutTest, NoNameAndNoHonorificPlaceNothing) {
    settings.Keisyou = U"8";
    // Read after InitDisplay and before the first card, so it is the start-up top; the joint cell
    // must not be moved.
    const double jointTop = layout.cell(CellGroup::Renmei, 0).top;
    Show(Record(U"", U"123-4567", U"東京都", U"　　花子"));
    EXPECT_EQ(Column(layout, CellGroup::Name), "__________");
    EXPECT_EQ(Column(layout, CellGroup::Renmei), "__________");
    EXPECT_EQ(layout.cell(CellGroup::Renmei, 0).top, jointTop);
    EXPECT_EQ(Column(layout, CellGroup::Addr1, 3), "東京都");

    // A name of spaces only converts to nothing as well.
    Show(Record(U"　　", U"123-4567", U"東京都", U"　　花子"));
    EXPECT_EQ(Column(layout, CellGroup::Renmei), "__________");
}

// --- joint name ---

struct RenmeiCase {
    const char* label;
    const char32_t* name;
    const char32_t* renmei;
    const char* shown;
    std::vector<double> tops;
};

class RenmeiCells : public PreviewLayoutTest, public ::testing::WithParamInterface<RenmeiCase> {};

// With r spaces trimmed and d = name length - r, a joint name of two or more characters E starts
// at 1224 + r x pitch and steps by pitch x d / E. For twelve characters beside 山田太郎 that is 760 x
// 4 / 12, so 253.
TEST_P(RenmeiCells, LineUpWithTheNamePositionsTheyCover) {
    const RenmeiCase& c = GetParam();
    Show(Record(c.name, U"123-4567", U"東京都", c.renmei));
    EXPECT_EQ(Column(layout, CellGroup::Renmei, int(c.tops.size())), c.shown);
    EXPECT_EQ(Tops(layout, CellGroup::Renmei, int(c.tops.size())), c.tops);
    // Wherever the joint name starts, its honorific shares the row of the name's honorific, so
    // that the two stand level.
    EXPECT_EQ(Column(layout, CellGroup::RenmeiKeisyou), "様__");
    EXPECT_EQ(layout.cell(CellGroup::RenmeiKeisyou, 0).top, layout.cell(CellGroup::NameKeisyou, 0).top);
}

// 山田太郎 with 様: NamePitch 760; 山田　太郎 with 様: 633.
INSTANTIATE_TEST_SUITE_P(
    Joint, RenmeiCells,
    ::testing::Values(
        // r = 2, d = 2: level with 太 and 郎.
        RenmeiCase{"two_spaces_two_characters", U"山田太郎", U"　　花子", "花子", {1224 + 2 * 760, 1224 + 3 * 760}},
        // r = 2, d = 3: spread over the last three positions, step round(949.5) = 950.
        RenmeiCase{"name_with_a_space", U"山田　太郎", U"　　花子", "花子", {1224 + 2 * 633, 1224 + 2 * 633 + 950}},
        // E = 1: centred on the positions it covers.
        RenmeiCase{"one_character", U"山田太郎", U"　　花", "花", {1224 + 760 + 760}},
        RenmeiCase{"one_character_odd_half", U"山田　太郎", U"　　花", "花", {1224 + 633 + 950}},
        // Nothing trimmed: the joint name covers the whole name.
        RenmeiCase{"no_spaces", U"山田太郎", U"花子", "花子", {1224, 1224 + 1520}},
        // Trailing spaces are trimmed too and count like leading ones.
        RenmeiCase{"trailing_spaces_count_as_trimmed", U"山田太郎", U"花子　　", "花子", {1224 + 1520, 1224 + 2280}},
        // More trimmed than the name is long: d < 0 runs the joint name upwards, without failing.
        RenmeiCase{"more_spaces_than_name", U"林", U"　　　花子", "花子", {1224 + 3 * 1900, 1224 + 3 * 1900 - 1900}},
        RenmeiCase{"longer_than_the_column", U"山田太郎", U"一二三四五六七八九十一二", "一二三四五六七八九十",
                   Steps(1224, 253, 10)}),
    [](const auto& info) { return std::string(info.param.label); });

// A joint name of spaces alone converts to nothing. It then shows no honorific of its own, while
// the name's honorific is not affected.
TEST_F(PreviewLayoutTest, EmptyJointNameFillsNoJointCells) {
    Show(Record(U"山田太郎", U"123-4567", U"東京都", U"　　"));
    EXPECT_EQ(Column(layout, CellGroup::Renmei), "__________");
    EXPECT_EQ(Column(layout, CellGroup::RenmeiKeisyou), "___");
    EXPECT_EQ(Column(layout, CellGroup::NameKeisyou), "様__");
    // The joint honorific still moves with the name's honorific.
    EXPECT_EQ(layout.cell(CellGroup::RenmeiKeisyou, 0).top, layout.cell(CellGroup::NameKeisyou, 0).top);
}

// KanaCyo replaces each long vowel mark, here by two bars, so four characters become six. r is the
// stored length less the converted one and can be negative; the column then starts above the name
// base, at 1224 - 1520 = -296, and is not clamped.
TEST_F(PreviewLayoutTest, JointNameSubstitutionsCanLengthenIt) {
    settings.KanaCyo = U"｜｜";
    Show(Record(U"山田太郎", U"123-4567", U"東京都", U"ルーシー"));
    // r = 4 - 6 = -2, d = 6, step round(760 * 6 / 6).
    EXPECT_EQ(Column(layout, CellGroup::Renmei, 7), "ル｜｜シ｜｜_");
    EXPECT_EQ(Tops(layout, CellGroup::Renmei, 6), Steps(1224 - 2 * 760, 760, 6));
}

// While the flag is on, the pending text replaces the record's joint name, whether that holds
// another name or is empty.
TEST_F(PreviewLayoutTest, PendingSimpleJointNameStandsInForEveryCard) {
    book.setSimpleJointName(U"　　花子");
    Show(Record(U"山田太郎", U"123-4567", U"東京都", U"　　次郎"), 0);
    EXPECT_EQ(Column(layout, CellGroup::Renmei, 2), "花子");
    Show(Record(U"山田一郎", U"123-4567", U"東京都", U""), 1);
    EXPECT_EQ(Column(layout, CellGroup::Renmei, 2), "花子");
    EXPECT_EQ(ToUtf8(book.KaniRenmeiFlag), "ON"); // only printing clears it

    // The flag decides, not the text: clearing it brings back 次郎 from entry 0, which the second
    // Show did not touch because it wrote entry 1.
    book.KaniRenmeiFlag.clear();
    layout.DisplayCard(0, book, settings);
    EXPECT_EQ(Column(layout, CellGroup::Renmei, 2), "次郎");
}

// --- sender ---

TEST_F(PreviewLayoutTest, SenderShownOnlyWithSasidasi) {
    // The settings' sender arrays are used from index 1, and cell 0 takes element 1. Element 0
    // stays empty here.
    settings.SasiPostNo = U"123-4567";
    settings.SasiAddr = {U"", U"東京都千代田区", U"丸の内一－二", U"見本ビル"};
    settings.SasiName = {U"", U"山田太郎", U"花子"};
    settings.FontName = {U"ＭＳ Ｐゴシック", U"ＭＳ Ｐ明朝", U"ＭＳ ゴシック"};

    settings.Sasidasi = U"Y";
    Show(Record(U"佐藤一郎"));
    // The postcode is one line with the mark in front and the hyphen kept, unlike the receiver's,
    // which is spread over single cells.
    EXPECT_EQ(ToUtf8(layout.cell(CellGroup::SasiPostNo).caption), "〒123-4567");
    EXPECT_EQ(ToUtf8(layout.cell(CellGroup::SasiAddr, 0).caption), "東京都千代田区");
    EXPECT_EQ(ToUtf8(layout.cell(CellGroup::SasiAddr, 1).caption), "丸の内一－二"); // as stored
    EXPECT_EQ(ToUtf8(layout.cell(CellGroup::SasiAddr, 2).caption), "見本ビル");
    EXPECT_EQ(ToUtf8(layout.cell(CellGroup::SasiName, 0).caption), "山田太郎");
    EXPECT_EQ(ToUtf8(layout.cell(CellGroup::SasiName, 1).caption), "花子");
    EXPECT_EQ(ToUtf8(layout.cell(CellGroup::SasiPostNo).face), "ＭＳ Ｐゴシック");
    EXPECT_EQ(ToUtf8(layout.cell(CellGroup::SasiAddr, 2).face), "ＭＳ Ｐ明朝");
    EXPECT_EQ(ToUtf8(layout.cell(CellGroup::SasiName, 1).face), "ＭＳ ゴシック");
    EXPECT_EQ(layout.cell(CellGroup::SasiAddr, 0).size, 10.2);
    EXPECT_EQ(layout.cell(CellGroup::SasiName, 0).top, 2496);

    // Nothing but an upper-case "Y" turns the sender on; "y" counts as off. The sender cells were
    // filled just before, so they must actually be emptied. The six underscores are 1 postcode, 3
    // address and 2 name cells.
    for (const char32_t* off : {U"N", U"y", U""}) {
        settings.Sasidasi = off;
        Show(Record(U"佐藤一郎"));
        EXPECT_EQ(Column(layout, CellGroup::SasiPostNo) + Column(layout, CellGroup::SasiAddr) +
                      Column(layout, CellGroup::SasiName),
                  "______")
            << ToUtf8(off);
    }
}

// --- indices outside the book, and what DisplayCard leaves alone ---

TEST_F(PreviewLayoutTest, SenderPostcodeFillsTheSenderBoxesWhenAskedFor) {
    struct Row {
        const char* name;
        std::u32string waku;
        std::u32string postNo;
        std::u32string boxed; // empty: the one line of txtSasiPostNo as before
    };
    // The boxes need seven digits, with or without the hyphen. "987-654" has six, so the card goes
    // back to the single line even with the option on. The rows share one layout: the later two
    // also show that digits from the boxed cards are removed.
    const Row rows[] = {
        {"boxes", U"Y", U"987-6543", U"9876543"},
        {"boxes without hyphen", U"Y", U"9876543", U"9876543"},
        {"option off", U"", U"987-6543", U""},
        {"not seven digits", U"Y", U"987-654", U""},
    };
    // The boxes are 144 twips apart, with 192 between the third and the fourth, where the hyphen
    // would be.
    constexpr double boxLefts[7] = {204, 348, 492, 684, 828, 972, 1116};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        settings.Sasidasi = U"Y";
        settings.SasiPostNoWaku = row.waku;
        settings.SasiPostNo = row.postNo;
        settings.FontName[0] = U"ＭＳ Ｐゴシック";
        Show(Record(U"山田太郎"));
        const PreviewCell& line = layout.cell(CellGroup::SasiPostNo);
        // The postcode appears either as one line or in the boxes. With one of them filled the
        // other must be empty, or it would show twice.
        if (row.boxed.empty()) {
            EXPECT_EQ(U"〒" + row.postNo, line.caption);
            for (int i = 0; i < 7; ++i)
                EXPECT_TRUE(layout.cell(CellGroup::SasiPostNoBox, i).caption.empty());
            continue;
        }
        EXPECT_TRUE(line.caption.empty());
        for (int i = 0; i < 7; ++i) {
            const PreviewCell& c = layout.cell(CellGroup::SasiPostNoBox, i);
            EXPECT_EQ(std::u32string(1, row.boxed[size_t(i)]), c.caption);
            EXPECT_EQ(U"ＭＳ Ｐゴシック", c.face);
            EXPECT_EQ(10.8, c.size);
            EXPECT_FALSE(c.bold);
            // A half-width digit's em square (216 twips at 10.8 points) centred in the 156 x 252 box.
            EXPECT_DOUBLE_EQ(boxLefts[i] + 78, c.left + 216 / 4.0);
            EXPECT_DOUBLE_EQ(5148 + 126, c.top + 216 / 2.0);
            // The cell starts where the centred digit needs it and runs to the right and lower
            // edges of the box. For box 0 that is Left 204 + 78 - 54 = 228 and width 360 - 228 =
            // 132.
            EXPECT_DOUBLE_EQ(boxLefts[i] + 156, c.left + c.width);
            EXPECT_DOUBLE_EQ(5148 + 252, c.top + c.height);
        }
    }
    settings.Sasidasi = U"N";
    Show(Record(U"山田太郎"));
    EXPECT_TRUE(layout.cell(CellGroup::SasiPostNoBox, 0).caption.empty());
}

// On a New-Year card the sender's cells keep their heights and end 112 twips above the sender boxes (5148).
TEST_F(PreviewLayoutTest, NewYearSenderCellsEndAboveTheSenderBoxes) {
    // `onBoxes` is true where three conditions meet: the boxes are on, SasiBotom is "Y" and the
    // postcode has seven digits. The other rows drop one condition each and must give the ordinary
    // layout.
    struct Row {
        const char* name;
        std::u32string waku;
        std::u32string botom;
        std::u32string postNo;
        bool onBoxes;
    };
    const Row rows[] = {
        {"boxes and setting on", U"Y", U"Y", U"100-0001", true},
        {"setting empty", U"Y", U"", U"100-0001", false},
        {"boxes off", U"", U"Y", U"100-0001", false},
        {"postcode the boxes do not take", U"Y", U"Y", U"100-001", false},
    };
    settings.Sasidasi = U"Y";
    settings.SuujiHenkan = U"Y";
    // Chosen to show the conversion: digits and a dash in the first line, 17 characters in the
    // second, a trailing space on the first name and leading ones on the second.
    settings.SasiAddr = {U"", U"千代田１－２", U"東京都千代田区千代田一丁目二番三号", U""};
    settings.SasiName = {U"", U"山田太郎　", U"　　恵"};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        settings.SasiPostNoWaku = row.waku;
        settings.SasiBotom = row.botom;
        settings.SasiPostNo = row.postNo;
        Show(Record(U"佐藤一郎"));
        // The lower edge is 5148 - 112 = 5036. Each cell's top is that less its own height: 5036 -
        // 3204 = 1832, and 5036 - 3252 = 1784.
        const std::vector<double> addrTops =
            row.onBoxes ? std::vector<double>{1832, 1784, 1784} : std::vector<double>{2352, 2352, 2352};
        // 5036 - 2604 = 2432 and 5036 - 2580 = 2456. The tops differ so that the lower edges
        // agree.
        const std::vector<double> nameTops =
            row.onBoxes ? std::vector<double>{2432, 2456} : std::vector<double>{2496, 2496};
        EXPECT_EQ(addrTops, Tops(layout, CellGroup::SasiAddr, 3));
        EXPECT_EQ(nameTops, Tops(layout, CellGroup::SasiName, 2));
        // The flag belongs to the cell and not to its text, so the empty third address line has it
        // as well. It has to be reset when a later card does not stand on the boxes.
        for (CellGroup g : {CellGroup::SasiAddr, CellGroup::SasiName})
            for (int i = 0; i < PreviewLayout::cellCount(g); ++i)
                EXPECT_EQ(row.onBoxes, layout.cell(g, i).bottomAligned);
        // Standing on the boxes the lines show as printed: converted, cut after 15 and 10 characters, and the
        // names filled out to the same length so that they stay level.
        EXPECT_EQ(Column(layout, CellGroup::SasiAddr), row.onBoxes ? "千代田一｜二東京都千代田区千代田一丁目二番_"
                                                                   : "千代田１－２東京都千代田区千代田一丁目二番三号_");
        // The first name loses its trailing space and has four characters; the second has three
        // and gets one space at its end. Were they of unequal length, bottom alignment would put
        // them at different heights. Off the boxes both appear as stored.
        EXPECT_EQ(Column(layout, CellGroup::SasiName), row.onBoxes ? "山田太郎　　恵　" : "山田太郎　　　恵");
        EXPECT_EQ(layout.cell(CellGroup::SasiAddr, 0).height, 3204);
        EXPECT_EQ(layout.cell(CellGroup::SasiName, 1).height, 2580);
    }
}

TEST_F(PreviewLayoutTest, ColumnCellsAskForVerticalFormsUnlessTateGlyphIsN) {
    // These groups are written across, so they must not ask for vertical forms whatever the
    // setting says.
    const CellGroup across[] = {CellGroup::PostNo, CellGroup::SasiPostNo, CellGroup::SasiPostNoBox};
    for (const char* tate : {"", "Y", "N"}) {
        SCOPED_TRACE(tate);
        settings.TateGlyph = FromUtf8(tate);
        // Entry 0 is empty here: the flag has to be set on cells without a caption too.
        layout.DisplayCard(0, book, settings);
        // Only "N" turns the forms off; an empty setting counts as on.
        const bool wanted = std::string(tate) != "N";
        for (CellGroup g :
             {CellGroup::PostNo, CellGroup::Addr1, CellGroup::Addr2, CellGroup::Addr3, CellGroup::Kinmu,
              CellGroup::Name, CellGroup::Renmei, CellGroup::NameKeisyou, CellGroup::RenmeiKeisyou,
              CellGroup::SasiPostNo, CellGroup::SasiPostNoBox, CellGroup::SasiAddr, CellGroup::SasiName}) {
            const bool column = std::find(std::begin(across), std::end(across), g) == std::end(across);
            for (int i = 0; i < PreviewLayout::cellCount(g); ++i)
                EXPECT_EQ(wanted && column, layout.cell(g, i).verticalForm);
        }
    }
}

TEST_F(PreviewLayoutTest, IndexOutsideTheBookEmptiesTheCard) {
    settings.Sasidasi = U"Y";
    Show(Record(U"山田太郎", U"123-4567", U"東京都", U"　　花子"));
    // Taken from a card with a joint name, so the joint cells are at moved tops. The card shown in
    // the loop has a name of the same length and hence the same pitch, which keeps these tops
    // valid.
    std::vector<double> tops;
    for (const auto& named : layout.cells())
        tops.push_back(named.cell->top);
    for (int index : {-1, 1001, -32768, 1000000}) {
        // Fills the card again before each bad index, so that the empty captions afterwards come
        // from that call.
        Show(Record(U"山田太郎"));
        layout.DisplayCard(index, book, settings);
        EXPECT_EQ(AllCaptions(layout), "") << index;
        const auto cells = layout.cells();
        for (size_t i = 0; i < cells.size(); ++i)
            EXPECT_EQ(cells[i].cell->top, tops[i]) << cells[i].name;
    }
}

// An empty record is a valid card. The honorific comes from the settings and not from the record,
// so 様 stands alone; without a joint name there is no second one. The blank at the end is the
// separator from AllCaptions.
TEST_F(PreviewLayoutTest, LastEntryOfTheBookIsAnEmptyRecord) {
    layout.DisplayCard(AddressBook::kLastIndex, book, settings);
    EXPECT_EQ(AllCaptions(layout), "txtNameKeisyou(0)=様 ");
}

TEST_F(PreviewLayoutTest, ClearCardEmptiesCaptionsOnly) {
    settings.Sasidasi = U"Y";
    // 40 points show at 31, different from the start-up 19.8, so a ClearCard that reset the sizes
    // would be noticed.
    settings.FontSize[2] = U"40";
    Show(Record(U"山田太郎", U"123-4567", U"東京都", U"　　花子"));
    // A copy, because cell() refers to the live cell that ClearCard is about to change.
    const PreviewCell name = layout.cell(CellGroup::Renmei, 1);
    layout.ClearCard();
    EXPECT_EQ(AllCaptions(layout), "");
    const PreviewCell& after = layout.cell(CellGroup::Renmei, 1);
    EXPECT_EQ(after.top, name.top);
    EXPECT_EQ(after.size, name.size);
    EXPECT_EQ(after.face, name.face);
}

TEST_F(PreviewLayoutTest, DisplayCardChangesNeitherSettingsNorBook) {
    // With a simple joint name pending, the shown text differs from the record's. That makes it
    // visible if DisplayCard wrote the replacement back into the entry or used up the pending
    // text.
    book.setSimpleJointName(U"　　花子");
    const Settings settingsBefore = settings;
    Show(Record(U"山田太郎", U"123-4567", U"東京都", U"　　次郎"));
    // Taken after Show, since Show itself writes the entry; the settings copy above is older and
    // covers both calls.
    const AddressRecord recordBefore = book.entry(0);
    layout.DisplayCard(0, book, settings);
    EXPECT_TRUE(settings == settingsBefore);
    EXPECT_TRUE(book.entry(0) == recordBefore);
    EXPECT_EQ(ToUtf8(book.KaniRenmeiText), "　　花子");
}

} // namespace
} // namespace varnel
