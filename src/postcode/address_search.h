// 住所検索 of the record editor: the first address line that the postcode in the box stands for, with the
// questions the user answers on the way (which town, whether to replace what is there).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace varnel {

class Host;
class PostcodeDictionary;

inline constexpr std::u32string_view kNoPostcodeDictionaryMessage = U"郵便番号辞書がありません。";
inline constexpr std::u32string_view kPostcodeNotSevenDigitsMessage = U"郵便番号を７桁で入力してください。";
inline constexpr std::u32string_view kChooseTownPrompt = U"住所を選んでください。";

// "住所１を「東京都千代田区千代田」に置き換えますか？"
std::u32string ReplaceAddr1Question(std::u32string_view address);

struct PostcodeTown;

// What 住所検索 makes of Addr1 with the town chosen, whose line is `address`: where Addr1 begins with that
// town's place as the list check reads it (its city, with or without the prefecture, and the town or none),
// only that beginning is replaced and the block numbers and building after it stay; else the whole line.
std::u32string AddressWithRest(std::u32string_view address, const PostcodeTown& town, std::u32string_view addr1,
                               const PostcodeDictionary& dictionary);

// The text Addr1 is to take, or nothing when it stays as it is: the dictionary is missing, the postcode is not
// seven digits or unknown (each said in a message), the user cancelled the choice of town or the replacement,
// or Addr1 already holds that text.
std::optional<std::u32string> SearchAddress(std::u32string_view postNo, std::u32string_view addr1,
                                            const PostcodeDictionary& dictionary, Host& host);

} // namespace varnel
