// What the printer's and the PDF's page sinks share: the first page opens the document, each page after it
// starts a new one, a test page carries the card's guides, the placements are drawn from the layout's origin,
// and once something failed every further call fails with the first failure's text.
#pragma once

#include "draw/placement_painter.h"
#include "print/page_sink.h"

#include <QPointF>

#include <memory>
#include <string>

class QPainter;

namespace varnel {

class PaintedPageSink : public PageSink {
public:
    ~PaintedPageSink() override;

    bool drawPage(const std::vector<TextPlacement>& placements) override;
    bool drawTestPage(const std::vector<TextPlacement>& placements) override;
    std::u32string errorText() const override { return m_error; }

    int pageCount() const { return m_pages; }

protected:
    // `guides`: every page, not only a test page, carries the guides.
    explicit PaintedPageSink(bool guides = false);

    // Opens the document and begins m_painter on it; false (after fail()) when it cannot.
    virtual bool begin() = 0;
    // Ends the page drawn last and starts the next; false (after fail()) when it cannot.
    virtual bool newPage() = 0;
    // Where the layout's origin lies on the page, in millimetres from the page's origin.
    virtual QPointF layoutOrigin() const = 0;
    // Called after each page is drawn; false (after fail()) when the device reports an error.
    virtual bool pageDrawn() { return true; }
    // A page drawn after the document ended: false, through fail() where that should say why.
    virtual bool drawnAfterEnd() { return false; }
    // Throws away what a failed or unfinished document holds; the painter, when active, is still there.
    virtual void abandon() = 0;

    bool fail(const std::u32string& message);

    std::unique_ptr<QPainter> m_painter;
    int m_pages = 0;
    bool m_failed = false;
    bool m_ended = false;
    std::u32string m_error;

private:
    bool draw(const std::vector<TextPlacement>& placements, bool guides);

    bool m_guides = false;
    PlacementPainter m_placer;
};

} // namespace varnel
