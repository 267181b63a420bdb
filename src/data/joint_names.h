// Several joint names in the one Renmei item (RenmeiPlus "Y"): up to three, "／" between them, and an honorific
// of one's own in a trailing bracket of a name or a joint name. The record keeps this form, so a list writes
// back exactly as it was read.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace varnel {

struct Settings;

inline constexpr std::size_t kMaxJointNames = 3;
inline constexpr char32_t kJointNameSeparator = U'／';

// True when the setting asks for several joint names and honorifics of one's own.
bool RenmeiPlusWanted(const Settings& settings);

// The joint names of a Renmei item, split at "／" (and a "/" typed by hand): at most three, a fourth and later
// part kept in the third together with its "／". Empty parts keep their place; an empty item gives none.
std::vector<std::u32string> SplitJointNames(std::u32string_view renmei);
// How many parts the item has, however many there are.
std::size_t JointNameParts(std::u32string_view renmei);
// The parts joined into one item again; empty parts at the end are left out.
std::u32string JoinJointNames(const std::vector<std::u32string>& parts);
// What of a part prints: up to a "／" it still holds (the fourth name kept in the third).
std::u32string_view PrintedJointPart(std::u32string_view part);

// The honorifics a bracket may hold: the eight non-empty choices of Keisyou, さん and 様方.
bool IsKnownHonorific(std::u32string_view text);

// A name or joint name with its own honorific taken off: "山田太郎（先生）" is 山田太郎 with 先生, "　　一郎（）"
// is 一郎 with none. A bracket of other text (（株）) is part of the name.
struct OwnHonorific {
    std::u32string_view name;
    bool has = false;         // a bracket of a known honorific, or an empty one
    std::u32string_view text; // the honorific, empty for "（）"
};
OwnHonorific SplitOwnHonorific(std::u32string_view name);

// A trailing bracket that looks like an honorific but is none of the known ones: one to four kana
// ("（さんさま）"). Empty when there is none.
std::u32string_view UnknownHonorificBracket(std::u32string_view name);

// The number of leading blanks of a text (half-width or ideographic spaces).
std::size_t LeadingBlanks(std::u32string_view text);

} // namespace varnel
