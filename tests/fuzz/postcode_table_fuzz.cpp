// The postcode table loader on fuzzed tables. Each input is loaded as it is (only a table whose checksum
// fits may load) and once more with its checksum made to fit, so the checks behind it are reached too. A
// table that loads answers every question about postcodes and addresses within its own names.
#include "fuzz_targets.h"
#include "postcode/postcode_dictionary.h"
#include "postcode/postcode_table_format.h"

#include <string>

namespace varnel::fuzz {

namespace {

namespace fmt = postcode_table;

void Questions(const PostcodeDictionary& d) {
    for (const std::uint32_t postcode : {1000001u, 600000u, 9999999u, 0u, 10000000u}) {
        for (const PostcodeTown& town : d.towns(postcode))
            FUZZ_CHECK(!town.prefecture.empty() && !town.city.empty());
        (void)d.addressFits(postcode, U"東京都千代田区千代田");
    }
    const AddressMatch m = d.match(U"北海道札幌市中央区北一条西");
    FUZZ_CHECK(m.length <= std::u32string_view(U"北海道札幌市中央区北一条西").size());
}

} // namespace

int PostcodeTable(const uint8_t* data, size_t size) {
    std::string bytes(Bytes(data, size));
    PostcodeDictionary d;
    const PostcodeDictionary::LoadStatus raw = d.loadBytes(bytes);
    FUZZ_CHECK(raw == PostcodeDictionary::LoadStatus::Loaded || raw == PostcodeDictionary::LoadStatus::Damaged);
    FUZZ_CHECK(d.loaded() == (raw == PostcodeDictionary::LoadStatus::Loaded));
    if (bytes.size() >= fmt::kHeaderSize) {
        const std::uint64_t sum = fmt::Checksum(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        for (int i = 0; i < 8; ++i)
            bytes[fmt::kChecksumAt + size_t(i)] = char(sum >> (8 * i));
        d.loadBytes(bytes);
    }
    Questions(d);
    return 0;
}

} // namespace varnel::fuzz

VARNEL_FUZZ_ENTRY(PostcodeTable)
