/*
 * Turns a text placement into a box in millimetres and tests it against the card's edges and
 * printed areas. CardArea reads its offsets from the settings once, on construction, and every
 * test compares against those, so changed settings need a new CardArea.
 */
#include "check/card_area.h"

#include "print/print_engine.h"
#include "settings/settings.h"
#include "text/number_text.h"

#include <cmath>

namespace varnel {

namespace {

// Placements are single-precision; a box that ends on an edge must not leave the card by a rounding error.
constexpr double kSlackMm = 1e-3;

bool IsHalfWidthCharacter(char32_t c) {
    return (c >= 0x20 && c < 0x7F) || (c >= 0xFF61 && c <= 0xFFDC) || (c >= 0xFFE8 && c <= 0xFFEE);
}

bool Overlap(const GlyphBox& a, double left, double top, double right, double bottom) {
    // The boxes must overlap by more than the slack on both axes, so merely touching edges do not
    // count.
    return a.left < right - kSlackMm && left < a.right - kSlackMm && a.top < bottom - kSlackMm &&
           top < a.bottom - kSlackMm;
}

} // namespace

GlyphBox BoxOf(const TextPlacement& p) {
    // The drawing layer draws sizes of 0 and below at one point.
    const double em = (std::isfinite(p.fontSize) && p.fontSize > 0 ? double(p.fontSize) : 1.0) * kMmPerPoint;
    double across = 0;
    // At 36 points an em is 12.7 mm, so one full-width and one half-width character span 19.05 mm.
    for (char32_t c : p.text)
        across += IsHalfWidthCharacter(c) ? em / 2 : em;
    return {double(p.x), double(p.y), double(p.x) + across, double(p.y) + em};
}

// m_sasiLeft and m_sasiTop read m_left and m_top, which must therefore stay declared before them.
CardArea::CardArea(const Settings& s)
    : m_left(NumberValue(s.CardPosH)), m_top(NumberValue(s.CardPosV) - kCardTopMm),
      m_sasiBoxesOn(s.Sasidasi == U"Y" && SasiPostNoInBoxes(s)),
      m_sasiLeft(m_left + NumberValue(s.PrintPosH[kElemSasi])),
      m_sasiTop(m_top + kCardTopMm + NumberValue(s.PrintPosV[kElemSasi])) {}

bool CardArea::holds(const GlyphBox& b) const {
    return b.left >= m_left - kSlackMm && b.right <= m_left + kCardWidthMm + kSlackMm && b.top >= m_top - kSlackMm &&
           b.bottom <= m_top + kCardHeightMm + kSlackMm;
}

bool CardArea::onPostBoxes(const GlyphBox& b) const {
    const double top = m_top + kCardTopMm;
    // Each box is tested alone, so text wholly in a gap, such as 50.0 to 51.3 mm, passes.
    for (float left : kSevenPostBoxLefts)
        if (Overlap(b, m_left + left, top, m_left + left + kPostBoxWidth, top + kPostBoxHeightMm))
            return true;
    return false;
}

bool CardArea::onStamp(const GlyphBox& b) const {
    const double left = m_left + kStampLeftMm;
    const double top = m_top + kStampTopMm;
    return Overlap(b, left, top, left + kStampWidthMm, top + kStampHeightMm);
}

bool CardArea::onSasiPostBoxes(const GlyphBox& b) const {
    if (!m_sasiBoxesOn)
        return false;
    // Centres become edges here: 113.75 - 6.5 / 2 puts the top 110.5 mm below m_sasiTop.
    const double top = m_sasiTop + kSasiPostBoxCentreY - kSasiPostBoxHeight / 2;
    for (float centre : kSasiPostBoxCentres) {
        const double left = m_sasiLeft + centre - kSasiPostBoxWidth / 2;
        if (Overlap(b, left, top, left + kSasiPostBoxWidth, top + kSasiPostBoxHeight))
            return true;
    }
    return false;
}

} // namespace varnel
