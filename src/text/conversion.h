// Character conversions that bring address text into the form vertical writing needs:
// widths, kanji digits, vertical stand-ins for horizontal signs, and bottom padding.
#pragma once

#include <string>
#include <string_view>

namespace varnel {

std::u32string ZenToHan(std::u32string_view text);
std::u32string HanToZen(std::u32string_view text);
// Half-width katakana as full-width, a voiced or semi-voiced mark joined to the kana before it where that kana
// has the form (ﾀﾞ and タﾞ give ダ, ﾊﾟ パ, ｳﾞ ヴ, ｰ ー); a mark that joins nothing becomes ゛ or ゜. Every other
// character is kept.
std::u32string KanaHanToZen(std::u32string_view text);
// The width conversion of text that goes onto a card (a list being read, the editor's boxes, the sender
// lines): HanToZen, and with `kanaZen` (the setting KanaZen "Y") KanaHanToZen too.
std::u32string HanToZen(std::u32string_view text, bool kanaZen);
std::u32string SuujiToKanji(std::u32string_view text);
// What vertical writing puts in place of digits and horizontal signs (the settings SuujiHenkan, EijiYoko and
// KanaCyo).
struct TateForms {
    bool kanjiDigits = false;
    std::u32string_view eijiYoko; // in place of "－"
    std::u32string_view kanaCyo;  // in place of "ー"
};
// Right-trim, kanji digits when asked for, then "－" -> eijiYoko and "ー" -> kanaCyo.
std::u32string TateHenkan(std::u32string_view text, const TateForms& forms);
// Pads a line with ideographic spaces in front so that it ends in the last of `cells` cells (rounded half to
// even, at most 1000: the column's physical limit keeps the padding small).
std::u32string AddrBotomPad(std::u32string_view text, double cells);

} // namespace varnel
