// A driver's paper sizes as its PPD lists them, and the card among them: a "Postcard" that is not the card, the
// card beside its borderless twin, a driver without it.
#include "app/queue_papers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varnel {
namespace {

std::string Chosen(const std::vector<PaperSize>& sizes) {
    const std::optional<std::size_t> chosen = ChooseHagakiPaper(sizes);
    return chosen ? sizes[*chosen].key : std::string("(none)");
}

TEST(QueuePapersTest, TheCardOfEachDriversPpdByItsDimensions) {
    const struct {
        const char* ppd;
        const char* expected;
    } rows[] = {
        // "Postcard" is 283 x 416 pt there: the card is the "Hagaki Card" of 283 x 420.
        {"postcard_146mm_beside_hagaki_card.ppd", "w283h420"},
        // The same size twice: the one with margins, though the borderless one comes first.
        {"postcard_with_borderless_twin.ppd", "Postcard"},
        // A 146.8 mm "Postcard", the card on its side and A6 are none of them the card.
        {"no_card_size.ppd", "(none)"},
    };
    for (const auto& row : rows) {
        const std::vector<PaperSize> sizes = PpdPaperSizes(std::string(VARNEL_FIXTURES "/print/") + row.ppd);
        ASSERT_FALSE(sizes.empty()) << row.ppd;
        EXPECT_EQ(row.expected, Chosen(sizes)) << row.ppd;
    }
}

TEST(QueuePapersTest, ThePpdsSizesAreReadWithTheirMargins) {
    const std::vector<PaperSize> sizes = PpdPaperSizes(VARNEL_FIXTURES "/print/postcard_with_borderless_twin.ppd");
    ASSERT_EQ(3u, sizes.size());
    EXPECT_EQ("TPostcard", sizes[1].key);
    EXPECT_NEAR(283.4, sizes[1].widthPt, 0.01);
    EXPECT_NEAR(419.6, sizes[1].lengthPt, 0.01);
    EXPECT_TRUE(sizes[1].borderless);
    EXPECT_FALSE(sizes[2].borderless);
    EXPECT_TRUE(PpdPaperSizes(VARNEL_FIXTURES "/print/joint_two_records.csv").empty());
}

} // namespace
} // namespace varnel
