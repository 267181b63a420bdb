// The postcard print engine: one address record and the settings become the ordered list of text
// placements of one card page. It draws nothing; a page sink draws the list.
#pragma once

#include "card/card_geometry.h"
#include "print/text_placement.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varnel {

class PostcodeDictionary;
struct AddressRecord;
struct Settings;

// The placements of the card of `record`, in drawing order, leaving out placements with empty text. A
// pending simple joint name (not empty) stands in for the record's own joint name; ending it once the card
// has printed is the print run's part. With AddrFit "Y" a long address line breaks where the postcode
// dictionary, when given, confirms its 郡, 市 or 区.
std::vector<TextPlacement> PrintCard(const AddressRecord& record, std::u32string_view pendingJointName,
                                     const Settings& settings, const PostcodeDictionary* postcodes = nullptr);

// The rules PrintCard is made of, each usable on its own.

// The most characters of one field a card can place: a column of the largest length the settings dialog
// offers holds no more, and a name that long already stands one character upon another. Placements of a
// field are computed for at most this many characters and one more (so a check sees that it is cut), so one
// huge item costs no more than a card can show.
inline constexpr size_t kMaxFieldCells = 1000;

// Cells of an address column: AddrKeta as a whole count, never below 0 and never absurdly many.
int AddrCells(const Settings& settings);
// Address pitch g: AddrZencyo spread over AddrKeta cells in whole millimetres; 0 when there are no cells.
double AddrPitch(const Settings& settings);
// Name pitch w: NameZencyo spread over the name and the honorific; 0 when both are empty.
double NamePitch(const Settings& settings, size_t nameLength, size_t keisyouLength);
// The text of address line 1, 2 or 3 as the column prints it: converted, and lines 2 and 3 pushed down
// with ideographic spaces to end in the last cell when AddrBotom is "Y".
std::u32string AddrLineText(std::u32string_view raw, int line, const Settings& settings);

// Addresses that fit (AddrFit "Y"): a long line continues in the next column to the left, a slightly long one
// closes up, and no column's characters overlap. Every measure below is in the layout's millimetres, before
// CardPosH, CardPosV and the fine offsets move the columns.
bool AddrFitWanted(const Settings& settings);

// One column of an address line or of the workplace. Character k of `text` stands at x, y = 14 + (firstCell + k)
// x pitch, in `size` points.
struct AddrColumn {
    PlacedField field = PlacedField::None;
    double x = 0;
    int firstCell = 0;
    double pitch = 0;
    double size = 0;
    std::u32string text;

    bool operator==(const AddrColumn&) const = default;
};
// The columns of one card, and what of each field (Addr1, Addr2, Addr3, Kinmu) no column could take.
struct AddrColumnSet {
    std::vector<AddrColumn> columns; // line 1 and its continuations, then lines 2 and 3, then the workplace
    std::array<std::u32string, 4> cut;
    std::array<int, 4> length{}; // characters of each field, its line breaks left out
};
inline constexpr std::size_t FieldSlot(PlacedField field) {
    return std::size_t(field) - std::size_t(PlacedField::Addr1);
}

// A line break kept in an item (CR, LF or CR LF) ends a piece; each piece starts a column of its own. Pieces
// lose their trailing blanks, and empty ones go.
std::vector<std::u32string_view> AddrLinePieces(std::u32string_view text);
// A piece a little too long for its `cells` cells (up to two more characters) closes up so that its last
// character stands in the last cell; any other keeps the address pitch.
double AddrCloseUpPitch(int cells, double pitch, std::size_t length);
// The block numbers of a piece: the first run of digits or kanji numerals followed by 丁目, 番, 番地, 号, a dash,
// の or the piece's end, with the numbers and marks that follow it ("一丁目一番一号", "１｜５").
struct TextSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
    bool operator==(const TextSpan&) const = default;
};
// Numbers that begin after `searchUpTo` are not looked for (a break can only fall within a column's cells,
// and a huge item must not be searched whole for every column).
std::optional<TextSpan> AddrBlockNumbers(std::u32string_view piece, const Settings& settings,
                                         std::size_t searchUpTo = std::u32string_view::npos);
// Where a line may break after its prefecture or its 郡, 市 or 区: the lengths of those beginnings. The
// dictionary confirms them for the record's postcode; without it (or for a postcode it does not know) the
// prefecture is one of the 47 and the first 郡, 市 or 区 after it counts.
std::vector<std::size_t> AddrAreaEnds(std::u32string_view line, std::u32string_view postNo,
                                      const PostcodeDictionary* postcodes);
