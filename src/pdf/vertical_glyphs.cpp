/*
 * Finds a character's vertical glyph by shaping that one character with HarfBuzz and comparing the
 * result with the glyph the font maps it to by default. A fixed character list decides first
 * whether shaping is tried at all.
 */
#include "pdf/vertical_glyphs.h"

#include <hb.h>

#include <string_view>

namespace varnel {

namespace {

constexpr std::u32string_view kVerticalFormCharacters = U"、。，．"
                                                        U"（）「」『』【】〔〕［］｛｝〈〉《》"
                                                        U"ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ"
                                                        U"ー～〜…‥";

} // namespace

bool TakesVerticalForm(char32_t c) {
    return kVerticalFormCharacters.find(c) != std::u32string_view::npos;
}

uint32_t VerticalFormGlyph(hb_font_t* font, char32_t c) {
    if (!font || !TakesVerticalForm(c))
        return 0;
    // The plain glyph is what the shaped one is measured against; a font that lacks the character
    // ends the search here.
    hb_codepoint_t nominal = 0;
    if (!hb_font_get_nominal_glyph(font, c, &nominal))
        return 0;
    hb_buffer_t* buffer = hb_buffer_create();
    const uint32_t text[1] = {uint32_t(c)};
    hb_buffer_add_utf32(buffer, text, 1, 0, 1);
    // HarfBuzz applies vert by itself for vertical runs, not for this horizontal one, so both
    // features are requested explicitly below.
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, HB_SCRIPT_HAN);
    hb_buffer_set_language(buffer, hb_language_from_string("ja", -1));
    static const hb_feature_t features[] = {
        {HB_TAG('v', 'e', 'r', 't'), 1, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
        {HB_TAG('v', 'r', 't', '2'), 1, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
    };
    hb_shape(font, buffer, features, 2);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    // Anything but exactly one glyph counts as no vertical form.
    const uint32_t shaped = count == 1 ? info[0].codepoint : 0;
    hb_buffer_destroy(buffer);
    return shaped != nominal ? shaped : 0;
}

} // namespace varnel
