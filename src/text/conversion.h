// Character conversions that bring address text into the form vertical writing needs:
// widths, kanji digits, vertical stand-ins for horizontal signs, and bottom padding.
#pragma once

#include <string>
#include <string_view>

namespace varnel {

struct Settings;

std::u32string ZenToHan(std::u32string_view text);
std::u32string HanToZen(std::u32string_view text);
std::u32string SuujiToKanji(std::u32string_view text);
// Right-trim, kanji digits when SuujiHenkan is "Y", then "－" -> EijiYoko and "ー" -> KanaCyo.
std::u32string TateHenkan(std::u32string_view text, const Settings& settings);
// Pads a line with ideographic spaces in front so that it ends in the last of AddrKeta cells.
std::u32string AddrBotomPad(std::u32string_view text, const Settings& settings);

} // namespace varnel