// Where a piece longer than its column breaks: the number of characters the column takes (1..cells). The first
// of these that fits: before the block numbers, after them, after the prefecture or a 郡, 市 or 区 (the latest
// that fits), before a blank (the latest), at `cells`. `areaEnds` are counted from the piece's start.
std::size_t AddrBreakPoint(std::u32string_view piece, int cells, const std::vector<std::size_t>& areaEnds,
                           const Settings& settings);
// The leftmost x an address column may take: 56, or 64 when the workplace column prints at 56.
double AddrColumnBound(bool kinmuPrints);
// The narrowest step between address columns: an em of 8 points and a millimetre.
double AddrColumnMinStep();
// How many address columns fit between x 80 and the bound.
int AddrColumnsPlaceable(double bound);
// The step between `columns` address columns: 8 mm while they stay right of the bound, else closer, never
// below AddrColumnMinStep.
double AddrColumnStep(int columns, double bound);
// A column's size: `points` made smaller in 0.5 pt steps until its em is at most 1.06 x the pitch and at most
// the column step less 1 mm; never below 8 pt (a smaller size stays as it is).
double AddrFitSize(double points, double pitch, double step);
// Every address and workplace column of a record with AddrFit "Y".
AddrColumnSet AddrFitColumns(const AddressRecord& record, const Settings& settings,
                             const PostcodeDictionary* postcodes);
// The seven digits that go into the seven boxes: the postcode without its hyphen, at most seven characters.
std::u32string SevenPostDigits(std::u32string_view postNo);
// How far right of its box's left edge a postcode digit starts, so that half an em sits centred in the box.
double SevenPostDigitInset(float fontSize);
// How far below the boxes' top line a seven-box postcode digit's cell starts, so that its em square sits
// centred in the 8 mm box.
double SevenPostDigitDrop(float fontSize);

// The seven digits of a sender postcode written "123-4567" or "1234567" (half- or full-width digits), for the
// seven boxes; empty for anything else, which then prints as one line.
std::u32string SasiPostBoxDigits(std::u32string_view sasiPostNo);
// True when the sender postcode goes into the seven sender boxes: SasiPostNoWaku "Y" and a postcode of seven
// digits.
bool SasiPostNoInBoxes(const Settings& settings);
// How many characters a sender address line and a sender name print; the rest is cut.
inline constexpr size_t kSasiAddrCells = 15;
inline constexpr size_t kSasiNameCells = 10;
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

// Several joint names (RenmeiPlus "Y"), each level with the given name, every honorific on one row. Measures in
// the layout's millimetres, before CardPosH, CardPosV and the fine offsets.

// The cell of the name where the given name starts: after the name's first inner run of blanks (藤田　学: 3), else
// at the first joint name's leading blanks (山田太郎 with 　　花子: 2), else 0; never past the name's last cell.
std::size_t GivenNameCell(std::u32string_view name, std::size_t firstJointBlanks);
// Where a joint name starts: level with the given name when it was typed with leading blanks, else (a full name
// of its own) at the top of the name column.
double JointNameTop(std::size_t givenCell, bool leadingBlanks, double namePitch);
// The row of every honorific: the name's end.
double KeisyouRowTop(std::size_t nameLength, double namePitch);
// A joint name's pitch: the name's while it ends above the honorific row, else what takes it there.
double JointNameFitPitch(double top, double row, std::size_t length, double namePitch);
// A joint name's size: `points` made smaller in 0.5 pt steps until its em is at most 1.06 x the pitch it was
// closed up to; never below 8 pt. A joint name at the name's pitch keeps its size.
double JointNameFitSize(double points, double pitch, double namePitch);
// The step between the joint names' columns: 10 mm; with the sender on and two or more joint names, what keeps
// the last of them right of the sender's first address column.
double JointColumnStep(const Settings& settings, std::size_t jointNames);
// The x of joint name k (1..3) at that step: 45 - k x step.
double JointColumnX(std::size_t k, double step);
// How far a character moves down when its column's size goes from `points` to `scaled`: half the difference
// of the two ems, so that it stays centred on its row.
double JointScaleDrop(double points, double scaled);

} // namespace varnel
