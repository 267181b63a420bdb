// The address book's counters and the simple joint name.
#include "data/address_book.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

TEST(AddressBook, StartsEmptyWithUnsetCounters) {
    AddressBook book;
    EXPECT_TRUE(book.FileKind.empty());
    // An unset counter reads as 0 but shows an empty text, which keeps it apart from one set to 0.
    for (const Counter* c : {&book.NowCount, &book.RecordCount, &book.PrintCount, &book.SkipCount}) {
        EXPECT_FALSE(c->isSet());
        EXPECT_EQ(c->value(), 0);
        EXPECT_EQ(c->panelText(), U"");
    }
    // The index is NowCount less one, so an unset counter gives -1.
    EXPECT_EQ(book.currentIndex(), -1);
    EXPECT_FALSE(book.hasCurrentRecord());
    EXPECT_EQ(book.entry(1000).Name, U"");
    EXPECT_THROW(book.entry(1001), std::out_of_range);
    EXPECT_THROW(book.entry(-1), std::out_of_range);
}

TEST(AddressBook, CurrentIndexIsSixteenBits) {
    AddressBook book;
    // 32769 less one is 32768, which wraps to -32768 in a signed 16-bit number.
    book.NowCount.setSignPlace(32769);
    EXPECT_EQ(book.currentIndex(), -32768);
    EXPECT_FALSE(book.hasCurrentRecord());
}

TEST(AddressBook, SimpleJointName) {
    AddressBook book;
    // Trailing blanks of both widths go, while leading ones stay as part of the name's position.
    book.setSimpleJointName(U"\u3000\u3000花子\u3000 ");
    EXPECT_EQ(book.KaniRenmeiText, U"\u3000\u3000花子");
    EXPECT_TRUE(book.simpleJointNamePending());
    // Cancelling drops only the pending state and keeps the text.
    book.cancelSimpleJointName();
    EXPECT_FALSE(book.simpleJointNamePending());
    EXPECT_EQ(book.KaniRenmeiText, U"\u3000\u3000花子");
    book.setSimpleJointName(U" \u3000 ");
    EXPECT_EQ(book.KaniRenmeiText, U"");
    EXPECT_EQ(book.KaniRenmeiFlag, U"");
}

} // namespace
} // namespace varnel
