// Postcodes as lists bring them: the dashes people and programs put in them, and the forms spreadsheets and
// address books leave them in, mended where what was meant is certain.
#pragma once

#include <string>
#include <string_view>

namespace varnel {

// A dash between the third and the fourth digit: the hyphen of either width, the minus sign, the dashes of
// U+2010 to U+2015 and the long-vowel mark of either width (what a Japanese input method gives for "-").
bool IsPostcodeDash(char32_t c);

// A postcode read from an import, in the form the card and the check expect, or the text unchanged when it
// is none of the forms below. Blanks and a leading 〒 go, full-width digits become half-width, and:
//   123-4567 with any dash or a blank between           -> 123-4567
//   12-3456 or 123456 (six digits: a spreadsheet took
//   the postcode for a number and dropped its leading 0) -> 012-3456
//   1234567                                              -> 1234567 (kept)
std::u32string CleanPostNo(std::u32string_view read);

} // namespace varnel
