#include "draw/vertical_forms.h"

#include <hb.h>

#include <QByteArray>
#include <QString>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>

namespace varnel {

namespace {

constexpr std::u32string_view kVerticalFormCharacters = U"、。，．"
                                                        U"（）「」『』【】〔〕［］｛｝〈〉《》"
                                                        U"ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ"
                                                        U"ー～〜…‥";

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
            it = m_found.emplace(c, shape(c)).first;
        return it->second;
    }

private:
    quint32 shape(char32_t c) {
        hb_codepoint_t nominal = 0;
        if (!hb_font_get_nominal_glyph(m_hb, c, &nominal))
            return 0;
        hb_buffer_t* buffer = hb_buffer_create();
        const uint32_t text[1] = {uint32_t(c)};
        hb_buffer_add_utf32(buffer, text, 1, 0, 1);
        hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
        hb_buffer_set_script(buffer, HB_SCRIPT_HAN);
        hb_buffer_set_language(buffer, hb_language_from_string("ja", -1));
        static const hb_feature_t features[] = {
            {HB_TAG('v', 'e', 'r', 't'), 1, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
            {HB_TAG('v', 'r', 't', '2'), 1, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
        };
        hb_shape(m_hb, buffer, features, 2);
        unsigned count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
        const quint32 shaped = count == 1 ? info[0].codepoint : 0;
        hb_buffer_destroy(buffer);
        return shaped != nominal ? shaped : 0;
    }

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

bool TakesVerticalForm(char32_t c) {
    return kVerticalFormCharacters.find(c) != std::u32string_view::npos;
}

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
