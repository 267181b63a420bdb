/*
 * Judges whether a record's postcode and address agree, and words the finding for the user.
 * CheckPostcode stays silent where it has nothing to judge by, reports a postcode without towns as
 * Unknown, and otherwise asks the dictionary whether the joined address fits. The helpers trim the
 * address lines and word the two halves of the Mismatch message.
 */
#include "postcode/postcode_check.h"

#include "data/address_book.h"
#include "postcode/postcode_dictionary.h"

#include <algorithm>

namespace varnel {

namespace {

// Strips ordinary and ideographic spaces from both ends and leaves those inside; text of nothing
// but spaces comes out empty.
std::u32string Trimmed(std::u32string_view text) {
    auto space = [](char32_t c) { return c == U' ' || c == U'　'; };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    return std::u32string(text);
}

// How the message names a postcode's place: the town when it has just one, else its cities.
std::u32string PlaceOf(const std::vector<PostcodeTown>& towns) {
    if (towns.size() == 1)
        return towns[0].prefecture + towns[0].city + towns[0].town;
    // Several towns of one city name it once; two cities come out joined by または, in the order of
    // the towns.
    std::vector<std::u32string> cities;
    for (const PostcodeTown& t : towns)
        if (std::find(cities.begin(), cities.end(), t.prefecture + t.city) == cities.end())
            cities.push_back(t.prefecture + t.city);
    std::u32string out;
    for (const std::u32string& c : cities)
        out += (out.empty() ? U"" : U"または") + c;
    return out;
}

// The beginning of the address as typed, as far as the dictionary recognises it; without that, its first
// characters.
std::u32string AddressShown(const PostcodeDictionary& dictionary, const std::u32string& address) {
    // An unrecognised address of 13 characters is cut to 12 and an ellipsis, while one of 12 is
    // shown whole.
    constexpr std::size_t kShown = 12;
    const AddressMatch m = dictionary.match(address);
    if (m.length > 0)
        return address.substr(0, m.length);
    return address.size() > kShown ? address.substr(0, kShown) + U"…" : address;
}

} // namespace

std::u32string UnknownPostcodeMessage(std::uint32_t postcode) {
    return U"郵便番号 " + PostcodeText(postcode) + U" は辞書にありません（事業所の個別番号なら問題ありません）";
}

std::optional<PostcodeProblem> CheckPostcode(const PostcodeDictionary& dictionary, const AddressRecord& record) {
    if (!dictionary.loaded())
        return std::nullopt;
    const auto postcode = ParsePostcode(record.PostNo);
    if (!postcode)
        return std::nullopt;
    const std::u32string shown = PostcodeText(*postcode);
    const std::vector<PostcodeTown> towns = dictionary.towns(*postcode);
    // Tested before the address, so an unknown postcode is reported even for a record without one.
    if (towns.empty())
        return PostcodeProblem{PostcodeProblemKind::Unknown, UnknownPostcodeMessage(*postcode)};
    // Lines of only spaces trim to nothing, so they count as no address.
    const std::u32string address = Trimmed(record.Addr1) + Trimmed(record.Addr2) + Trimmed(record.Addr3);
    if (address.empty() || dictionary.addressFits(*postcode, address))
        return std::nullopt;
    return PostcodeProblem{PostcodeProblemKind::Mismatch, U"郵便番号 " + shown + U" は" + PlaceOf(towns) +
                                                              U"ですが、住所は" + AddressShown(dictionary, address) +
                                                              U"です"};
}

} // namespace varnel
