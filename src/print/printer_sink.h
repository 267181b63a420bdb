// Card pages to the system's default printer, without a dialog: the printer's own paper and orientation,
// positions in millimetres from the top-left corner of its printable area. One object is one print job.
#pragma once

#include "print/page_sink.h"
#include "print/placement_painter.h"

#include <memory>

class QPainter;
class QPrinter;

namespace varnel {

class PrinterSink : public PageSink {
public:
    PrinterSink();
    ~PrinterSink() override; // a job that was not ended is aborted

    // True when the system names a default printer.
    static bool DefaultPrinterAvailable();

    bool drawPage(const std::vector<TextPlacement>& placements) override;
    bool endDocument() override;
    std::u32string errorText() const override { return m_error; }

private:
    bool begin();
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
