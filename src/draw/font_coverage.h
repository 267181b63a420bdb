// Which characters the installed fonts can draw, for the list check: a face as the settings name it is
// mapped to the font the cards are drawn with, and a character counts as drawable only when that font has
// it itself (a character taken from a fallback face prints in another typeface).
#pragma once

#include "check/list_check.h"

#include <QRawFont>

#include <map>
#include <string>
#include <unordered_map>

namespace varnel {

class FontGlyphCoverage : public GlyphCoverage {
public:
    bool canDraw(const std::u32string& face, char32_t c) override;

    // The family a stored face is drawn with here, for messages and tests.
    QString drawnFamily(const std::u32string& face);

private:
    struct Face {
        QRawFont font;
        std::unordered_map<char32_t, bool> known;
    };
    Face& face(const std::u32string& name);

    std::map<std::u32string, Face> m_faces;
};

} // namespace varnel
