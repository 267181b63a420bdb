/*
 * Turns card pages into glyph runs for a PdfWriter and stores the finished bytes only in
 * endDocument(). The first page creates the layout and the writer. When a page or the finish is
 * declined, toQt() replays the kept placements into a PdfSink, and once m_qt is set every call
 * goes to it before any other state is looked at. After fail() both drawing and ending return
 * false.
 */
#include "draw/glyph_pdf_sink.h"

#include "card/card_geometry.h"
#include "draw/pdf_sink.h"
#include "pdf/glyph_layout.h"
#include "pdf/pdf_writer.h"

#include <QFileInfo>

namespace varnel {

GlyphPdfSink::GlyphPdfSink(const QString& path, bool guides, std::function<void()> beforeQt)
    : m_path(path), m_guides(guides), m_beforeQt(std::move(beforeQt)) {}

// Defaulted here, where the classes the header only forward-declares are complete, as unique_ptr
// needs to delete them.
GlyphPdfSink::~GlyphPdfSink() = default;

bool GlyphPdfSink::fail(std::u32string message) {
    m_failed = true;
    m_error = std::move(message);
    m_writer.reset();
    m_pages.clear();
    return false;
}

bool GlyphPdfSink::drawPage(const std::vector<TextPlacement>& placements) {
    return draw(placements, false);
}

bool GlyphPdfSink::drawTestPage(const std::vector<TextPlacement>& placements) {
    return draw(placements, true);
}

bool GlyphPdfSink::draw(const std::vector<TextPlacement>& placements, bool test) {
    if (m_qt)
        return test ? m_qt->drawTestPage(placements) : m_qt->drawPage(placements);
    if (m_failed)
        return false;
    if (m_ended)
        return fail(U"PDFファイルはすでに閉じられています。");
    if (!m_writer) {
        // A folder, a pipe or a device of that name is never replaced by the card; a missing folder fails at
        // the first page, not after all of them.
        if (!CanCreatePdfFile(m_path))
            return fail(CannotCreatePdfText(m_path));
        m_layout = std::make_unique<GlyphLayout>();
        m_writer = std::make_unique<PdfWriter>(QFileInfo(m_path).completeBaseName().toStdU32String());
    }
    // Kept before the layout is tried, so that toQt() replays a declined page too and its result
    // answers for this call.
    m_pages.push_back({placements, test});
    GlyphPage page;
    page.guides = m_guides || test;
    // The layout's origin lies kCardTopMm below the page's top edge, as on the Qt-drawn page.
    if (!m_layout->layOut(placements, 0, kCardTopMm, page.runs) || !m_writer->addPage(page))
        return toQt();
    return true;
}

bool GlyphPdfSink::toQt() {
    if (m_beforeQt) {
        m_beforeQt();
        m_beforeQt = nullptr;
    }
    m_writer.reset();
    m_layout.reset();
    // Set before the replay, so that errorText() gives PdfSink's message when a replayed page
    // fails.
    m_qt = std::make_unique<PdfSink>(m_path, m_guides);
    std::vector<Page> pages = std::move(m_pages);
    m_pages.clear();
    for (const Page& p : pages)
        if (!(p.test ? m_qt->drawTestPage(p.placements) : m_qt->drawPage(p.placements)))
            return false;
    return true;
}

bool GlyphPdfSink::endDocument() {
    if (m_qt)
        return m_qt->endDocument();
    if (m_failed)
        return false;
    if (m_ended)
        return true;
    if (!m_writer)
        return fail(U"PDFファイルに出力するページがありません。");
    std::string bytes;
    // The writer can still decline after accepting every page; m_pages is cleared only below, so
    // the replay has them all.
    if (!m_writer->finish(bytes))
        return toQt() && m_qt->endDocument();
    m_writer.reset();
    m_layout.reset();
    m_pages.clear();
    const std::u32string stored = PdfFileStore(m_path)(bytes);
    if (!stored.empty())
        return fail(stored);
    // Set only once the file is stored: a second endDocument() then returns true without storing
    // again.
    m_ended = true;
    return true;
}

std::u32string GlyphPdfSink::errorText() const {
    return m_qt ? m_qt->errorText() : m_error;
}

} // namespace varnel
