// Card pages into one PDF file: a page of 100 x 148 mm (the Japanese postcard) per drawn page, no margins,
// fonts embedded. The document is made in memory and appears as a file only when it ended well and every
// byte of it reached the disk.
#pragma once

#include "draw/placement_painter.h"
#include "print/page_sink.h"

#include <QString>

#include <functional>
#include <memory>
#include <string>

class QPainter;
class QPdfWriter;
class QBuffer;

namespace varnel {

class PdfSink : public PageSink {
public:
    // The layout's card frame starts this far below the page's top edge, so that the default postcode
    // position lands at the top of the postcode boxes of a real card.
    static constexpr double kCardTopMm = ::varnel::kCardTopMm;

    // Puts the finished document's bytes where they belong; the failure text, or empty when they are there.
    using Store = std::function<std::u32string(const std::string& bytes)>;

    // The document replaces the file at `path` (through WriteFileAtomically).
    explicit PdfSink(const QString& path, bool guides = false);
    // The document goes wherever `store` puts it; `title` names it inside the PDF.
    PdfSink(Store store, const QString& title, bool guides = false);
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
    bool m_toPath = false; // else a store of the caller's
    QString m_title;
    Store m_store;
    bool m_guides = false;
    std::unique_ptr<QByteArray> m_bytes;
    std::unique_ptr<QBuffer> m_file;
    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<QPainter> m_painter;
    PlacementPainter m_placer;
    int m_pages = 0;
    bool m_failed = false;
    bool m_ended = false;
    std::u32string m_error;
};

} // namespace varnel
