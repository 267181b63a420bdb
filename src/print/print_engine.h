// The postcard print engine: one address record and the settings become the ordered list of text
// placements of one card page. It draws nothing; a page sink draws the list.
#pragma once

#include "print/text_placement.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace varnel {

struct AddressRecord;
struct Settings;

// The placements of the card of `record`, in drawing order, leaving out placements with empty text. A
// pending simple joint name (not empty) stands in for the record's own joint name; ending it once the card
// has printed is the print run's part.
std::vector<TextPlacement> PrintCard(const AddressRecord& record, std::u32string_view pendingJointName,
                                     const Settings& settings);

// The rules PrintCard is made of, each usable on its own.

// Left edges of the seven postcode boxes, millimetres from the card's left edge, and their width.
inline constexpr std::array<float, 7> kSevenPostBoxLefts = {44.3f, 51.3f, 58.3f, 65.9f, 72.7f, 79.5f, 86.3f};
inline constexpr float kPostBoxWidth = 5.7f;

// Cells of an address column: AddrKeta as a whole count, never below 0 and never absurdly many.
int AddrCells(const Settings& settings);
// Address pitch g: AddrZencyo spread over AddrKeta cells in whole millimetres; 0 when there are no cells.
double AddrPitch(const Settings& settings);
// Name pitch w: NameZencyo spread over the name and the honorific; 0 when both are empty.
double NamePitch(const Settings& settings, size_t nameLength, size_t keisyouLength);
// The text of address line 1, 2 or 3 as the column prints it: converted, and lines 2 and 3 pushed down
// with ideographic spaces to end in the last cell when AddrBotom is "Y".
std::u32string AddrLineText(std::u32string_view raw, int line, const Settings& settings);
// The seven digits that go into the seven boxes: the postcode without its hyphen, at most seven characters.
std::u32string SevenPostDigits(std::u32string_view postNo);
// How far right of its box's left edge a postcode digit starts, so that half an em sits centred in the box.
double SevenPostDigitInset(float fontSize);
// How far below the boxes' top line a seven-box postcode digit's cell starts, so that its em square sits
// centred in the 8 mm box.
double SevenPostDigitDrop(float fontSize);

// The sender's seven boxes at the card's lower left: their centres, millimetres from the card's left edge and
// below the recipient boxes' top line (the layout's y 0), and their size.
inline constexpr std::array<float, 7> kSasiPostBoxCentres = {7.2f, 11.2f, 15.2f, 20.2f, 24.2f, 28.2f, 32.2f};
inline constexpr float kSasiPostBoxCentreY = 113.75f;
inline constexpr float kSasiPostBoxWidth = 4.0f;
inline constexpr float kSasiPostBoxHeight = 6.5f;
// The seven digits of a sender postcode written "123-4567" or "1234567" (half- or full-width digits), for the
// seven boxes; empty for anything else, which then prints as one line.
std::u32string SasiPostBoxDigits(std::u32string_view sasiPostNo);
// True when the sender postcode goes into the seven sender boxes: SasiPostNoWaku "Y" and a postcode of seven
// digits.
bool SasiPostNoInBoxes(const Settings& settings);
// Where the sender block ends on a New-Year card: 3 mm above the sender boxes' top, in layout millimetres.
inline constexpr float kSasiBotomGap = 3.0f;
inline constexpr float kSasiBotomLine = kSasiPostBoxCentreY - kSasiPostBoxHeight / 2 - kSasiBotomGap;
// True when the sender's columns end on that line instead of hanging from the block's top: SasiBotom "Y" and
// the sender postcode in the boxes.
bool SasiBotomInEffect(const Settings& settings);
// The y of the first cell of a sender column that ends on `bottom`: the last of the `length` characters it
// prints, an em of `fontSize` points high, ends there, each cell `step` below the one before.
double SasiColumnTop(double bottom, double fontSize, size_t length, double step);
// A one-character joint name: its y below the top of the name column (t skipped, F positions covered).
double JointNameSingleOffset(int skipped, int covered, double namePitch);
// The joint pitch p of a joint name of `length` >= 2 characters spread over `covered` name positions.
double JointNamePitch(int covered, double namePitch, int length);

} // namespace varnel
