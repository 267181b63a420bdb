#include "draw/font_coverage.h"

#include "draw/font_map.h"

#include <QFontDatabase>
#include <QFontInfo>

namespace varnel {

FontGlyphCoverage::Face& FontGlyphCoverage::face(const std::u32string& name) {
    auto it = m_faces.find(name);
    if (it == m_faces.end()) {
        Face made;
        // The size does not change which characters a font has; bold may pick another file of the family.
        // Only the first face is asked (the raw font of a font is its first face's): a font naming it alone
        // spares Qt the sort of every installed font for the fallbacks.
        QFont font = CardFont(QString::fromStdU32String(name), 12, true);
        if (!font.families().isEmpty() && QFontDatabase::hasFamily(font.families().first()))
            font.setFamilies({font.families().first()});
        made.font = QRawFont::fromFont(font);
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
