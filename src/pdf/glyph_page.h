// A card page as glyphs: which glyph of which font file stands where, in the units and with the rounding the
// PDF keeps. The drawing with Qt and the writer of our own both end here, so what one draws the other can
// be compared with, glyph by glyph.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace varnel {

// One face of a font file (the index counts the faces of a collection).
struct FaceFile {
    std::string path;
    int index = 0;

    bool operator==(const FaceFile&) const = default;
    auto operator<=>(const FaceFile&) const = default;
};

// Device units of the page: 1200 to the inch, from the page's top left corner, y downwards.
inline constexpr double kPageDeviceDpi = 1200;

// A glyph where it stands: its baseline origin in device units, cut to 64ths of a unit as the PDF keeps it.
struct PageGlyph {
    uint32_t glyph = 0;     // the glyph's index in its face
    char32_t character = 0; // the character it stands for, the text a reader copies out of the PDF
    double x = 0;
    double y = 0;

    bool operator==(const PageGlyph&) const = default;
};

// Glyphs of one face at one size, drawn together: one text object of the PDF.
struct GlyphRun {
    FaceFile face;
    double pixelSize = 0;        // the font's size in device units, as the font is drawn
    bool syntheticBold = false;  // a face with no bold of its own, bolded by drawing every glyph twice
    bool syntheticItalic = false; // a face with no italic of its own, slanted
    double lineThickness = 0;    // the face's underline thickness at that size: how far the second drawing lies
    std::vector<PageGlyph> glyphs;

    bool operator==(const GlyphRun&) const = default;
};

// One page: the card's guides (a test page) and the text.
struct GlyphPage {
    bool guides = false;
    std::vector<GlyphRun> runs;

    bool operator==(const GlyphPage&) const = default;
};

// A position in 64ths of a device unit, cut towards zero, as the PDF keeps glyph positions.
double CutToSixtyFourths(double v);

// Whether a glyph at `b` (one coordinate, across or down, in device units before the cut) may follow one at
// `a` in the same run: the PDF writes each further glyph of a run by its distance from the one before, and
// that number must come out exactly as the glyph's own place would (the same oddness of 64ths and the same
// count of whole digits). A glyph on the very place of the one before starts a run of its own.
bool SamePrintedRounding(double a, double b);

} // namespace varnel
