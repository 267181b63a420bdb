// Which of a driver's paper sizes is the 100 x 148 mm card: lists that put the tolerance and the tie-breaks to
// the test (drivers' own lists, read from their PPDs, are in the queue papers' test).
#include "print/paper_sizes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varnel {
namespace {

std::string Chosen(const std::vector<PaperSize>& sizes) {
    const std::optional<std::size_t> chosen = ChooseHagakiPaper(sizes);
    return chosen ? sizes[*chosen].key : std::string("(none)");
}

TEST(HagakiPaperTest, WithinOneAndAHalfPointsTheClosestWins) {
    const struct {
        const char* name;
        std::vector<PaperSize> sizes;
        const char* expected;
    } rows[] = {
        {"the closer of two", {{"far", 284.5, 420.5}, {"near", 283, 420}}, "near"},
        {"1.4 pt short is still the card", {{"short", 283.46, 418.13}}, "short"},
        {"1.6 pt short is not", {{"short", 283.46, 417.93}}, "(none)"},
        {"too narrow", {{"narrow", 281.8, 419.53}}, "(none)"},
        {"only borderless ones: the closest", {{"far", 284.8, 420.5, true}, {"near", 283.5, 419.6, true}}, "near"},
        {"margins before closeness", {{"exact", 283.46, 419.53, true}, {"margins", 284.5, 420.5}}, "margins"},
        {"a tie keeps the driver's order", {{"first", 283, 420}, {"second", 283, 420}}, "first"},
        {"an empty list", {}, "(none)"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.expected, Chosen(row.sizes)) << row.name;
}

} // namespace
} // namespace varnel
