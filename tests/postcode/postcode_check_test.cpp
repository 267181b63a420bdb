/*
 * Checks CheckPostcode, which compares a record's postcode with its address lines and returns a
 * problem with a kind and a message, or nothing. One table of records runs against the shared
 * fixture dictionary, with the exact message expected for each. A last test uses a dictionary that
 * was never loaded, where even a postcode the fixture reports as unknown has to pass in silence.
 */
#include "postcode/postcode_check.h"

#include "data/address_book.h"
#include "postcode/postcode_dictionary.h"

#include "support/fixture_dictionary.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

AddressRecord Record(std::u32string postNo, std::u32string addr1, std::u32string addr2) {
    AddressRecord r;
    r.PostNo = std::move(postNo);
    r.Addr1 = std::move(addr1);
    r.Addr2 = std::move(addr2);
    return r;
}

class PostcodeCheck : public ::testing::Test {
protected:
    const PostcodeDictionary& dictionary = testing_support::FixtureDictionary();
};

TEST_F(PostcodeCheck, ReportsUnknownAndMismatchedPostcodes) {
    // A message names what the candidates share: the three towns of 452-0961 lie in one city, so
    // only 愛知県清須市 appears, while both cities of 190-0100 are listed. An unrecognised address is
    // quoted by its first 12 characters and an ellipsis. A blank address silences a mismatch but
    // not an unknown postcode.
    const struct {
        const char* name;
        AddressRecord record;
        std::u32string message; // empty: no problem
    } cases[] = {
        {"matches", Record(U"100-0001", U"東京都千代田区千代田１－１", U""), U""},
        {"prefecture and city on two lines", Record(U"100-0001", U"東京都", U"千代田区千代田１－１"), U""},
        {"full width as typed in the editor", Record(U"１００－０００１", U"千代田区千代田", U""), U""},
        {"another city", Record(U"100-0001", U"大阪府大阪市北区梅田１－１", U""),
         U"郵便番号 100-0001 は東京都千代田区千代田ですが、住所は大阪府大阪市北区梅田です"},
        {"several towns name the city", Record(U"4520961", U"東京都中央区銀座", U""),
         U"郵便番号 452-0961 は愛知県清須市ですが、住所は東京都中央区銀座です"},
        {"several cities", Record(U"190-0100", U"東京都府中市浅間町", U""),
         U"郵便番号 190-0100 は東京都あきる野市または東京都西多摩郡日の出町ですが、住所は東京都府中市浅間町です"},
        {"nothing recognised", Record(U"100-0001", U"ＡＢＣビル１２３号室の奥の部屋", U""),
         U"郵便番号 100-0001 は東京都千代田区千代田ですが、住所はＡＢＣビル１２３号室の奥…です"},
        {"unknown", Record(U"100-8994", U"東京都千代田区千代田", U""),
         U"郵便番号 100-8994 は辞書にありません（事業所の個別番号なら問題ありません）"},
        {"unknown without an address", Record(U"1008994", U"", U""),
         U"郵便番号 100-8994 は辞書にありません（事業所の個別番号なら問題ありません）"},
        {"no address", Record(U"100-0001", U"　", U""), U""},
        {"not seven digits", Record(U"100", U"大阪府", U""), U""},
        {"no postcode", Record(U"", U"大阪府", U""), U""},
    };
    for (const auto& c : cases) {
        const auto problem = CheckPostcode(dictionary, c.record);
        // No problem is compared as an empty message, so silent and reporting rows share one
        // check.
        EXPECT_EQ(problem ? problem->message : U"", c.message) << c.name;
        if (problem) {
            // The expected kind is derived from the wording, so rewording the unknown message
            // means changing this search too.
            EXPECT_EQ(problem->kind, c.message.find(U"辞書にありません") != std::u32string::npos
                                         ? PostcodeProblemKind::Unknown
                                         : PostcodeProblemKind::Mismatch)
                << c.name;
        }
    }
}

TEST(PostcodeCheckWithoutDictionary, SaysNothing) {
    const PostcodeDictionary none;
    EXPECT_EQ(CheckPostcode(none, Record(U"100-8994", U"大阪府", U"")), std::nullopt);
}

} // namespace
} // namespace varnel
