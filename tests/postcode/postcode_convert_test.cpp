/*
 * Checks that ConvertPostcodeSource turns four related JSON texts into a table, or refuses them
 * with a reason and an empty table. The faulty inputs are made from one small valid source by
 * replacing a single text, so the fault is known.
 */
#include "postcode/postcode_convert.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

PostcodeSource Small() {
    PostcodeSource s;
    s.prefJson = R"({"pref":{"13":["東京都","ﾄｳｷｮｳﾄ"]}})";
    s.cityJson = R"({"city":{"13101":["千代田区","ﾁﾖﾀﾞｸ"]}})";
    s.zip5Json = R"({"zip5":{"10000":13101}})";
    s.zip7Json = R"({"zip7":{"1000001":"千代田","1000013":"霞が\u95a2"}})";
    s.name = "test";
    return s;
}

TEST(ConvertPostcodeSource, AWellFormedListMakesATable) {
    const PostcodeConversion result = ConvertPostcodeSource(Small());
    EXPECT_EQ(result.error, "");
    EXPECT_FALSE(result.table.empty());
}

TEST(ConvertPostcodeSource, AFaultyListIsRefusedWithItsReason) {
    const struct {
        const char* name;
        // A pointer to member lets each row choose which text to replace. The 2000001 row fails
        // because zip5 has no 20000, and the 27127 row because only prefecture 13 is listed.
        std::string PostcodeSource::*file;
        const char* json;
        const char* reason;
    } cases[] = {
        {"broken JSON", &PostcodeSource::zip7Json, R"({"zip7":{"1000001":"千代田",}})", "zip7.json"},
        {"wrong root", &PostcodeSource::cityJson, R"({"town":{}})", "city"},
        {"town without a city", &PostcodeSource::zip7Json, R"({"zip7":{"2000001":"どこか"}})", "town without a city"},
        {"unknown city", &PostcodeSource::zip7Json, R"({"zip7":{"1000001":[13999,"どこか"]}})", "unknown city"},
        {"short postcode", &PostcodeSource::zip7Json, R"({"zip7":{"100001":"千代田"}})", "7-digit"},
        {"city of no prefecture", &PostcodeSource::cityJson, R"({"city":{"27127":["大阪市北区","x"]}})",
         "unknown prefecture"},
        {"no postcodes", &PostcodeSource::zip7Json, R"({"zip7":{}})", "no postcodes"},
    };
    for (const auto& c : cases) {
        PostcodeSource s = Small();
        s.*c.file = c.json;
        const PostcodeConversion result = ConvertPostcodeSource(s);
        EXPECT_TRUE(result.table.empty()) << c.name;
        EXPECT_NE(result.error.find(c.reason), std::string::npos) << c.name << ": " << result.error;
    }
}

} // namespace
} // namespace varnel
