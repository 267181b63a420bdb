// The glyphs that vertical writing wants for a few characters: the font's own vertical forms (its `vert` and
// `vrt2` substitutions) of the commas and stops, the brackets, the small kana and the long marks, found by
// shaping over the font's own tables. Everything else keeps the glyph it has in a line of horizontal text.
#pragma once

#include "pdf/vertical_glyphs.h"

#include <QGlyphRun>
#include <QList>
#include <QRawFont>

#include <string_view>

namespace varnel {

// The glyph the font provides for `c` in vertical writing, or 0 when `c` takes no vertical form or the
// font has none for it (no `vert` substitution, or one that leaves the glyph as it is).
quint32 VerticalGlyph(const QRawFont& font, char32_t c);

// Turns the glyph of a one-character text, as a horizontal layout shaped it, into its vertical form where
// the font has one. Anything else (longer texts, several glyphs) is left as it is.
void UseVerticalForms(QList<QGlyphRun>& runs, std::u32string_view text);

} // namespace varnel
