/*
 * Builds the names of numbered PDF card files and reads the numbers back out of existing names, so
 * that new cards can be numbered after the highest one found. The names are parsed strictly: one
 * that does not fit the pattern yields no number and has no say in the next one.
 */
#include "run/pdf_card_names.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace varnel {

namespace {

constexpr std::string_view kPrefix = "card-";
constexpr std::string_view kSuffix = ".pdf";
// Keeps numbers within int however the files were named; a longer number counts as the highest.
constexpr int kHighestNumber = 999999999;

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // The size check comes first because std::equal reads b for the whole length of a; the casts
    // are needed because std::tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

std::string CardFileName(int number) {
    char name[32];
    // Four digits is a minimum width: 7 gives card-0007.pdf, 12345 gives card-12345.pdf.
    std::snprintf(name, sizeof name, "card-%04d.pdf", number);
    return name;
}

std::string CardRangeFileName(int first, int last) {
    char name[48];
    std::snprintf(name, sizeof name, "card-%04d-%04d.pdf", first, last);
    return name;
}

namespace {

std::optional<int> WholeNumber(std::string_view digits) {
    if (digits.empty())
        return std::nullopt;
    int number = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        // Computed in long long, since nine digits times ten overflows a 32-bit int; after the cap
        // the loop still rejects a later non-digit.
        number = int(std::min<long long>(number * 10LL + (c - '0'), kHighestNumber));
    }
    return number;
}

} // namespace

std::optional<int> CardFileNumber(std::string_view name) {
    if (name.size() <= kPrefix.size() + kSuffix.size())
        return std::nullopt;
    if (!EqualsIgnoringCase(name.substr(0, kPrefix.size()), kPrefix) ||
        !EqualsIgnoringCase(name.substr(name.size() - kSuffix.size()), kSuffix))
        return std::nullopt;
    const std::string_view digits = name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
    const size_t dash = digits.find('-');
    if (dash == std::string_view::npos)
        return WholeNumber(digits);
    // A range file counts by its last card, so the next card follows it.
    if (!WholeNumber(digits.substr(0, dash)))
        return std::nullopt;
    // card-0003-0012.pdf gives 12; a second dash makes this part fail.
    return WholeNumber(digits.substr(dash + 1));
}

std::optional<int> NextCardNumber(const std::vector<std::string>& fileNames, int cards) {
    int highest = 0;
    for (const std::string& name : fileNames)
        if (std::optional<int> n = CardFileNumber(name))
            highest = std::max(highest, *n);
    // The whole run must fit: with highest 12 and 3 cards, 13 to 15 are used. Gaps are not
    // refilled.
    if (cards < 1 || highest > kHighestNumber - cards)
        return std::nullopt; // never reuse a name: that would replace an earlier card
    return highest + 1;
}

} // namespace varnel
