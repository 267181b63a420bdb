/*
 * Drives SearchAddress with a typed postcode and the present first address line, and checks the
 * line it hands back, or nullopt when the line is to stay. The fixture holds a shared read-only
 * dictionary and a scripted host that plays the user. A question, choice or message has to be
 * queued on the host before the call that raises it: an unplanned one fails the test, and an
 * unused one fails in TearDown. A call with nothing queued therefore also proves that the user was
 * not disturbed.
 */
#include "postcode/address_search.h"

#include "support/fixture_dictionary.h"
#include "support/scripted_host.h"
#include "text/codec.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

class AddressSearch : public ::testing::Test {
protected:
    void SetUp() override {
        host.setOnUnexpected([](const std::string& what) { ADD_FAILURE() << what; });
    }
    // An expectation left over means its prompt never came. front() runs only on failure, when the
    // list is not empty, because gtest evaluates the streamed text only then.
    void TearDown() override { EXPECT_TRUE(host.unanswered().empty()) << host.unanswered().front(); }

    const PostcodeDictionary& dictionary = testing_support::FixtureDictionary();
    testing::ScriptedHost host;
};

TEST_F(AddressSearch, FillsAnEmptyFirstLine) {
    EXPECT_EQ(SearchAddress(U"100-0001", U"", dictionary, host), U"東京都千代田区千代田");
    // A line holding just an ideographic space counts as empty, so it is filled without a
    // question.
    EXPECT_EQ(SearchAddress(U"１００－０００１", U"　", dictionary, host), U"東京都千代田区千代田");
    // A town the list does not name: the city only.
    EXPECT_EQ(SearchAddress(U"1000000", U"", dictionary, host), U"東京都千代田区");
}

TEST_F(AddressSearch, AsksBeforeReplacingALine) {
    host.expectQuestion(U"住所１を「東京都千代田区千代田」に置き換えますか？", true);
    EXPECT_EQ(SearchAddress(U"1000001", U"大阪府", dictionary, host), U"東京都千代田区千代田");
    host.expectQuestion(U"住所１を「東京都千代田区千代田」に置き換えますか？", false);
    EXPECT_EQ(SearchAddress(U"1000001", U"大阪府", dictionary, host), std::nullopt);
    // Nothing to ask when the line already holds it.
    EXPECT_EQ(SearchAddress(U"1000001", U"東京都千代田区千代田", dictionary, host), std::nullopt);
}

TEST_F(AddressSearch, SeveralTownsAreChosenFrom) {
    // The answer is a zero-based index: 1 takes the second town, and nullopt leaves the line
    // alone.
    host.expectChoice(kChooseTownPrompt, 1);
    EXPECT_EQ(SearchAddress(U"452-0961", U"", dictionary, host), U"愛知県清須市春日一番割");
    ASSERT_EQ(host.choices.size(), 1u);
    EXPECT_EQ(host.choices[0],
              (std::vector<std::string>{"愛知県清須市春日明河原", "愛知県清須市春日一番割", "愛知県清須市春日壱屋敷"}));
    host.expectChoice(kChooseTownPrompt, std::nullopt);
    EXPECT_EQ(SearchAddress(U"452-0961", U"", dictionary, host), std::nullopt);
    host.expectChoice(kChooseTownPrompt, 0);
    host.expectQuestion(U"住所１を「東京都あきる野市」に置き換えますか？", true);
    EXPECT_EQ(SearchAddress(U"190-0100", U"東京都", dictionary, host), U"東京都あきる野市");
}

// Only the place at the line's beginning is replaced: block numbers and buildings after it stay.
TEST_F(AddressSearch, KeepsWhatFollowsThePlace) {
    // What follows survives when the line names the same town or none: in the first row 千代田区千代田 is
    // replaced and １－１ stays. Another town or city drops it, as in the 100-0013 row, where ２－１
    // belonged to 千代田 and not to 霞が関.
    const struct {
        const char* postNo;
        const char* addr1;
        const char* filled; // nullptr: nothing changes (and nothing is asked)
    } rows[] = {
        {"100-0001", "千代田区千代田１－１", "東京都千代田区千代田１－１"},
        {"100-0001", "東京都千代田区千代田２－１　ＡＢＣビル３階", nullptr},
        {"100-0001", "東京都千代田区１－１", "東京都千代田区千代田１－１"},
        {"100-0013", "千代田区千代田２－１", "東京都千代田区霞が関"},
        {"530-0001", "大阪市北区梅田３－１－１　グランフロント", "大阪府大阪市北区梅田３－１－１　グランフロント"},
        {"530-0001", "東京都千代田区千代田１－１", "大阪府大阪市北区梅田"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.addr1);
        if (row.filled)
            host.expectQuestion(ReplaceAddr1Question(FromUtf8(row.filled)), true);
        const auto filled = SearchAddress(FromUtf8(row.postNo), FromUtf8(row.addr1), dictionary, host);
        EXPECT_EQ(filled, row.filled ? std::make_optional(FromUtf8(row.filled)) : std::nullopt);
    }
}

TEST_F(AddressSearch, SaysWhyNothingCanBeFilled) {
    host.expectMessage(U"郵便番号を７桁で入力してください。");
    EXPECT_EQ(SearchAddress(U"100-00", U"", dictionary, host), std::nullopt);
    host.expectMessage(U"郵便番号 100-8994 は辞書にありません（事業所の個別番号なら問題ありません）");
    EXPECT_EQ(SearchAddress(U"100-8994", U"", dictionary, host), std::nullopt);
    const PostcodeDictionary none;
    host.expectMessage(U"郵便番号辞書がありません。");
    EXPECT_EQ(SearchAddress(U"100-0001", U"", none, host), std::nullopt);
}

} // namespace
} // namespace varnel
