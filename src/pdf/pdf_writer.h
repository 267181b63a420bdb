// Card pages as glyphs into one PDF document, without Qt: the page content, the embedded fonts (each face
// once, only the glyphs used), the text a reader copies out, and the document's title. The output renders to
// the same pixels as the Qt-drawn document of the same glyphs, so either may write a job.
#pragma once

#include "pdf/glyph_page.h"

#include <memory>
#include <string>

namespace varnel {

// A page's size in whole points (1/72 inch), as the PDF keeps it.
struct PdfPageSize {
    int width = 0;
    int height = 0;
};

// The Japanese postcard, 100 x 148 mm: the whole points the Qt-drawn document gives that size.
inline constexpr PdfPageSize kPostcardPagePoints{284, 419};

// Numbers as the page content writes them: at most nine digits, the fraction cut (not rounded), a space
// after. The glyph places depend on it: the same number must come out as the Qt-drawn document's.
std::string PdfNumber(double v);

class PdfWriter {
public:
    // `title` names the document inside the PDF; the creator is "varnel32".
    explicit PdfWriter(std::u32string title, PdfPageSize page = kPostcardPagePoints);
    ~PdfWriter();
    PdfWriter(const PdfWriter&) = delete;
    PdfWriter& operator=(const PdfWriter&) = delete;

    // Adds one page; false, with errorText() saying why, when a font file the page uses cannot be read.
    // After a failure every further call fails too.
    bool addPage(const GlyphPage& page);
    int pageCount() const;

    // The whole document into `bytes`; false (and `bytes` untouched) when a page failed or a face's glyphs
    // cannot be embedded.
    bool finish(std::string& bytes);

    std::u32string errorText() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace varnel
