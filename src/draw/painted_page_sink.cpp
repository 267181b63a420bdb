/*
 * Runs the page sequence over hooks that a derived sink supplies: begin() or newPage(), then
 * guides, placements and pageDrawn(). Whether m_painter exists decides if a page is the first. A
 * hook that fails goes through fail(), which keeps the text and calls abandon().
 */
#include "draw/painted_page_sink.h"

#include <QPainter>

namespace varnel {

PaintedPageSink::PaintedPageSink(bool guides) : m_guides(guides) {}

PaintedPageSink::~PaintedPageSink() = default;

bool PaintedPageSink::fail(const std::u32string& message) {
    m_failed = true;
    m_error = message;
    abandon();
    return false;
}

bool PaintedPageSink::drawPage(const std::vector<TextPlacement>& placements) {
    return draw(placements, m_guides);
}

bool PaintedPageSink::drawTestPage(const std::vector<TextPlacement>& placements) {
    return draw(placements, true);
}

bool PaintedPageSink::draw(const std::vector<TextPlacement>& placements, bool guides) {
    if (m_failed)
        return false;
    if (m_ended)
        return drawnAfterEnd();
    if (!m_painter) {
        if (!begin())
            return false;
    } else if (!newPage()) {
        return false;
    }
    const QPointF origin = layoutOrigin();
    // The guides are the card's own: its outline starts kCardTopMm above the layout's origin.
    if (guides)
        DrawCardGuides(*m_painter, origin - QPointF(0, kCardTopMm));
    m_placer.draw(*m_painter, placements, origin);
    // Counted before pageDrawn(), so a page whose device then reports an error is in pageCount()
    // too.
    ++m_pages;
    return pageDrawn();
}

} // namespace varnel
