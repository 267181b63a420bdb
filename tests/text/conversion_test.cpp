// Width conversions and the substitutions for vertical writing.
#include "text/conversion.h"

#include "settings/settings.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

Settings Defaults() {
    Settings s;
    SetDefaultSettings(s, 0, 0);
    return s;
}

TEST(WidthTable, EveryPairConvertsBothWays) {
    // The symbol rows, with the yen sign paired with the backslash and the macron with the tilde.
    const std::u32string full = U"！＂＃＄％＆＇（）＊＋，－．／：；＜＝＞？＠［￥］＾＿｀｛｜｝￣"
                                U"０１２３４５６７８９ＡＢＣＸＹＺａｂｃｘｙｚ";
    const std::u32string half = U"!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~0123456789ABCXYZabcxyz";
    EXPECT_EQ(ZenToHan(full), half);
    EXPECT_EQ(HanToZen(half), full);
}

TEST(WidthTable, Cases) {
    const struct {
        const char* name;
        std::u32string (*op)(std::u32string_view);
        std::u32string in, out;
    } rows[] = {
        {"empty zen", ZenToHan, U"", U""},
        {"postcode to half", ZenToHan, U"１２３－４５６７", U"123-4567"},
        {"postcode to full", HanToZen, U"123-4567", U"１２３－４５６７"},
        {"period and bracket", ZenToHan, U"．］.", U".]."},
        {"space stays half", HanToZen, U"A b", U"Ａ ｂ"},
        {"half-width katakana stays", HanToZen, U"ｱｲｳﾋﾞﾙ", U"ｱｲｳﾋﾞﾙ"},
        {"kana and kanji pass", HanToZen, U"やまだ山田ヤマダ　", U"やまだ山田ヤマダ　"},
        {"kana and kanji pass back", ZenToHan, U"やまだ山田ヤマダ　", U"やまだ山田ヤマダ　"},
        {"long vowel is not a hyphen", ZenToHan, U"ー", U"ー"},
        {"wave dash is not in the table", ZenToHan, U"～", U"～"},
        {"suuji", SuujiToKanji, U"１０２", U"一〇二"},
        {"suuji zero inside", SuujiToKanji, U"１２０８", U"一二〇八"},
        {"suuji half unchanged", SuujiToKanji, U"102", U"102"},
        {"suuji all", SuujiToKanji, U"０１２３４５６７８９", U"〇一二三四五六七八九"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(r.op(r.in), r.out) << r.name;
}

// Half-width katakana with KanaZen "Y": full width, marks joined where the kana has the form; with KanaZen
// empty the width conversion is exactly what it was.
TEST(KanaZen, WidensHalfWidthKatakanaOnlyWhenAsked) {
    const struct {
        std::u32string in, on;
    } rows[] = {
        {U"ﾔﾏﾀﾞ", U"ヤマダ"},
        {U"ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ", U"パピプペポ"},
        {U"ｶﾞｷﾞｸﾞｹﾞｺﾞｻﾞｼﾞｽﾞｾﾞｿﾞﾀﾞﾁﾞﾂﾞﾃﾞﾄﾞﾊﾞﾋﾞﾌﾞﾍﾞﾎﾞ", U"ガギグゲゴザジズゼゾダヂヅデドバビブベボ"},
        {U"ｳﾞｧｲｵﾘﾝ", U"ヴァイオリン"},
        {U"ｺｰﾎﾟﾗｽ", U"コーポラス"},
        {U"ﾀﾞｲﾔﾊｲﾂ１０１", U"ダイヤハイツ１０１"},
        {U"ﾞﾟ", U"゛゜"},       // a mark with nothing before it
        {U"ﾏﾞﾅﾟ", U"マ゛ナ゜"}, // a kana without the form keeps the mark apart
        {U"ッﾞ", U"ッ゛"},
        {U"タﾞ", U"ダ"}, // a full-width kana takes a half-width mark typed after it
        {U"｢ｱ･ｲ｣｡､", U"「ア・イ」。、"},
        {U"ﾊﾞ山田123", U"バ山田１２３"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(HanToZen(r.in, true), r.on);
        EXPECT_EQ(HanToZen(r.in, false), HanToZen(r.in)) << "empty keeps them";
    }
}

TEST(TateHenkan, SubstitutesForVerticalWriting) {
    const struct {
        const char* name;
        std::u32string suuji, eiji, kana;
        std::u32string in, out;
    } rows[] = {
        {"kanji digits", U"Y", U"｜", U"｜", U"３－２ー１\u3000", U"三｜二｜一"},
        {"no kanji digits", U"N", U"｜", U"｜", U"３－２ー１\u3000", U"３｜２｜１"},
        {"only upper-case Y", U"y", U"｜", U"｜", U"３", U"３"},
        {"empty substitute drops the hyphen", U"N", U"", U"｜", U"１－２－３", U"１２３"},
        {"multi-character substitute", U"N", U"の", U"ーー", U"１－２ー", U"１の２ーー"},
        {"half-width hyphen stays", U"N", U"｜", U"｜", U"1-2", U"1-2"},
        {"leading spaces stay", U"N", U"｜", U"｜", U"\u3000\u3000花子 ", U"\u3000\u3000花子"},
        {"empty", U"Y", U"｜", U"｜", U"", U""},
    };
    for (const auto& r : rows) {
        Settings s = Defaults();
        s.SuujiHenkan = r.suuji;
        s.EijiYoko = r.eiji;
        s.KanaCyo = r.kana;
        EXPECT_EQ(TateHenkan(r.in, s), r.out) << r.name;
    }
}

TEST(AddrBotomPad, PadsToEndInTheLastCell) {
    Settings s = Defaults();
    EXPECT_EQ(AddrBotomPad(U"", s), std::u32string(15, U'\u3000'));
    EXPECT_EQ(AddrBotomPad(U"一二三四", s), std::u32string(11, U'\u3000') + U"一二三四");
    // The argument is kept as passed after the padding, which counts the trimmed length.
    EXPECT_EQ(AddrBotomPad(U" 一二 ", s), std::u32string(13, U'\u3000') + U" 一二 ");
    const std::u32string fifteen(15, U'字');
    EXPECT_EQ(AddrBotomPad(U"\u3000" + fifteen, s), fifteen);
    EXPECT_EQ(AddrBotomPad(std::u32string(20, U'字'), s), std::u32string(20, U'字'));
    s.AddrKeta = U"20";
    EXPECT_EQ(AddrBotomPad(U"一", s), std::u32string(19, U'\u3000') + U"一");
    s.AddrKeta = U"abc"; // not a number: the value 0, nothing to pad
    EXPECT_EQ(AddrBotomPad(U" 一 ", s), U"一");
}

} // namespace
} // namespace varnel
