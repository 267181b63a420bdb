// One piece of text placed on a card page, in millimetres from the origin of the printable area.
#pragma once

#include <string>

namespace varnel {

// The field a placement prints. The address lines and the workplace carry it, because a long line continues in
// further columns and the columns of one field can no longer be told apart by where they stand; so do the joint
// names of a card with several (RenmeiPlus "Y"), whose columns move closer with the sender on.
enum class PlacedField : unsigned char { None, Addr1, Addr2, Addr3, Kinmu, Renmei, Renmei2, Renmei3 };

struct TextPlacement {
    std::u32string fontName; // as stored in the settings, e.g. "ＭＳ 明朝"
    float fontSize = 0;      // points
    bool bold = true;
    bool italic = false;
    float x = 0; // mm to the right of the origin: left edge of the character cell
    float y = 0; // mm below the origin: top edge of the character cell
    std::u32string text;
    // A character of a vertical column, drawn with the font's vertical form where it has one (brackets
    // turned, small kana and commas moved up and right). Which glyph is drawn, never where.
    bool verticalForm = false;
    PlacedField field = PlacedField::None;

    bool operator==(const TextPlacement&) const = default;
};

} // namespace varnel
