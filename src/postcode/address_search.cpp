/*
 * Turns a postcode into the address line it stands for, with the host showing the messages and
 * questions. SearchAddress checks the dictionary and the postcode, gathers the distinct town
 * lines, lets the user choose when there are several, and has AddressWithRest carry over what
 * followed the old place. Nothing is stored here: the caller gets the new line or nothing.
 */
#include "postcode/address_search.h"

#include "host/host.h"
#include "postcode/postcode_check.h"
#include "postcode/postcode_dictionary.h"

#include <algorithm>
#include <vector>

namespace varnel {

std::u32string ReplaceAddr1Question(std::u32string_view address) {
    return U"住所１を「" + std::u32string(address) + U"」に置き換えますか？";
}

std::u32string AddressWithRest(std::u32string_view address, const PostcodeTown& town, std::u32string_view addr1,
                               const PostcodeDictionary& dictionary) {
    // The beginning the list check recognises: a prefecture or none, a city, and a town when one follows.
    const AddressMatch begins = dictionary.match(addr1);
    // A line that names no town still counts as the same place; one that names another town does
    // not, so its block numbers are dropped.
    const bool samePlace = begins.length > 0 && begins.prefecture == town.prefecture && begins.city == town.city &&
                           (begins.town.empty() || begins.town == town.town);
    if (!samePlace)
        return std::u32string(address);
    // substr throws when its start lies past the end, so the match length is capped at the size of
    // addr1.
    return std::u32string(address) + std::u32string(addr1.substr(std::min(begins.length, addr1.size())));
}

std::optional<std::u32string> SearchAddress(std::u32string_view postNo, std::u32string_view addr1,
                                            const PostcodeDictionary& dictionary, Host& host) {
    if (!dictionary.loaded()) {
        host.showMessage(kNoPostcodeDictionaryMessage);
        return std::nullopt;
    }
    const auto postcode = ParsePostcode(postNo);
    if (!postcode) {
        host.showMessage(kPostcodeNotSevenDigitsMessage);
        return std::nullopt;
    }
    // Both vectors grow together, so one index picks a line and its town. Of towns with equal
    // lines the first is kept.
    std::vector<std::u32string> addresses;
    std::vector<PostcodeTown> towns;
    for (const PostcodeTown& town : dictionary.towns(*postcode)) {
        std::u32string address = AddressOfTown(town);
        if (std::find(addresses.begin(), addresses.end(), address) == addresses.end()) {
            addresses.push_back(std::move(address));
            towns.push_back(town);
        }
    }
    if (addresses.empty()) {
        host.showMessage(UnknownPostcodeMessage(*postcode));
        return std::nullopt;
    }
    std::size_t chosen = 0;
    if (addresses.size() > 1) {
        const auto choice = host.chooseFromList(kChooseTownPrompt, addresses);
        if (!choice || *choice >= addresses.size())
            return std::nullopt;
        chosen = *choice;
    }
    const std::u32string address = AddressWithRest(addresses[chosen], towns[chosen], addr1, dictionary);
    // A blank line is filled without asking; the ideographic space counts as blank too.
    const bool blank = std::all_of(addr1.begin(), addr1.end(), [](char32_t c) { return c == U' ' || c == U'　'; });
    if (addr1 == address || (!blank && !host.askOkCancel(ReplaceAddr1Question(address))))
        return std::nullopt;
    return address;
}

} // namespace varnel
