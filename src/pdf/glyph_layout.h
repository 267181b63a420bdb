// A card page's placements as the glyphs the PDF draws, found without Qt: the face each text is drawn with
// (fontconfig), its glyph (FreeType's character map, HarfBuzz's shaping, the vertical forms), its size and its
// place, grouped into runs as the drawing with Qt groups them. Where anything on a page could come out other
// than Qt would draw it, the page is declined and goes to Qt.
#pragma once

#include "pdf/glyph_page.h"
#include "print/text_placement.h"

#include <memory>
#include <string>
#include <vector>

namespace varnel {

class GlyphLayout {
public:
    // Faces are opened when first needed and kept with every answer found, for all the pages of a document.
    GlyphLayout();
    ~GlyphLayout();
    GlyphLayout(const GlyphLayout&) = delete;
    GlyphLayout& operator=(const GlyphLayout&) = delete;

    // The page's placements, moved by `offsetXMm`, `offsetYMm`, as runs of glyphs on a page of kPageDeviceDpi.
    // False, with `runs` left empty, when some text of the page is one this layout cannot be sure to draw as Qt
    // would (a text of several characters, a character the face lacks, a face it does not know); `whyNot`
    // then says which, for a person reading a log.
    bool layOut(const std::vector<TextPlacement>& placements, double offsetXMm, double offsetYMm,
                std::vector<GlyphRun>& runs, std::string* whyNot = nullptr);

private:
    struct State;
    std::unique_ptr<State> m;
};

// The families installed for `face`, best first, as the drawing with Qt takes them: the face itself, its
// stand-ins, then the Japanese faces of its kind. Empty when none is installed.
std::vector<std::u32string> InstalledFamiliesOf(std::u32string_view face);

} // namespace varnel
