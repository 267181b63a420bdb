// Names of the PDF files that stand in for a printer: card-0001.pdf, card-0002.pdf, ... in one folder, each
// new job numbered after the highest number already there, so earlier cards are never overwritten; a range
// printed as one document takes the numbers of all its cards (card-0003-0102.pdf).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varnel {

// "card-0001.pdf" for 1; numbers beyond four digits simply get more digits.
std::string CardFileName(int number);
// The file of a range printed as one document: "card-0001-0100.pdf" for the cards 1 to 100.
std::string CardRangeFileName(int first, int last);
// The number of a card file name (of a range file, its last number), or nothing for any other name.
std::optional<int> CardFileNumber(std::string_view fileName);
// One more than the highest card number among the names; 1 when there is none; nothing when the numbers
// have run out before `cards` more.
std::optional<int> NextCardNumber(const std::vector<std::string>& fileNames, int cards = 1);

} // namespace varnel
