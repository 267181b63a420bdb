// Card pages into one PDF file: a page of 100 x 148 mm (the Japanese postcard) per drawn page, no margins,
// fonts embedded. The file appears only when the document ends well; until then it is a temporary file.
#pragma once

#include "print/page_sink.h"
#include "print/placement_painter.h"

#include <QString>

#include <memory>

class QPainter;
class QPdfWriter;
class QSaveFile;

namespace varnel {

class PdfSink : public PageSink {
public:
    // The layout's card frame starts this far below the page's top edge, so that the default postcode
    // position lands at the top of the postcode boxes of a real card.
    static constexpr double kCardTopMm = ::varnel::kCardTopMm;

    explicit PdfSink(const QString& path, bool guides = false);
    ~PdfSink() override; // an unfinished document is thrown away

    bool drawPage(const std::vector<TextPlacement>& placements) override;
    bool drawTestPage(const std::vector<TextPlacement>& placements) override;
    bool endDocument() override;
    std::u32string errorText() const override { return m_error; }

    int pageCount() const { return m_pages; }

private:
    bool begin();
    bool draw(const std::vector<TextPlacement>& placements, bool guides);
    bool fail(const std::u32string& message);
    void discard();

    QString m_path;
    bool m_guides = false;
    std::unique_ptr<QSaveFile> m_file;
    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<QPainter> m_painter;
    PlacementPainter m_placer;
    int m_pages = 0;
    bool m_failed = false;
    bool m_ended = false;
    std::u32string m_error;
};

} // namespace varnel
