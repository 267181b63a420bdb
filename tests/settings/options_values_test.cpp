// The settings dialog's values without its window: settings -> Load -> OK -> settings for every kind of
// setting, the clamping of hand-edited values, the standard buttons, the samples and the card picture's place.
#include "settings/options_values.h"

#include "print/print_engine.h"

#include "settings/sender_lines.h"
#include "text/codec.h"

#include <functional>
#include <gtest/gtest.h>

namespace varnel {
namespace {

// Each call hands back a fresh record, so a test may edit its copy without touching another test.
// The two numbers are the window's top and left in twips.
Settings Defaults() {
    Settings s;
    SetDefaultSettings(s, 1320, 2412);
    return s;
}

// What OK right after opening makes of the defaults: the card position in sign-place form, the check boxes
// of our own as "Y" / "N".
void OnlyTheForms(Settings& s) {
    // A position of zero or more carries a blank where a minus sign would stand: zero becomes " 0"
    // and 12 becomes " 12", while "-7" already fills that place.
    s.CardPosV = U" 0";
    s.CardPosH = U" 0";
    // The two boxes read an empty setting differently: empty means off for SasiPostNoWaku and on
    // for TateGlyph. OK writes that reading out, hence "N" here and "Y" on the next line.
    s.SasiPostNoWaku = U"N";
    s.TateGlyph = U"Y";
}

// One row of the round-trip table. The expected function is applied to a copy of the given
// settings, not to the defaults, so a row names just the fields that OK rewrites.
struct RoundTrip {
    const char* name;
    std::function<void(Settings&)> given;    // the settings the dialog opens on, from the defaults
    std::function<void(Settings&)> expected; // what OK right after opening makes of them
};

// OK right after opening: only the card position takes its sign-place form and the check boxes of our own
// their "Y" / "N"; everything else keeps its text, out-of-range values become the nearest end of the range.
const RoundTrip kRoundTrips[] = {
    {"defaults", [](Settings&) {}, OnlyTheForms},
    {"new_file", [](Settings& s) { SetNewFileSettings(s); }, OnlyTheForms},
    {"every_value_changed",
     [](Settings& s) {
         // Both positions are already in sign-place form, and the row sets SasiPostNoWaku and
         // TateGlyph itself. OK therefore has nothing to rewrite, which is why this row does not
         // use OnlyTheForms.
         s.CardPosV = U" 12";
         s.CardPosH = U"-7";
         s.PrintPosV = {U"1", U"-2", U"3", U"-4", U"5", U"2.5"};
         // The ends of the range, -20 and 20, must pass unclamped. The blank in " 0" stays because
         // print positions are stored as the text they came with.
         s.PrintPosH = {U"-20", U"20", U" 0", U"4", U"-5", U"6"};
         s.FontName = {U"IPAゴシック", U"ＭＳ Ｐ明朝", U"HG正楷書体"};
         s.FontSize = {U"10.5", U"20", U"32"};
         s.PostNoKeta = U"5";
         s.AddrKeta = U"18";
         // The two ranges differ: 130 is accepted here for the address, while the clamping row
         // below shows that the name range stops at 120.
         s.AddrZencyo = U"130";
         s.NameZencyo = U"60";
         s.AddrBotom = U"Y";
         s.Sasidasi = U"Y";
         s.SuujiHenkan = U"Y";
         s.SasiPostNoWaku = U"Y";
         s.TateGlyph = U"N";
         s.Youshi = U"H";
         s.FontSizeSasi = {U"-10", U"3", U"10"};
         s.FontSizeKinmu = U"-1";
         s.FontSizeKeisyou = U"2";
         s.Keisyou = U"8";
         s.EijiYoko = U"";
         s.KanaCyo = U"ー";
         s.SasiPostNo = U"100-0001";
         // An empty line, a line break inside a value and a comma must all come through. So must
         // the half-width "1,2" and the trailing wide blank of the next line, since sender lines
         // that nobody edited are not converted or trimmed.
         s.SasiAddr = {U"", U"東京都千代田区", U"一行目\r\n二行目", U"1,2"};
         s.SasiName = {U"", U"山田　太郎　", U"花子"};
     },
     [](Settings& s) { s.CardPosV = U" 12"; }},
    {"fractions_round_on_the_bars_only",
     [](Settings& s) {
         s.CardPosV = U"10.5";
         s.CardPosH = U"11.5";
         // Unlike the card position, this box and AddrKeta below keep their fraction in the stored
         // text. Rounding affects just the whole number beside it, so "2.5" stays "2.5" although
         // its bar stands at 2.
         s.PrintPosV[0] = U"2.5";
         s.AddrKeta = U"16.5";
     },
     [](Settings& s) {
         OnlyTheForms(s);
         s.CardPosV = U" 10"; // halves to even
         s.CardPosH = U" 12";
     }},
    {"Keisyou_9_is_kept", [](Settings& s) { s.Keisyou = U"9"; }, OnlyTheForms},
    {"Keisyou_with_a_blank_is_kept", [](Settings& s) { s.Keisyou = U" 3"; }, OnlyTheForms},
    {"check_boxes_holding_x",
     [](Settings& s) {
         // The text "x" counts as ticked for the first three boxes and becomes "Y". TateGlyph and
         // SasiPostNoWaku instead fall back to what an empty setting means for them, "Y" and "N".
         s.AddrBotom = U"x";
         s.Sasidasi = U"x";
         s.SuujiHenkan = U"x";
         s.TateGlyph = U"x";
         s.SasiPostNoWaku = U"x";
         s.Youshi = U"x";
         s.PostNoKeta = U"x";
     },
     [](Settings& s) {
         OnlyTheForms(s);
         s.AddrBotom = U"Y";
         s.Sasidasi = U"Y";
         s.SuujiHenkan = U"Y";
         // Unknown text in a choice setting selects a fixed button: the empty paper setting here
         // and seven digits for PostNoKeta.
         s.Youshi = U"";
         s.PostNoKeta = U"7";
     }},
    {"out_of_range_values_are_clamped",
     [](Settings& s) {
         s.CardPosV = U"400";
         s.CardPosH = U"-50";
         s.PrintPosV[2] = U"25";
         s.PrintPosH[5] = U"-30";
         // Text that is no number at all must still give a usable column count; it comes back as
         // 15.
         s.AddrKeta = U"abc";
         s.AddrZencyo = U"10";
         s.NameZencyo = U"500";
         s.FontSizeSasi[1] = U"11";
         s.FontSizeKinmu = U"-11";
         // Twenty nines exceed even an unsigned 64-bit integer. The value has to end at the upper
         // limit of 10 and must not wrap round to a small or negative number.
         s.FontSizeKeisyou = U"99999999999999999999";
     },
     [](Settings& s) {
         OnlyTheForms(s);
         // Clamping and the sign-place form combine: "400" is first limited to 300 and then stored
         // with the leading blank.
         s.CardPosV = U" 300";
         s.CardPosH = U"-20";
         s.PrintPosV[2] = U"20";
         s.PrintPosH[5] = U"-20";
         s.AddrKeta = U"15";
         s.AddrZencyo = U"60";
         s.NameZencyo = U"120";
         s.FontSizeSasi[1] = U"10";
         s.FontSizeKinmu = U"-10";
         s.FontSizeKeisyou = U"10";
     }},
};

class OptionsRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

// Runs one row through LoadOptions and StoreOptions with no edit in between. Whole records are
// compared, so a setting that the dialog changes by accident fails the row even if the row never
// mentions it.
TEST_P(OptionsRoundTrip, OkRightAfterOpening) {
    Settings given = Defaults();
    GetParam().given(given);
    Settings want = given;
    GetParam().expected(want);

    // StoreOptions writes into an existing record. Starting from a copy of the given settings lets
    // the fields it leaves alone compare equal.
    Settings stored = given;
    StoreOptions(LoadOptions(given), stored);
    EXPECT_EQ(stored, want);
    // A second opening and OK changes nothing more.
    Settings again = stored;
    // The stored form must be stable: " 300" has to load and store as " 300" again, or each visit
    // to the dialog would alter the settings.
    StoreOptions(LoadOptions(stored), again);
    EXPECT_EQ(again, stored);
}

// The row name becomes part of the test name. googletest accepts letters, digits and underscores
// there and wants each name once, so new rows need unique names without blanks or hyphens.
INSTANTIATE_TEST_SUITE_P(Rows, OptionsRoundTrip, ::testing::ValuesIn(kRoundTrips),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OptionsLoad, ControlsShowTheSettings) {
    Settings s = Defaults();
    s.CardPosV = U"400";
    s.CardPosH = U"12.5";
    s.PrintPosV[1] = U"2.5";
    s.Keisyou = U"3";
    s.PostNoKeta = U"5";
    s.Youshi = U"H";
    const OptionsValues v = LoadOptions(s);
    // Clamping already happens on loading, so the box shows the limited number. The sign-place
    // blank is missing here because it is added on storing.
    EXPECT_EQ(v.CardPosV.text, U"300");
    EXPECT_EQ(v.CardPosV.value, 300);
    EXPECT_EQ(v.CardPosH.text, U"12.5");
    // The box keeps the typed fraction while the bar needs a whole number; halves go to the even
    // neighbour, so 12.5 gives 12 and not 13.
    EXPECT_EQ(v.CardPosH.value, 12);
    EXPECT_EQ(v.PrintPosV[1].text, U"2.5");
    EXPECT_EQ(v.PrintPosV[1].value, 2);
    EXPECT_EQ(v.Keisyou, 3);
    // This is the position of the button, not the number of digits: 0 stands for "5". In the same
    // way Youshi 0 stands for "H" and 1 for the empty setting.
    EXPECT_EQ(v.PostNoKeta, 0);
    EXPECT_EQ(v.Youshi, 0);
    EXPECT_TRUE(v.TateGlyph); // empty: on
    EXPECT_FALSE(v.SasiPostNoWaku);
    s.Keisyou = U"9";
    // "9" lies past the last honorific, index 8, so no button is selected.
    EXPECT_EQ(LoadOptions(s).Keisyou, kNoKeisyou);
}

TEST(OptionsStore, TheSelectedControlsDecide) {
    Settings s = Defaults();
    OptionsValues v = LoadOptions(s);
    v.Keisyou = 4;
    v.PostNoKeta = 0;
    v.Youshi = 0;
    v.TateGlyph = false;
    v.SasiPostNoWaku = true;
    // Text and bar value are set to the same number, so the test does not depend on which of the
    // two StoreOptions reads.
    v.CardPosH = {U"-3", -3};
    StoreOptions(v, s);
    EXPECT_EQ(s.Keisyou, U"4");
    EXPECT_EQ(s.PostNoKeta, U"5");
    EXPECT_EQ(s.Youshi, U"H");
    EXPECT_EQ(s.TateGlyph, U"N");
    EXPECT_EQ(s.SasiPostNoWaku, U"Y");
    EXPECT_EQ(s.CardPosH, U"-3");
    // With no button selected StoreOptions leaves the setting alone, so the "4" from the first
    // call remains. The same rule keeps a hand-edited "9" in the round-trip rows.
    v.Keisyou = kNoKeisyou;
    v.Youshi = 1;
    StoreOptions(v, s);
    EXPECT_EQ(s.Keisyou, U"4");
    EXPECT_EQ(s.Youshi, U"");
}

// This box stores its unticked state as an empty text, where SasiPostNoWaku stores "N". A "N"
// written by hand therefore reads as unticked and is replaced by the empty text on OK.
TEST(OptionsStore, SenderAtTheBottomIsYOrEmpty) {
    struct Row {
        const char* name;
        std::u32string setting;
        bool ticked;
        std::u32string okWithoutChange;
    };
    const Row rows[] = {
        {"empty", U"", false, U""},
        {"Y", U"Y", true, U"Y"},
        {"N by hand", U"N", false, U""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Settings s = Defaults();
        s.SasiBotom = row.setting;
        OptionsValues v = LoadOptions(s);
        EXPECT_EQ(v.SasiBotom, row.ticked);
        StoreOptions(v, s);
        EXPECT_EQ(s.SasiBotom, row.okWithoutChange);
        // The box is flipped and stored into the same record, so both directions are covered: "Y"
        // must be cleared to empty, and an empty setting must become "Y".
        v.SasiBotom = !v.SasiBotom;
        StoreOptions(v, s);
        EXPECT_EQ(s.SasiBotom, row.ticked ? U"" : U"Y");
    }
}

// A sender line typed into the page's boxes prints as one typed into the sender window: widened, then
// converted with the conversions in force; a line left alone stays as stored, half-width or not.
TEST(OptionsStore, SenderLinesTypedInThePageAreWidenedAndConverted) {
    struct Row {
        const char* name;
        std::u32string stored;
        std::u32string typed;
        std::u32string suujiInForce;
        bool suujiTicked;
        std::u32string expected;
    };
    const Row rows[] = {
        {"half-width typed", U"", U"1-1-3", U"N", false, U"１｜１｜３"},
        {"kanji numerals in force", U"", U"1-1-3 ", U"Y", true, U"一｜一｜三"},
        {"the conversion page's unsaved change does not count", U"", U"1-1-3", U"N", true, U"１｜１｜３"},
        {"left alone", U"1-1 ", U"1-1 ", U"Y", true, U"1-1 "},
        {"already converted", U"", U"１｜１｜３", U"N", false, U"１｜１｜３"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Settings s = Defaults();
        // The conversion in force comes from the settings record, the tick below from the dialog's
        // values. StoreOptions must convert with the former even though the same call also stores
        // the tick; with "N" in force and the box ticked, "1-1-3" still gives wide Arabic digits.
        s.SuujiHenkan = row.suujiInForce;
        for (auto* line : {&s.SasiAddr[1], &s.SasiAddr[3], &s.SasiName[2]})
            *line = row.stored;
        OptionsValues v = LoadOptions(s);
        v.SuujiHenkan = row.suujiTicked;
        // Whether a line counts as typed is decided by comparing it with the stored one. In the
        // "left alone" row both are "1-1 ", so neither widening nor trimming may happen although
        // kanji numerals are in force.
        v.SasiAddr[1] = row.typed;
        v.SasiAddr[3] = row.typed;
        v.SasiName[2] = row.typed;
        StoreOptions(v, s);
        EXPECT_EQ(s.SasiAddr[1], row.expected);
        EXPECT_EQ(s.SasiAddr[3], row.expected);
        EXPECT_EQ(s.SasiName[2], row.expected);
        // An untouched line next to edited ones must stay empty, which shows that the lines are
        // handled one by one.
        EXPECT_EQ(s.SasiAddr[2], U"");
    }
}

TEST(OptionsButtons, StandardFontSetsOnlyItsGroupAndNothingElse) {
    Settings s = Defaults();
    s.PostNoKeta = U"7";
    // Values that differ from the standard ones in each group make a button that writes into a
    // neighbouring group visible in the comparison.
    s.FontName = {U"a", U"b", U"c"};
    s.FontSize = {U"1", U"2", U"3"};
    const Settings before = s;
    const OptionsValues loaded = LoadOptions(s);
    const char32_t* faces[] = {U"ＭＳ ゴシック", U"ＭＳ 明朝", U"ＭＳ 明朝"};
    const char32_t* sizes[] = {U"16", U"18", U"28"};
    for (int group = 0; group < 3; ++group) {
        // Each pass starts from the loaded values again, so one group's button cannot hide a
        // missing change in the next.
        OptionsValues v = loaded;
        StandardFont(v, group);
        OptionsValues want = loaded;
        want.FontName[group] = faces[group];
        want.FontSize[group] = sizes[group];
        EXPECT_EQ(v, want) << "group " << group;
        // Cancel: the settings were never touched; OK keeps the seven digits shown.
        EXPECT_EQ(s, before);
        Settings ok = s;
        StoreOptions(v, ok);
        EXPECT_EQ(ok.PostNoKeta, U"7");
    }
}

TEST(OptionsButtons, StandardColumnsAndRange) {
    Settings s = Defaults();
    s.AddrKeta = U"20";
    s.AddrZencyo = U"120";
    s.AddrBotom = U"Y";
    s.NameZencyo = U"70";
    OptionsValues v = LoadOptions(s);
    StandardAddrColumns(v);
    // A standard button has to set the box text and the bar value together, otherwise the two
    // controls would show different numbers.
    EXPECT_EQ(v.AddrKeta, (ScrolledValue{U"15", 15}));
    EXPECT_EQ(v.AddrZencyo, (ScrolledValue{U"90", 90}));
    EXPECT_FALSE(v.AddrBotom);
    // The address button leaves the name range alone; that range has its own button, tried next.
    EXPECT_EQ(v.NameZencyo.text, U"70");
    StandardNameRange(v);
    EXPECT_EQ(v.NameZencyo, (ScrolledValue{U"90", 90}));
}

TEST(OptionsSample, PointSizeAtThePreviewScale) {
    // The rows fit a scale of 0.78 with rounding: 16 gives 12.48 and so 12, 28 gives 21.84 and so
    // 22, and -5 gives -3.9 and so -4. "1e9" gives the same as "1", so an exponent is not read,
    // and the huge last size fits a limit of 1000 before scaling.
    const std::pair<const char32_t*, int> rows[] = {{U"16", 12}, {U"18", 14},          {U"28", 22}, {U"10.5", 8},
                                                    {U"", 0},    {U"abc", 0},          {U"1", 1},   {U"-5", -4},
                                                    {U"1e9", 1}, {U"99999999999", 780}};
    for (const auto& [size, points] : rows)
        EXPECT_EQ(FontSampleSize(size), points) << ToUtf8(size);
    EXPECT_EQ(FontSampleText(0), U"123-4567");
    EXPECT_EQ(FontSampleText(1), U"愛知県");
    EXPECT_EQ(FontSampleText(2), U"鈴木");
}

TEST(OptionsCardPicture, TheSheetStandsFor430By300Millimetres) {
    // The sheet of page 1 in twips.
    const float left = 720, top = 744, width = 4068, height = 3048;
    CardPicturePoint p = CardPicturePosition(left, top, width, height, 0, 0);
    EXPECT_EQ(p.left, left);
    EXPECT_EQ(p.top, top);
    // The vertical position comes before the horizontal one, so 300 is paired with the sheet's
    // height and 430 with its width.
    p = CardPicturePosition(left, top, width, height, 300, 430);
    EXPECT_FLOAT_EQ(p.left, left + width); // on the sheet's right edge
    EXPECT_FLOAT_EQ(p.top, top + height);
    p = CardPicturePosition(left, top, width, height, -20, -20);
    // One horizontal step is 4068 / 430, about 9.46 twips, so -20 puts the picture about 189 twips
    // left of the sheet's edge. Negative positions are not cut off at the sheet.
    EXPECT_FLOAT_EQ(p.left, left - 20 * (width / 430));
    EXPECT_LT(p.left, left);
    EXPECT_LT(p.top, top);
}

TEST(OptionsOk, SenderBoxesNeedSevenDigits) {
    // Three digits, at most one hyphen-like mark and four digits are accepted, in half or full
    // width. A blank at either end, a postal mark or a misplaced hyphen yields the empty text,
    // which the checks below take as refused.
    const std::pair<const char32_t*, const char32_t*> rows[] = {
        {U"123-4567", U"1234567"},  {U"1234567", U"1234567"}, {U"１２３－４５６７", U"1234567"},
        {U"123ー4567", U"1234567"}, {U" 123-4567　", U""},    {U"123-4567 ", U""},
        {U"123-456", U""},          {U"12-34567", U""},       {U"1234-567", U""},
        {U"123-45678", U""},        {U"〒123-4567", U""},     {U"", U""},
        {U"123 4567", U""},         {U"12345678", U""},
    };
    OptionsValues v = LoadOptions(Defaults());
    for (const auto& [postNo, digits] : rows) {
        EXPECT_EQ(SasiPostNoBoxDigits(postNo), digits) << ToUtf8(postNo);
        v.SasiPostNo = postNo;
        v.SasiPostNoWaku = true;
        // The message appears just when the boxes are ticked and the postcode gives no seven
        // digits. The same bad postcode passes once the box is unticked, as the last check of the
        // loop shows.
        EXPECT_EQ(OptionsOkMessage(v), std::u32string(*digits ? U"" : kSasiPostNoWakuMessage)) << ToUtf8(postNo);
        // What OK lets through goes into the boxes on the card; what it refuses would print as one line.
        Settings stored = Defaults();
        StoreOptions(v, stored);
        EXPECT_EQ(SasiPostNoInBoxes(stored), *digits != U'\0') << ToUtf8(postNo);
        v.SasiPostNoWaku = false;
        EXPECT_EQ(OptionsOkMessage(v), U"") << ToUtf8(postNo);
    }
}

TEST(SenderLines, OkConvertsForVerticalWritingButNotThePostcode) {
    Settings s = Defaults();
    SenderLines typed;
    typed.PostNo = U"１２３－４５６７";
    // The wide hyphen and the long-vowel mark both become the vertical bar. The second line ends
    // in a wide and a half-width blank, and both have to go.
    typed.Addr = {U"３－２ー１", U"二行目　 ", U""};
    typed.Name = {U"山田太郎  ", U"花子"};
    SenderLines out = SenderLinesOk(typed, s);
    EXPECT_EQ(out.PostNo, typed.PostNo);
    EXPECT_EQ(out.Addr[0], U"３｜２｜１");
    EXPECT_EQ(out.Addr[1], U"二行目");
    EXPECT_EQ(out.Name[0], U"山田太郎");
    EXPECT_EQ(out.Name[1], U"花子");
    // Converted lines convert to themselves when the substitutes hold neither "－" nor "ー".
    EXPECT_EQ(SenderLinesOk(out, s), out);

    s.SuujiHenkan = U"Y";
    // The typed lines are converted afresh here, not the earlier result, so numerals and hyphens
    // are handled in one pass.
    out = SenderLinesOk(typed, s);
    EXPECT_EQ(out.Addr[0], U"三｜二｜一");
    EXPECT_EQ(out.PostNo, U"１２３－４５６７");
}

TEST(SenderLines, HalfWidthCharactersAreWidenedBeforeTheConversion) {
    Settings s = Defaults();
    SenderLines typed;
    typed.PostNo = U"123-4567";
    // A half-width hyphen reaches the vertical bar through its wide form, so widening has to come
    // first. The half-width long-vowel mark in the second line is not widened by default and
    // therefore stays as it is.
    typed.Addr = {U"1-1-3", U"ABC-1ｰ2", U""};
    typed.Name = {U"Yamada Taro ", U""};
    const SenderLines out = SenderLinesOk(typed, s);
    EXPECT_EQ(out.Addr[0], U"１｜１｜３");
    EXPECT_EQ(out.Addr[1], U"ＡＢＣ｜１ｰ２"); // half-width katakana stay as they are
    // The blank between the names is widened and kept; just the trailing one is dropped.
    EXPECT_EQ(out.Name[0], U"Ｙａｍａｄａ Ｔａｒｏ");
    EXPECT_EQ(out.PostNo, U"123-4567");
    // With KanaZen they are widened too, before the long-vowel mark is put upright.
    s.KanaZen = U"Y";
    // Half-width kana write the voicing mark as a character of its own, so ten characters must
    // merge into seven wide ones, for example the second and third into a single ゾ.
    typed.Addr[2] = U"ﾒｿﾞﾝﾄﾞﾊﾟﾙｸ";
    const SenderLines wide = SenderLinesOk(typed, s);
    EXPECT_EQ(wide.Addr[1], U"ＡＢＣ｜１｜２");
    EXPECT_EQ(wide.Addr[2], U"メゾンドパルク");
}

} // namespace
} // namespace varnel
