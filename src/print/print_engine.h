// The postcard print engine: one address record and the settings become the ordered list of text
// placements of one card page. It draws nothing; a page sink draws the list.
#pragma once

#include "print/text_placement.h"

#include <vector>

namespace varnel {

class AddressBook;
struct Settings;

// The placements of the card for entry `index` (0..1000) of the book, in drawing order, leaving out
// placements with empty text. A pending simple joint name is used for this card and stops being pending.
// An index outside the book gives an empty list and changes nothing.
std::vector<TextPlacement> PrintCard(int index, AddressBook& book, const Settings& settings);

} // namespace varnel
