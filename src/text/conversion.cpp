#include "text/conversion.h"

#include "text/number_text.h"

namespace varnel {

namespace {

// The 32 symbol pairs of the width table besides the digit and letter ranges.
struct WidthPair {
    char32_t full;
    char32_t half;
};
constexpr WidthPair kSymbolPairs[] = {
    {U'！', U'!'}, {U'＂', U'"'}, {U'＃', U'#'},  {U'＄', U'$'}, {U'％', U'%'}, {U'＆', U'&'}, {U'＇', U'\''},
    {U'（', U'('}, {U'）', U')'}, {U'＊', U'*'},  {U'＋', U'+'}, {U'，', U','}, {U'－', U'-'}, {U'．', U'.'},
    {U'／', U'/'}, {U'：', U':'}, {U'；', U';'},  {U'＜', U'<'}, {U'＝', U'='}, {U'＞', U'>'}, {U'？', U'?'},
    {U'＠', U'@'}, {U'［', U'['}, {U'￥', U'\\'}, {U'］', U']'}, {U'＾', U'^'}, {U'＿', U'_'}, {U'｀', U'`'},
    {U'｛', U'{'}, {U'｜', U'|'}, {U'｝', U'}'},  {U'￣', U'~'},
};

char32_t FullToHalf(char32_t c) {
    if ((c >= U'０' && c <= U'９') || (c >= U'Ａ' && c <= U'Ｚ') || (c >= U'ａ' && c <= U'ｚ'))
        return c - 0xFEE0;
    for (const auto& p : kSymbolPairs)
        if (p.full == c)
            return p.half;
    return c;
}

char32_t HalfToFull(char32_t c) {
    if ((c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z'))
        return c + 0xFEE0;
    for (const auto& p : kSymbolPairs)
        if (p.half == c)
            return p.full;
    return c;
}

} // namespace

std::u32string ZenToHan(std::u32string_view text) {
    std::u32string out(text);
    for (char32_t& c : out)
        c = FullToHalf(c);
    return out;
}

std::u32string HanToZen(std::u32string_view text) {
    std::u32string out(text);
    for (char32_t& c : out)
        c = HalfToFull(c);
    return out;
}

std::u32string SuujiToKanji(std::u32string_view text) {
    // The zero too: a number such as 1208 must not come out with a full-width digit among the kanji.
    static constexpr char32_t kKanji[] = U"〇一二三四五六七八九";
    std::u32string out(text);
    for (char32_t& c : out)
        if (c >= U'０' && c <= U'９')
            c = kKanji[c - U'０'];
    return out;
}

std::u32string TateHenkan(std::u32string_view text, const TateForms& forms) {
    std::u32string s = RTrim(text);
    if (forms.kanjiDigits)
        s = SuujiToKanji(s);
    std::u32string out;
    out.reserve(s.size());
    for (char32_t c : s) {
        if (c == U'－')
            out += forms.eijiYoko;
        else if (c == U'ー')
            out += forms.kanaCyo;
        else
            out.push_back(c);
    }
    return out;
}

std::u32string AddrBotomPad(std::u32string_view text, double cells) {
    std::u32string t = Trim(text);
    // A huge count is held to the column's physical limit so the padding stays small.
    double keta = RoundHalfEven(cells);
    if (keta > 1000)
        keta = 1000;
    if (keta > double(t.size())) {
        std::u32string out(size_t(keta) - t.size(), U'\u3000');
        out += text;
        return out;
    }
    return t;
}

} // namespace varnel
