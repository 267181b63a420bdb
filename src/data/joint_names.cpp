/*
 * Cuts a Renmei item into joint names, joins them back, and reads an honorific out of a name's
 * trailing bracket. Splitting, counting and printing share one separator test, and both honorific
 * readers share one bracket finder, so they agree on what counts as either. Nothing here keeps
 * state, but the views returned point into the caller's text, which must outlive them.
 */
#include "data/joint_names.h"

#include "settings/settings.h"
#include "text/number_text.h"

#include <array>

namespace varnel {

namespace {

bool IsSeparator(char32_t c) {
    return c == kJointNameSeparator || c == U'/';
}

// Half-width voiced marks are characters of their own, so ｻﾞ counts as two.
bool IsKana(char32_t c) {
    return (c >= U'\u3041' && c <= U'\u309F') || (c >= U'\u30A0' && c <= U'\u30FF') ||
           (c >= U'\uFF66' && c <= U'\uFF9F');
}

// The trailing bracket of a name after its trailing blanks: where it opens and what it holds.
struct Bracket {
    bool found = false;
    std::size_t open = 0;
    std::u32string_view inside;
};

// Scans back from the closing bracket; full and half width may be mixed in a pair. For 山田（様） end
// is 5 and i stops at 2, so inside starts at 3 and holds end - 2 - i = 1 character.
Bracket TrailingBracket(std::u32string_view name) {
    std::size_t end = name.size();
    while (end > 0 && IsSpace(name[end - 1]))
        --end;
    if (end == 0 || (name[end - 1] != U'）' && name[end - 1] != U')'))
        return {};
    for (std::size_t i = end - 1; i-- > 0;) {
        if (name[i] == U'（' || name[i] == U'(')
            return {true, i, name.substr(i + 1, end - 2 - i)};
        // A second closing bracket before an opening one means nested or unpaired brackets, which
        // count as no bracket.
        if (name[i] == U'）' || name[i] == U')')
            return {};
    }
    return {};
}

} // namespace

bool RenmeiPlusWanted(const Settings& s) {
    return s.RenmeiPlus == U"Y";
}

std::vector<std::u32string> SplitJointNames(std::u32string_view renmei) {
    std::vector<std::u32string> parts;
    if (renmei.empty())
        return parts;
    parts.emplace_back();
    for (char32_t c : renmei) {
        // Once three parts exist a separator falls through as text: A/B/C/D gives A, B and C／D.
        if (IsSeparator(c) && parts.size() < kMaxJointNames) {
            parts.emplace_back();
            continue;
        }
        parts.back().push_back(IsSeparator(c) ? kJointNameSeparator : c);
    }
    return parts;
}

std::size_t JointNameParts(std::u32string_view renmei) {
    if (renmei.empty())
        return 0;
    std::size_t n = 1;
    for (char32_t c : renmei)
        n += IsSeparator(c) ? 1 : 0;
    return n;
}

std::u32string JoinJointNames(const std::vector<std::u32string>& parts) {
    std::size_t used = parts.size();
    // Only empties at the end go: an empty part before B still gives ／B, so B stays second.
    while (used > 0 && parts[used - 1].empty())
        --used;
    std::u32string item;
    for (std::size_t k = 0; k < used; ++k) {
        if (k)
            item.push_back(kJointNameSeparator);
        item += parts[k];
    }
    return item;
}

std::u32string_view PrintedJointPart(std::u32string_view part) {
    for (std::size_t i = 0; i < part.size(); ++i)
        if (IsSeparator(part[i]))
            return part.substr(0, i);
    return part;
}

bool IsKnownHonorific(std::u32string_view text) {
    static constexpr std::array<std::u32string_view, 2> kMore = {U"さん", U"様方"};
    for (int k = 0; k < 8; ++k)
        if (text == KeisyouText(k))
            return true;
    for (std::u32string_view more : kMore)
        if (text == more)
            return true;
    return false;
}

OwnHonorific SplitOwnHonorific(std::u32string_view name) {
    const Bracket b = TrailingBracket(name);
    if (!b.found || (!b.inside.empty() && !IsKnownHonorific(b.inside)))
        return {name, false, {}};
    return {name.substr(0, b.open), true, b.inside};
}

std::u32string_view UnknownHonorificBracket(std::u32string_view name) {
    const Bracket b = TrailingBracket(name);
    // Known honorifics such as さん are kana too, so they are ruled out before the kana test.
    if (!b.found || b.inside.empty() || b.inside.size() > 4 || IsKnownHonorific(b.inside))
        return {};
    for (char32_t c : b.inside)
        if (!IsKana(c))
            return {};
    return b.inside;
}

std::size_t LeadingBlanks(std::u32string_view text) {
    std::size_t n = 0;
    while (n < text.size() && IsSpace(text[n]))
        ++n;
    return n;
}

} // namespace varnel
