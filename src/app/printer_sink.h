// Card pages to the system's default printer, without a dialog. On the printer's own paper (the size the
// queue is set to) the positions are millimetres from the top-left corner of its printable area; on postcard
// paper the job asks for the driver's own 100 x 148 mm size, found by its dimensions, and the layout is placed
// as in a PDF, from the paper's own corner, 12 mm below its top edge. One object is one print job.
#pragma once

#include "draw/painted_page_sink.h"

#include <memory>

class QPainter;
class QPrinter;
class QString;

namespace varnel {

struct Settings;

class PrinterSink : public PaintedPageSink {
public:
    enum class Paper { PrinterDefault, Postcard };
    explicit PrinterSink(Paper paper = Paper::PrinterDefault);
    ~PrinterSink() override; // a job that was not ended is aborted

    // True when the system names a default printer.
    static bool DefaultPrinterAvailable();

    bool endDocument() override;
    // Once the job has started on postcard paper: why the printer may not have been asked for the card's
    // real size (its driver lists no 100 x 148 mm paper); empty when it was.
    std::u32string noticeText() const override { return m_paperNotice; }

private:
    bool begin() override;
    bool newPage() override;
    QPointF layoutOrigin() const override;
    bool pageDrawn() override;
    void abandon() override;

    Paper m_paper;
    std::unique_ptr<QPrinter> m_printer;
    std::u32string m_paperNotice;
};

// Youshi "H" asks for postcard paper; anything else (and no settings) the printer's own paper.
PrinterSink::Paper PrinterPaper(const Settings* settings);

// The notice of a printer whose driver lists no 100 x 148 mm paper.
std::u32string NoHagakiPaperNotice(const QString& printerName);

} // namespace varnel
