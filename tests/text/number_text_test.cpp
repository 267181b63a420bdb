// Number texts, rounding and trimming.
#include "text/number_text.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

// Parsing stops at the first character that cannot continue the number and ignores the rest, so
// "1,000" gives 1 and "1.2.3" gives 1.2. Leading spaces of either width are skipped. Text that
// starts with no number gives 0, and so does a plus sign.
TEST(NumberValue, TakesTheLongestLeadingNumber) {
    const struct {
        std::u32string text;
        double value;
    } rows[] = {
        {U"", 0},
        {U"15", 15},
        {U" 5", 5},
        {U"  -5", -5},
        {U"10.5", 10.5},
        {U"-3.25mm", -3.25},
        {U"abc", 0},
        {U"12abc", 12},
        {U"1,000", 1},
        {U"-", 0},
        {U".5", 0.5},
        {U"\u3000"
         U"7",
         7},
        {U"+4", 0},
        {U"1.2.3", 1.2},
        {U"５", 0}, // full-width digits are not a number
    };
    for (const auto& r : rows)
        EXPECT_EQ(NumberValue(r.text), r.value) << "text: " << std::string(r.text.begin(), r.text.end());
}

// SignPlaceText keeps a place for the sign, so 5 becomes " 5" and lines up with "-5";
// PlainNumberText gives no such place.
TEST(NumberTexts, PlainAndSignPlaceForms) {
    EXPECT_EQ(PlainNumberText(5), U"5");
    EXPECT_EQ(PlainNumberText(-5), U"-5");
    EXPECT_EQ(PlainNumberText(10.5), U"10.5");
    EXPECT_EQ(PlainNumberText(0), U"0");
    // Negative zero must lose its sign, or a "-0" would show.
    EXPECT_EQ(PlainNumberText(-0.0), U"0");
    EXPECT_EQ(PlainNumberText(float(1320.5f)), U"1320.5");
    EXPECT_EQ(SignPlaceText(5), U" 5");
    EXPECT_EQ(SignPlaceText(0), U" 0");
    EXPECT_EQ(SignPlaceText(-5), U"-5");
    EXPECT_EQ(ShortFloatText(47.0f), "47");
    EXPECT_EQ(ShortFloatText(10.5f), "10.5");
    EXPECT_EQ(ShortFloatText(44.5f), "44.5");
    EXPECT_EQ(ShortFloatText(-3.0f), "-3");
    // The float 0.1f is slightly more than 0.1 as a double, so the text must be made at float
    // precision.
    EXPECT_EQ(ShortFloatText(0.1f), "0.1");
}

// Both 22.5 and 23.5 are halves and go to the even neighbours 22 and 24. IntFloor goes down, not
// towards zero: -7.3 gives -8.
TEST(Rounding, HalvesGoToEvenAndIntRoundsDown) {
    EXPECT_EQ(RoundHalfEven(22.5), 22);
    EXPECT_EQ(RoundHalfEven(23.5), 24);
    EXPECT_EQ(RoundHalfEven(4.5), 4);
    EXPECT_EQ(RoundHalfEven(5.5), 6);
    EXPECT_EQ(RoundHalfEven(-2.5), -2);
    EXPECT_EQ(RoundHalfEven(266.6667), 267);
    EXPECT_EQ(IntFloor(-7.3), -8);
    EXPECT_EQ(IntFloor(12.98), 12);
    // A value too large for an int is held at the limit.
    EXPECT_EQ(RoundToInt(1e300), INT_MAX);
}

TEST(Trim, RemovesHalfAndFullWidthSpaces) {
    EXPECT_EQ(Trim(U" \u3000山田 \u3000"), U"山田");
    EXPECT_EQ(Trim(U"山 田"), U"山 田");
    EXPECT_EQ(Trim(U"\u3000\u3000"), U"");
    EXPECT_EQ(RTrim(U"\u3000\u3000花子\u3000 "), U"\u3000\u3000花子");
    EXPECT_EQ(Trim(U"\t山田\t"), U"\t山田\t"); // a tab is not a space
}

} // namespace
} // namespace varnel
