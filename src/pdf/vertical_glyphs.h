// The glyphs that vertical writing wants for a few characters: the font's own vertical forms (its `vert` and
// `vrt2` substitutions) of the commas and stops, the brackets, the small kana and the long marks, found by
// shaping over the font's own tables. The drawing with Qt and the glyph layout of our own both ask here, each
// with the face it draws with.
#pragma once

#include <cstdint>

struct hb_font_t;

namespace varnel {

// True for the characters that take a vertical form in a column: 、。，．, the brackets, the small kana and
// ー ～ 〜 … ‥. "｜" is not among them: it already stands for a vertical line, and its vertical form lies flat.
bool TakesVerticalForm(char32_t c);

// The glyph `font` provides for `c` in vertical writing, or 0 when `c` takes no vertical form or the font has
// none for it (no `vert` substitution, or one that leaves the glyph as it is).
uint32_t VerticalFormGlyph(hb_font_t* font, char32_t c);

} // namespace varnel
