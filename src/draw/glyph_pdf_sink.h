// Card pages into one PDF file without Qt's Gui: each page laid out as glyphs and written by the PDF writer
// of our own. A page the glyph layout declines (or a font the writer cannot embed) hands the whole document to
// the Qt-drawn PdfSink, which draws every page again from the start, so that such a file is exactly what
// PdfSink alone writes. Either way the file appears only when the document is complete and on disk.
#pragma once

#include "print/page_sink.h"

#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace varnel {

class GlyphLayout;
class PdfSink;
class PdfWriter;

class GlyphPdfSink : public PageSink {
public:
    // `guides`: every page carries the card's guides. `beforeQt` runs once, before anything is drawn with Qt:
    // the command line makes its Gui application there, and only then.
    explicit GlyphPdfSink(const QString& path, bool guides = false, std::function<void()> beforeQt = {});
    ~GlyphPdfSink() override; // an unfinished document is thrown away

    bool drawPage(const std::vector<TextPlacement>& placements) override;
    bool drawTestPage(const std::vector<TextPlacement>& placements) override;
    bool endDocument() override;
    std::u32string errorText() const override;

    // Whether the document went to Qt's drawing: some page was declined by the glyph layout.
    bool drawnWithQt() const { return m_qt != nullptr; }

private:
    struct Page {
        std::vector<TextPlacement> placements;
        bool test = false;
    };

    bool draw(const std::vector<TextPlacement>& placements, bool test);
    // Gives the document to PdfSink with every page so far; false when PdfSink failed with them.
    bool toQt();
    bool fail(std::u32string message);

    QString m_path;
    bool m_guides = false;
    std::function<void()> m_beforeQt;
    std::unique_ptr<GlyphLayout> m_layout;
    std::unique_ptr<PdfWriter> m_writer;
    std::unique_ptr<PdfSink> m_qt;
    std::vector<Page> m_pages; // kept for Qt's drawing, should it be needed
    bool m_failed = false;
    bool m_ended = false;
    std::u32string m_error;
};

} // namespace varnel
