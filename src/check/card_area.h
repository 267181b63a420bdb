// Where the card lies in the print engine's millimetres, and the parts of it that printed text must keep
// off: the recipient postcode boxes, the stamp area and, on a New-Year card, the sender's postcode boxes. The layout's
// origin is the card origin (CardPosH, CardPosV), which sits 12 mm below the card's top edge, level with the top of the
// postcode boxes.
#pragma once

#include "card/card_geometry.h"
#include "print/text_placement.h"

namespace varnel {

struct Settings;

// The box a placed text takes: an em down, and across an em per character (half an em for a half-width one).
struct GlyphBox {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};
GlyphBox BoxOf(const TextPlacement& placement);

class CardArea {
public:
    CardArea() = default;
    explicit CardArea(const Settings& settings);

    // True when the box lies wholly on the card (touching its edge is still on it).
    bool holds(const GlyphBox& box) const;
    bool onPostBoxes(const GlyphBox& box) const;
    bool onStamp(const GlyphBox& box) const;
    // The sender's seven boxes count only while the sender postcode is printed into them; they move with the
    // sender block's offsets as the print engine moves the digits.
    bool sasiPostBoxesOn() const { return m_sasiBoxesOn; }
    bool onSasiPostBoxes(const GlyphBox& box) const;

private:
    double m_left = 0; // the card's top-left corner in layout millimetres
    double m_top = -kCardTopMm;
    bool m_sasiBoxesOn = false;
    double m_sasiLeft = 0; // the sender block's origin: the card origin moved by PrintPosH[3], PrintPosV[3]
    double m_sasiTop = 0;
};

} // namespace varnel
