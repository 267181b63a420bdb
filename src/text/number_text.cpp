/*
 * Parses numbers leniently, formats them without an exponent, rounds them and trims spaces.
 * Parsing never reports an error: text without a usable number is 0. The formatting functions
 * build on std::to_chars, so the locale does not affect their output.
 */
#include "text/number_text.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace varnel {

namespace {

// Takes leading blanks, one minus, digits and a fraction, and stops at the first character that
// does not fit: "12-3" gives 12, "1e3" gives 1, and "+5" gives 0.
template <typename Char> double ParseNumberValue(std::basic_string_view<Char> text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == Char(' ') || text[i] == Char('\t') || char32_t(text[i]) == U'\u3000'))
        ++i;
    std::string digits;
    if (i < text.size() && text[i] == Char('-')) {
        digits.push_back('-');
        ++i;
    }
    bool any = false;
    while (i < text.size() && text[i] >= Char('0') && text[i] <= Char('9')) {
        digits.push_back(char(text[i]));
        ++i;
        any = true;
    }
    if (i < text.size() && text[i] == Char('.')) {
        digits.push_back('.');
        ++i;
        while (i < text.size() && text[i] >= Char('0') && text[i] <= Char('9')) {
            digits.push_back(char(text[i]));
            ++i;
            any = true;
        }
    }
    // Without a digit, a lone "-" or "." is no number.
    if (!any)
        return 0.0;
    double value = std::strtod(digits.c_str(), nullptr);
    // A very long run of digits overflows to infinity, which is turned into 0.
    if (!std::isfinite(value))
        return 0.0;
    return value;
}

// Copies byte by byte, which is right only for ASCII such as to_chars produces.
std::u32string Widen(const std::string& s) {
    return std::u32string(s.begin(), s.end());
}

} // namespace

double NumberValue(std::u32string_view text) {
    return ParseNumberValue(text);
}
double NumberValue(std::string_view text) {
    return ParseNumberValue(text);
}

std::u32string PlainNumberText(double value) {
    if (value == 0.0 || !std::isfinite(value))
        value = 0.0; // never "-0"
    // Fixed notation writes out every place; the largest double alone has 309 digits.
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    return Widen(std::string(buf, res.ptr));
}

std::u32string SignPlaceText(double value) {
    std::u32string text = PlainNumberText(value);
    // The blank holds the place of the sign: 5 gives " 5" and -5 gives "-5".
    if (text.empty() || text[0] != U'-')
        text.insert(text.begin(), U' ');
    return text;
}

std::string ShortFloatText(float value) {
    if (value == 0.0f)
        value = 0.0f; // never "-0"; a value beyond single precision shows as "inf", not as a false 0
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    return std::string(buf, res.ptr);
}

double RoundHalfEven(double value) {
    // nearbyint follows the current rounding mode; in the default one ties go to the even number,
    // so 2.5 gives 2 and 3.5 gives 4.
    return std::nearbyint(value);
}

double IntFloor(double value) {
    return std::floor(value);
}

int RoundToInt(double value) {
    double r = RoundHalfEven(value);
    // Written as a negation so that NaN, which fails every comparison, ends here too. Both limits
    // keep the cast below in range.
    if (!(r > double(INT_MIN)))
        return INT_MIN;
    if (!(r < double(INT_MAX)))
        return INT_MAX;
    return int(r);
}

std::u32string Trim(std::u32string_view text) {
    size_t b = 0, e = text.size();
    while (b < e && IsSpace(text[b]))
        ++b;
    // Stops at b, so a text of spaces alone gives an empty string.
    while (e > b && IsSpace(text[e - 1]))
        --e;
    return std::u32string(text.substr(b, e - b));
}

// Leading spaces stay, so padding in front of a line survives.
std::u32string RTrim(std::u32string_view text) {
    size_t e = text.size();
    while (e > 0 && IsSpace(text[e - 1]))
        --e;
    return std::u32string(text.substr(0, e));
}

} // namespace varnel
