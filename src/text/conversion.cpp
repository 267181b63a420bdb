/*
 * Rewrites address text character by character between half-width, full-width, kanji-digit and
 * vertical forms, and pads lines in front. The two-argument HanToZen widens ASCII and then, if
 * asked, katakana. TateHenkan expects text that is already widened, because its digit and sign
 * steps match only the full-width characters. Each function returns a new string and keeps no
 * state.
 */
#include "text/conversion.h"

#include "text/number_text.h"

namespace varnel {

namespace {

// The 32 symbol pairs of the width table besides the digit and letter ranges.
struct WidthPair {
    char32_t full;
    char32_t half;
};
// Searched in both directions, so a character may appear only once on each side. The space is not
// listed and keeps its width.
constexpr WidthPair kSymbolPairs[] = {
    {U'！', U'!'}, {U'＂', U'"'}, {U'＃', U'#'},  {U'＄', U'$'}, {U'％', U'%'}, {U'＆', U'&'}, {U'＇', U'\''},
    {U'（', U'('}, {U'）', U')'}, {U'＊', U'*'},  {U'＋', U'+'}, {U'，', U','}, {U'－', U'-'}, {U'．', U'.'},
    {U'／', U'/'}, {U'：', U':'}, {U'；', U';'},  {U'＜', U'<'}, {U'＝', U'='}, {U'＞', U'>'}, {U'？', U'?'},
    {U'＠', U'@'}, {U'［', U'['}, {U'￥', U'\\'}, {U'］', U']'}, {U'＾', U'^'}, {U'＿', U'_'}, {U'｀', U'`'},
    {U'｛', U'{'}, {U'｜', U'|'}, {U'｝', U'}'},  {U'￣', U'~'},
};

char32_t FullToHalf(char32_t c) {
    // Full-width digits and letters lie exactly 0xFEE0 above their ASCII forms: Ａ is U+FF21, and
    // 0xFF21 - 0xFEE0 = 0x41.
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

namespace {

// U+FF61 to U+FF9F in order: the half-width punctuation, katakana and marks, and what each becomes.
constexpr char32_t kHalfKana[] = U"。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノ"
                                 U"ハヒフヘホマミムメモヤユヨラリルレロワン゛゜";
// The distance from this first code is the index into kHalfKana, so the string must keep code
// order: ｱ is U+FF71, index 16, which is ア.
constexpr char32_t kHalfKanaFirst = 0xFF61;
constexpr char32_t kHalfKanaLast = 0xFF9F;
constexpr char32_t kHalfVoiced = 0xFF9E;
constexpr char32_t kHalfSemiVoiced = 0xFF9F;

// The kana with the voiced mark joined, or 0 where it has none.
char32_t Voiced(char32_t kana) {
    if ((kana >= U'カ' && kana <= U'ト' && (kana - U'カ') % 2 == 0 && kana != U'ッ') ||
        (kana >= U'ハ' && kana <= U'ホ' && (kana - U'ハ') % 3 == 0))
        return kana + 1;
    if (kana == U'ツ')
        return U'ヅ';
    if (kana == U'テ' || kana == U'ト')
        return kana + 1;
    if (kana == U'ウ')
        return U'ヴ';
    return 0;
}

// The ハ row runs in threes of plain, voiced and semi-voiced, so a distance from ハ divisible by
// three means a plain kana and two further on is its semi-voiced form: ヒ, at 3, gives ピ. Zero
// tells the caller that there is nothing to join.
char32_t SemiVoiced(char32_t kana) {
    return kana >= U'ハ' && kana <= U'ホ' && (kana - U'ハ') % 3 == 0 ? kana + 2 : 0;
}

} // namespace

std::u32string KanaHanToZen(std::u32string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        if (c < kHalfKanaFirst || c > kHalfKanaLast) {
            out.push_back(c);
            continue;
        }
        // The mark is tried against the last character already written, so a kana that was
        // full-width from the start can take it too. ﾊﾟ first writes ハ, then replaces it with パ.
        // At the start of the text, or with no joined form, the mark falls through to the table.
        if ((c == kHalfVoiced || c == kHalfSemiVoiced) && !out.empty()) {
            const char32_t joined = c == kHalfVoiced ? Voiced(out.back()) : SemiVoiced(out.back());
            if (joined) {
                out.back() = joined;
                continue;
            }
        }
        out.push_back(kHalfKana[c - kHalfKanaFirst]);
    }
    return out;
}

std::u32string HanToZen(std::u32string_view text, bool kanaZen) {
    return kanaZen ? KanaHanToZen(HanToZen(text)) : HanToZen(text);
}

std::u32string SuujiToKanji(std::u32string_view text) {
    // The zero too: a number such as 1208 must not come out with a full-width digit among the kanji.
    static constexpr char32_t kKanji[] = U"〇一二三四五六七八九";
    // Only full-width digits match: １２０８ becomes 一二〇八, while ASCII 1208 stays as it is.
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
    // A replacement may have any length, and an empty one removes the sign. The views in `forms`
    // must stay valid during the call.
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
    // A negative or NaN count fails this test, so the subtraction below cannot wrap.
    if (keta > double(t.size())) {
        std::u32string out(size_t(keta) - t.size(), U'\u3000');
        out += text;
        return out;
    }
    return t;
}

} // namespace varnel
