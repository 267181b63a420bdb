// Postcodes as imports bring them, mended where what was meant is certain.
#include "text/postcode_text.h"

#include "text/codec.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

// Six digits count as a postcode that lost its leading zero, so "600042" becomes "060-0042". Seven
// digits without a dash stay as they are, and so does text with the wrong number of digits, a
// misplaced dash or other characters.
TEST(CleanPostNo, MendsWhatListsLeaveAndKeepsTheRest) {
    const std::pair<std::u32string_view, std::u32string_view> rows[] = {
        {U"〒100-0001", U"100-0001"},  {U"〒 100-0001", U"100-0001"}, {U"100 0001", U"100-0001"},
        {U"０６０ー００４２", U"060-0042"}, {U"060‐0042", U"060-0042"},  {U"060－0042", U"060-0042"},
        {U"060ｰ0042", U"060-0042"},    {U"600042", U"060-0042"},     {U"60-0042", U"060-0042"},
        {U" 100-0001 ", U"100-0001"},  {U"100-0001", U"100-0001"},   {U"1000001", U"1000001"},
        {U"12345", U"12345"},          {U"〒", U"〒"},                {U"", U""},
        {U"100-00-01", U"100-00-01"},  {U"1000-001", U"1000-001"},   {U"10000011", U"10000011"},
        {U"100-0001号", U"100-0001号"}, {U"-1000001", U"-1000001"},
    };
    for (const auto& [read, mended] : rows)
        EXPECT_EQ(ToUtf8(mended), ToUtf8(CleanPostNo(read))) << ToUtf8(read);
}

TEST(CleanPostNo, TheDashesOfAPostcode) {
    // The long vowel marks "ー" and "ｰ" count as dashes, because typed lists use them as such.
    for (char32_t c : std::u32string_view(U"-－−‐‑‒–—―ーｰ"))
        EXPECT_TRUE(IsPostcodeDash(c)) << unsigned(c);
    // The kanji 一 looks like a dash but is the number one, so it must be refused.
    for (char32_t c : std::u32string_view(U"~〜_ 　一"))
        EXPECT_FALSE(IsPostcodeDash(c)) << unsigned(c);
}

} // namespace
} // namespace varnel
