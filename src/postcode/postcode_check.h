// What the list check says about a record's postcode with the dictionary at hand: a postcode the list does not
// know, or one whose prefecture and city are not where the address begins.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace varnel {

class PostcodeDictionary;
struct AddressRecord;

enum class PostcodeProblemKind { Unknown, Mismatch };

struct PostcodeProblem {
    PostcodeProblemKind kind;
    std::u32string message;

    bool operator==(const PostcodeProblem&) const = default;
};

// "郵便番号 100-8994 は辞書にありません（事業所の個別番号なら問題ありません）": the list has no businesses' own
// postcodes, so an unknown one may be right.
std::u32string UnknownPostcodeMessage(std::uint32_t postcode);

// Nothing without a dictionary, for a postcode that is not seven digits (the form is checked elsewhere), and
// for a known postcode when the record has no address. The address is the three address lines read as one.
std::optional<PostcodeProblem> CheckPostcode(const PostcodeDictionary& dictionary, const AddressRecord& record);

} // namespace varnel
