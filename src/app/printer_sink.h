// Card pages to the system's default printer, without a dialog. On the printer's own paper the positions are
// millimetres from the top-left corner of its printable area; on postcard paper the job asks for the
// Japanese postcard (100 x 148 mm, portrait) and the layout is placed as in a PDF, from the paper's own
// corner, 12 mm below its top edge. One object is one print job.
#pragma once

#include "draw/placement_painter.h"
#include "print/page_sink.h"

#include <memory>

class QPainter;
class QPrinter;

namespace varnel {

class PrinterSink : public PageSink {
public:
    enum class Paper { PrinterDefault, Postcard };
    explicit PrinterSink(Paper paper = Paper::PrinterDefault);
    ~PrinterSink() override; // a job that was not ended is aborted

    // True when the system names a default printer.
    static bool DefaultPrinterAvailable();

    bool drawPage(const std::vector<TextPlacement>& placements) override;
    bool drawTestPage(const std::vector<TextPlacement>& placements) override;
    bool endDocument() override;
    std::u32string errorText() const override { return m_error; }

private:
    bool begin();
    bool draw(const std::vector<TextPlacement>& placements, bool guides);

    Paper m_paper;
    bool fail(const std::u32string& message);

    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QPainter> m_painter;
    PlacementPainter m_placer;
    int m_pages = 0;
    bool m_failed = false;
    bool m_ended = false;
    std::u32string m_error;
};

} // namespace varnel
