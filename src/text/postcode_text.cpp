/*
 * Tidies a postcode in one pass: the ends are stripped, the digits are gathered in half-width form
 * along with the position of one separator, and the digit count and that position then pick the
 * result. When no known form fits, the argument goes back exactly as it came, outer blanks
 * included, not the partly stripped text.
 */
#include "text/postcode_text.h"

namespace varnel {

namespace {

bool IsBlank(char32_t c) {
    return c == U' ' || c == U'\u3000' || c == U'\t';
}

char32_t HalfDigit(char32_t c) {
    if (c >= U'０' && c <= U'９')
        return c - U'０' + U'0';
    return c;
}

bool IsDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

} // namespace

bool IsPostcodeDash(char32_t c) {
    return c == U'-' || c == U'－' || c == U'−' || (c >= U'‐' && c <= U'―') || c == U'ー' || c == U'ｰ';
}

std::u32string CleanPostNo(std::u32string_view read) {
    std::u32string_view t = read;
    while (!t.empty() && IsBlank(t.front()))
        t.remove_prefix(1);
    while (!t.empty() && IsBlank(t.back()))
        t.remove_suffix(1);
    if (!t.empty() && t.front() == U'〒') {
        t.remove_prefix(1);
        while (!t.empty() && IsBlank(t.front()))
            t.remove_prefix(1);
    }
    // Digits, with at most one separator (a dash, or blanks) and where it stood.
    std::u32string digits;
    size_t separatorAt = std::u32string::npos;
    for (size_t i = 0; i < t.size(); ++i) {
        const char32_t c = HalfDigit(t[i]);
        if (IsDigit(c)) {
            digits.push_back(c);
            continue;
        }
        // A second separator, or one ahead of the first digit, rules the text out: "12-34-567"
        // comes back as given.
        if (separatorAt != std::u32string::npos || digits.empty())
            return std::u32string(read);
        if (IsPostcodeDash(c)) {
            separatorAt = digits.size();
        } else if (IsBlank(c)) {
            separatorAt = digits.size();
            // A run of blanks is one separator, but "123 - 4567" is left alone because the dash
            // then counts as a second.
            while (i + 1 < t.size() && IsBlank(t[i + 1]))
                ++i;
        } else {
            return std::u32string(read);
        }
    }
    auto hyphened = [](const std::u32string& seven) { return seven.substr(0, 3) + U"-" + seven.substr(3); };
    if (digits.size() == 7 && separatorAt == 3)
        return hyphened(digits);
    if (digits.size() == 7 && separatorAt == std::u32string::npos)
        return digits;
    // "12-3456" gives "123456" with the separator at 2; the added zero makes "0123456", split into
    // "012-3456". "123-456" has it at 3 and stays unchanged.
    if (digits.size() == 6 && (separatorAt == 2 || separatorAt == std::u32string::npos))
        return hyphened(U"0" + digits);
    return std::u32string(read);
}

} // namespace varnel
