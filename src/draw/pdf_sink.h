// Card pages into one PDF file: a page of 100 x 148 mm (the Japanese postcard) per drawn page, no margins,
// fonts embedded. The document is made in memory and appears as a file only when it ended well and every
// byte of it reached the disk.
#pragma once

#include "draw/painted_page_sink.h"

#include <QPageLayout>
#include <QString>

#include <functional>
#include <memory>
#include <string>

class QPainter;
class QPdfWriter;
class QBuffer;

namespace varnel {

// The page of a card's PDF: 100 x 148 mm, portrait, no margins.
QPageLayout PostcardPageLayout();

class PdfSink : public PaintedPageSink {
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

    bool endDocument() override;

private:
    bool begin() override;
    bool newPage() override;
    QPointF layoutOrigin() const override { return QPointF(0, kCardTopMm); }
    bool drawnAfterEnd() override;
    void abandon() override;

    QString m_path;
    bool m_toPath = false; // else a store of the caller's
    QString m_title;
    Store m_store;
    std::unique_ptr<QByteArray> m_bytes;
    std::unique_ptr<QBuffer> m_file;
    std::unique_ptr<QPdfWriter> m_writer;
};

// What a PDF file of the cards shares with every other way of writing one: whether a document may be made at
// `path` (its folder is there, and the name is not a folder, a pipe or a device), the message when it may
// not, and the store that puts the finished bytes there (through WriteFileAtomically).
bool CanCreatePdfFile(const QString& path);
std::u32string CannotCreatePdfText(const QString& path);
PdfSink::Store PdfFileStore(const QString& path);

} // namespace varnel
