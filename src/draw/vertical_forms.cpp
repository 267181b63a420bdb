#include "draw/vertical_forms.h"

#include "pdf/vertical_glyphs.h"

#include <hb.h>

#include <QByteArray>
#include <QString>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>

namespace varnel {

namespace {

// HarfBuzz reads the font's tables through Qt, so the face is the very file Qt draws with, also inside
// font collections.
hb_blob_t* ReferenceTable(hb_face_t*, hb_tag_t tag, void* user) {
    const auto* font = static_cast<const QRawFont*>(user);
    const char name[5] = {char(tag >> 24), char(tag >> 16), char(tag >> 8), char(tag), 0};
    auto* table = new QByteArray(font->fontTable(name));
    if (table->isEmpty()) {
        delete table;
        return nullptr;
    }
    return hb_blob_create(table->constData(), static_cast<unsigned>(table->size()), HB_MEMORY_MODE_READONLY, table,
                          [](void* data) { delete static_cast<QByteArray*>(data); });
}

// One font's shaping data and the answers found so far.
class FaceForms {
public:
    explicit FaceForms(const QRawFont& font) : m_font(font) {
        hb_face_t* face = hb_face_create_for_tables(ReferenceTable, &m_font, nullptr);
        hb_face_set_upem(face, static_cast<unsigned>(font.unitsPerEm()));
        m_hb = hb_font_create(face);
        hb_face_destroy(face);
    }
    ~FaceForms() { hb_font_destroy(m_hb); }
    FaceForms(const FaceForms&) = delete;
    FaceForms& operator=(const FaceForms&) = delete;

    quint32 glyph(char32_t c) {
        auto it = m_found.find(c);
        if (it == m_found.end())
            it = m_found.emplace(c, VerticalFormGlyph(m_hb, c)).first;
        return it->second;
    }

private:
    QRawFont m_font; // kept for the table callback, which HarfBuzz may call at any later shaping
    hb_font_t* m_hb = nullptr;
    std::unordered_map<char32_t, quint32> m_found;
};

// The same face at every size and device shares one entry: the glyph choice does not depend on the size.
FaceForms& FormsOf(const QRawFont& font) {
    static std::map<QString, std::unique_ptr<FaceForms>> faces;
    const QString key = font.familyName() + QLatin1Char('\n') + font.styleName() + QLatin1Char('\n') +
                        QString::number(int(font.weight())) + QLatin1Char('\n') + QString::number(int(font.style()));
    auto it = faces.find(key);
    if (it == faces.end())
        it = faces.emplace(key, std::make_unique<FaceForms>(font)).first;
    return *it->second;
}

} // namespace

quint32 VerticalGlyph(const QRawFont& font, char32_t c) {
    if (!TakesVerticalForm(c) || !font.isValid())
        return 0;
    return FormsOf(font).glyph(c);
}

void UseVerticalForms(QList<QGlyphRun>& runs, std::u32string_view text) {
    if (text.size() != 1 || runs.size() != 1 || !TakesVerticalForm(text[0]))
        return;
    QGlyphRun& run = runs.front();
    QList<quint32> glyphs = run.glyphIndexes();
    if (glyphs.size() != 1)
        return;
    const quint32 vertical = VerticalGlyph(run.rawFont(), text[0]);
    if (vertical == 0)
        return;
    glyphs[0] = vertical;
    run.setGlyphIndexes(glyphs);
}

} // namespace varnel
