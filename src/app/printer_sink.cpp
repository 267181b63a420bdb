#include "app/printer_sink.h"

#include "app/queue_papers.h"
#include "settings/settings.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <optional>

namespace varnel {

namespace {

constexpr std::u32string_view kNoPrinter = U"プリンタが設定されていません。";
constexpr std::u32string_view kCannotOpen = U"プリンタを開けませんでした。";
constexpr std::u32string_view kCannotPrint = U"印刷できませんでした。";

// The queue's own 100 x 148 mm size, as Qt lists it under the driver's key, so that the job names that
// entry and not another the driver happens to call "Postcard". Nothing when the driver has no such size.
std::optional<QPageSize> QueueHagakiPageSize(const QPrinterInfo& info) {
    const std::vector<PaperSize> sizes = QueuePaperSizes(info.printerName().toStdString());
    const std::optional<std::size_t> chosen = ChooseHagakiPaper(sizes);
    if (!chosen)
        return std::nullopt;
    const QString key = QString::fromStdString(sizes[*chosen].key);
    for (const QPageSize& size : info.supportedPageSizes())
        if (size.key() == key)
            return size;
    // Listed by CUPS but not by Qt (a queue without a PPD): Qt's own postcard, the nearest we can name.
    return QPageSize(QPageSize::Postcard);
}

} // namespace

std::u32string NoHagakiPaperNotice(const QString& printerName) {
    return U"プリンタ「" + printerName.toStdU32String() +
           U"」には 100 × 148 mm のはがきの用紙がありません。はがきの大きさで印刷しましたが、"
           U"プリンタの設定で用紙の大きさを確かめてください。";
}

PrinterSink::Paper PrinterPaper(const Settings* settings) {
    return settings && settings->Youshi == U"H" ? PrinterSink::Paper::Postcard : PrinterSink::Paper::PrinterDefault;
}

PrinterSink::PrinterSink(Paper paper) : m_paper(paper) {}

PrinterSink::~PrinterSink() {
    abandon();
    // The painter goes before the printer it painted on.
    m_painter.reset();
}

bool PrinterSink::DefaultPrinterAvailable() {
    return !QPrinterInfo::defaultPrinter().isNull();
}

void PrinterSink::abandon() {
    if (m_painter && m_painter->isActive()) {
        m_printer->abort();
        m_painter->end();
    }
}

bool PrinterSink::begin() {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return fail(std::u32string(kNoPrinter));
    KeepHeapForDocuments();
    m_printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    m_printer->setOutputFormat(QPrinter::NativeFormat);
    m_printer->setDocName(QStringLiteral("varnel32"));
    if (m_paper == Paper::Postcard) {
        // The card is the sheet: the layout is placed from the paper's own corner, as in a PDF.
        std::optional<QPageSize> hagaki = QueueHagakiPageSize(info);
        if (!hagaki) {
            hagaki = QPageSize(QPageSize::Postcard);
            m_paperNotice = NoHagakiPaperNotice(info.printerName());
        }
        m_printer->setPageSize(*hagaki);
        m_printer->setPageOrientation(QPageLayout::Portrait);
        m_printer->setFullPage(true);
        m_printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    } else {
        // The paper the queue is set to: a new QPrinter would otherwise ask for A4 whatever that is. The
        // origin is the printable area's corner, as the layout expects; the card position settings account
        // for the printer's margins.
        const QPageSize own = info.defaultPageSize();
        if (own.isValid())
            m_printer->setPageSize(own);
        m_printer->setFullPage(false);
    }
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(m_printer.get()))
        return fail(std::u32string(kCannotOpen));
    return true;
}

bool PrinterSink::newPage() {
    if (!m_printer->newPage())
        return fail(std::u32string(kCannotPrint));
    return true;
}

// On the printer's own paper the layout's origin, the postcode boxes' top line, is the printable area's corner:
// the card's outline starts 12 mm above it.
QPointF PrinterSink::layoutOrigin() const {
    return m_paper == Paper::Postcard ? QPointF(0, kCardTopMm) : QPointF(0, 0);
}

bool PrinterSink::pageDrawn() {
    if (m_printer->printerState() == QPrinter::Error)
        return fail(std::u32string(kCannotPrint));
    return true;
}

bool PrinterSink::endDocument() {
    if (m_failed)
        return false;
    if (m_ended)
        return true;
    m_ended = true;
    if (!m_painter)
        return true; // nothing was drawn, so no job was started
    const bool ended = m_painter->end();
    if (!ended || m_printer->printerState() == QPrinter::Error)
        return fail(std::u32string(kCannotPrint));
    return true;
}

} // namespace varnel
