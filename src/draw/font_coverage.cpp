#include "draw/font_coverage.h"

#include "draw/font_map.h"

#include <QFontInfo>

namespace varnel {

FontGlyphCoverage::Face& FontGlyphCoverage::face(const std::u32string& name) {
    auto it = m_faces.find(name);
    if (it == m_faces.end()) {
        Face made;
        // The size does not change which characters a font has; bold may pick another file of the family.
        made.font = QRawFont::fromFont(CardFont(QString::fromStdU32String(name), 12, true));
        it = m_faces.emplace(name, std::move(made)).first;
    }
    return it->second;
}

bool FontGlyphCoverage::canDraw(const std::u32string& name, char32_t c) {
    Face& f = face(name);
    auto known = f.known.find(c);
    if (known != f.known.end())
        return known->second;
    const bool has = f.font.isValid() && f.font.supportsCharacter(char32_t(c));
    f.known.emplace(c, has);
    return has;
}

QString FontGlyphCoverage::drawnFamily(const std::u32string& name) {
    return face(name).font.familyName();
}

} // namespace varnel
