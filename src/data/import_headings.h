// The one table of heading words: what the first line of an exported address book calls its columns, in
// Japanese and English, and which import field each heading names. 見出しから設定, the command line's
// `--kind header` and the test whether a list's first line is a header all go through it.
//
// A heading names a field when it equals a word of the table once both are folded (FoldHeading): width,
// letter case, the shape of brackets and blanks do not count, so "郵便番号（自宅）" is "郵便番号 (自宅)". A
// heading is never matched by its beginning: 勤務先郵便番号 is a postcode, not 勤務先.
//
// To teach the table another export, add one row per heading word. A new kind of column takes a value of
// ImportField at the end (before kImportFieldCount) and, when it feeds an InportCols setting, a line in
// InportValuesFromHeader; InportHeaderColumns::fields hands its items to whoever reads it.
#pragma once

#include "data/import_settings.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace varnel {

enum class ImportField {
    Name,      // the addressee's whole name
    Surname,   // the surname of a name kept in two columns
    GivenName, // its given name
    PostNo,
    Prefecture, // the parts of the first address line, joined as an address is written (see
    City,       // InportValuesFromHeader)
    Town,
    Street,
    Building, // the building, on the second address line
    Addr1,    // numbered address lines; with a fourth, the first three make address 1 and the fourth address 2
    Addr2,
    Addr3,
    Addr4,
    Kinmu,          // the workplace
    Renmei,         // the (first) joint name
    Notes,          // notes (喪中, 送らない, ...), read by the marks of who gets a card
    Keisyou,        // the record's own honorific
    Renmei2,        // the second and third joint names
    Renmei3,        //
    RenmeiKeisyou1, // the joint names' honorifics
    RenmeiKeisyou2, //
    RenmeiKeisyou3, //
    kImportFieldCount
};
inline constexpr int kImportFieldCount = int(ImportField::kImportFieldCount);

// Whose the column is. For the postcode and the address a home column wins over a work one, whatever
// their order; a column that says neither counts as home.
enum class HeadingPlace { Any, Home, Work };

struct ImportHeading {
    std::u32string_view word; // as an export writes it
    ImportField field;
    HeadingPlace place = HeadingPlace::Any;
};
std::span<const ImportHeading> ImportHeadings();

// A heading with full-width letters, digits and signs made half-width, letters lower-case, every kind of
// bracket made "(" or ")", and blanks (half-width, ideographic, tabs) taken out.
std::u32string FoldHeading(std::u32string_view heading);
// The table's row for a heading, or nullptr when it names no field.
const ImportHeading* FindImportHeading(std::u32string_view heading);

// 1234567, 123-4567 or 〒123-4567 in either width, with blanks around.
bool LooksLikePostcode(std::u32string_view item);
// A header line names two import fields or more and holds no postcode-like value (a heading holding digits,
// "Address 1 - Postal Code" or "自宅 7桁〒", is still a heading).
bool IsHeaderLine(const std::vector<std::u32string>& cells);

// What a header line sets up.
struct InportHeaderColumns {
    InportValues values{}; // each InportCols setting's first item number, 0 for none; values[7] the cell count
    std::array<InportItems, kInportColumns> joins{};     // each setting's item numbers, in the order they are joined
    std::array<InportItems, kImportFieldCount> fields{}; // the item numbers each field takes from the columns chosen
    InportJointItems joint;                              // the honorific and joint-name items of our own settings
    std::vector<std::u32string> unused;                  // the headings of the columns no setting reads, in order
};
// The columns a header line names: the first column naming the addressee decides between one name column
// and a surname with its given name; the first column of each field wins, a home column over a work one;
// the address parts are joined (都道府県 + 市区町村 + 住所 + 町域 + 番地 into address 1, the building into
// address 2). Nothing when no cell names a field.
std::optional<InportHeaderColumns> InportValuesFromHeader(const std::vector<std::u32string>& cells);

// The InportCols texts of those columns, as the import window's panels show them (" 4+5+6").
std::array<std::u32string, kInportColumns> InportColsFromHeader(const InportHeaderColumns& columns);

// The line the import window shows under its rows: "使わない項目：電話番号、メモ"; empty when every column is used.
std::u32string UnusedHeadingsLine(const std::vector<std::u32string>& unused);

} // namespace varnel
