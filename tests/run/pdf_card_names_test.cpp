// The numbering of the PDF files that stand in for a printer.
#include "run/pdf_card_names.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

TEST(CardFileNameTest, HasFourDigitsAtLeast) {
    EXPECT_EQ(CardFileName(1), "card-0001.pdf");
    EXPECT_EQ(CardFileName(42), "card-0042.pdf");
    EXPECT_EQ(CardFileName(9999), "card-9999.pdf");
    EXPECT_EQ(CardFileName(10000), "card-10000.pdf");
}

TEST(CardFileNumberTest, ReadsOnlyCardFileNames) {
    const struct {
        const char* name;
        std::optional<int> number;
    } rows[] = {
        {"card-0001.pdf", 1},
        {"card-0007.pdf", 7},
        {"card-12345.pdf", 12345},
        {"CARD-0003.PDF", 3},
        {"card-.pdf", std::nullopt},
        {"card-00a1.pdf", std::nullopt},
        {"card-0001.pdf.Xy12Ab", std::nullopt}, // a job still being written
        {"card-0001.png", std::nullopt},
        {"mycard-0001.pdf", std::nullopt},
        {"card-9999999999.pdf", 999999999}, // a longer number counts as the highest there can be
        {"card-0001-0100.pdf", 100},        // a range counts by its last card
        {"card-0001-.pdf", std::nullopt},
        {"card--0100.pdf", std::nullopt},
        {"card-0001-0002-0003.pdf", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& row : rows)
        EXPECT_EQ(CardFileNumber(row.name), row.number) << row.name;
}

TEST(NextCardNumberTest, ContinuesAfterTheHighest) {
    EXPECT_EQ(NextCardNumber({}), 1);
    EXPECT_EQ(NextCardNumber({"notes.txt", "card.pdf"}), 1);
    EXPECT_EQ(NextCardNumber({"card-0007.pdf"}), 8);
    EXPECT_EQ(NextCardNumber({"card-0002.pdf", "card-0010.pdf", "card-0003.pdf"}), 11);
    EXPECT_EQ(NextCardNumber({"card-999999998.pdf"}), 999999999);
    // When the numbers run out no name is reused, so no earlier card is replaced.
    EXPECT_EQ(NextCardNumber({"card-999999999.pdf"}), std::nullopt);
    EXPECT_EQ(NextCardNumber({"card-0001.pdf", "card-1000000000.pdf"}), std::nullopt);
    // A range takes all its numbers: it follows a range file, and must fit below the highest.
    EXPECT_EQ(NextCardNumber({"card-0003.pdf", "card-0004-0103.pdf"}, 100), 104);
    EXPECT_EQ(NextCardNumber({"card-999999900.pdf"}, 99), 999999901);
    EXPECT_EQ(NextCardNumber({"card-999999900.pdf"}, 100), std::nullopt);
    EXPECT_EQ(CardRangeFileName(1, 100), "card-0001-0100.pdf");
}

} // namespace
} // namespace varnel
