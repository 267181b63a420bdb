// Number texts, rounding and trimming shared by every layer.
// Settings and counters are held as text; these helpers turn them into numbers and back.
#pragma once

#include <string>
#include <string_view>

namespace varnel {

// The value of the longest decimal number after leading blanks; 0 when the text does not begin with one.
double NumberValue(std::u32string_view text);
double NumberValue(std::string_view text);

// Decimal form, minus sign when negative, no exponent, shortest form that reads back to the same double.
std::u32string PlainNumberText(double value);
// As PlainNumberText with one blank in front of a value of 0 or more.
std::u32string SignPlaceText(double value);
// Shortest decimal form that reads back to the same single-precision value ("47", "10.5", "-3").
std::string ShortFloatText(float value);

// Nearest whole number, halves to even (22.5 -> 22, 23.5 -> 24).
double RoundHalfEven(double value);
// Rounds down, towards minus infinity.
double IntFloor(double value);
// RoundHalfEven clamped into the range of int, for values used as counts or indices.
int RoundToInt(double value);

// A space is U+0020 or the ideographic space U+3000.
constexpr bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\u3000';
}
std::u32string Trim(std::u32string_view text);
std::u32string RTrim(std::u32string_view text);

} // namespace varnel
