/*
 * Paints card pages with a QPainter on a QPdfWriter that writes into a QSaveFile. The first page
 * drawn opens all three, later pages are added to the same document, and endDocument closes the
 * painter and the writer before it commits the file. Errors met on the way go through fail, which
 * drops the uncommitted file and leaves the sink refusing further pages.
 */
#include "print/pdf_sink.h"

#include "data/file_io.h"

#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace varnel {

namespace {

QPageLayout PostcardLayout() {
    const QPageSize postcard(QSizeF(100, 148), QPageSize::Millimeter, QStringLiteral("Postcard"),
                             QPageSize::ExactMatch);
    return QPageLayout(postcard, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

std::u32string WithPath(std::u32string_view message, const QString& path) {
    return std::u32string(message) + U": " + QFileInfo(path).absoluteFilePath().toStdU32String();
}

constexpr std::u32string_view kCannotCreate = U"PDFファイルを作成できませんでした";
constexpr std::u32string_view kCannotWrite = U"PDFファイルに書き込めませんでした";

} // namespace

PdfSink::PdfSink(const QString& path, bool guides) : m_path(path), m_guides(guides) {}

PdfSink::~PdfSink() {
    if (!m_ended)
        discard();
}

bool PdfSink::fail(const std::u32string& message) {
    m_failed = true;
    m_error = message;
    discard();
    return false;
}

// The order matters: the painter paints on the writer and the writer writes to the file, so each
// goes before what it depends on. The pointers are tested because begin can fail with only some of
// them made.
void PdfSink::discard() {
    if (m_painter && m_painter->isActive())
        m_painter->end();
    m_painter.reset();
    m_writer.reset();
    if (m_file)
        m_file->cancelWriting();
    m_file.reset();
}

bool PdfSink::begin() {
    // A folder, a pipe or a device of that name is never replaced by the card.
    if (SaveTargetKind(QFile::encodeName(m_path).toStdString()) == SaveTarget::NotRegular)
        return fail(WithPath(kCannotCreate, m_path));
    KeepHeapForDocuments();
    m_file = std::make_unique<QSaveFile>(m_path);
    // Rename over the target only at the end; a failed job leaves nothing behind.
    m_file->setDirectWriteFallback(false);
    if (m_path.isEmpty() || !m_file->open(QIODevice::WriteOnly))
        return fail(WithPath(kCannotCreate, m_path));
    m_writer = std::make_unique<QPdfWriter>(m_file.get());
    m_writer->setPageLayout(PostcardLayout());
    m_writer->setCreator(QStringLiteral("varnel32"));
    m_writer->setTitle(QFileInfo(m_path).completeBaseName());
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(m_writer.get()))
        return fail(WithPath(kCannotWrite, m_path));
    return true;
}

bool PdfSink::drawPage(const std::vector<TextPlacement>& placements) {
    return draw(placements, m_guides);
}

bool PdfSink::drawTestPage(const std::vector<TextPlacement>& placements) {
    return draw(placements, true);
}

bool PdfSink::draw(const std::vector<TextPlacement>& placements, bool guides) {
    if (m_failed)
        return false;
    if (m_ended)
        return fail(U"PDFファイルはすでに閉じられています。");
    // The painter exists once the document is open. A QPdfWriter starts on its first page, so
    // newPage is asked for from the second drawn page on.
    if (!m_painter) {
        if (!begin())
            return false;
    } else if (!m_writer->newPage()) {
        return fail(WithPath(kCannotWrite, m_path));
    }
    if (guides)
        DrawCardGuides(*m_painter);
    m_placer.draw(*m_painter, placements, QPointF(0, kCardTopMm));
    ++m_pages;
    if (m_file->error() != QFileDevice::NoError)
        return fail(WithPath(kCannotWrite, m_path));
    return true;
}

bool PdfSink::endDocument() {
    if (m_failed)
        return false;
    // Ending a finished document again still reports success, while drawing on one is an error.
    if (m_ended)
        return true;
    // Without a drawn page there is no painter, so this test also keeps the lines below from using
    // a null one.
    if (m_pages == 0)
        return fail(U"PDFファイルに出力するページがありません。");
    // Ending the painter writes out the rest of the PDF, so the file's error state is checked
    // again before the commit.
    const bool painted = m_painter->end();
    m_painter.reset();
    m_writer.reset();
    if (!painted || m_file->error() != QFileDevice::NoError)
        return fail(WithPath(kCannotWrite, m_path));
    if (!m_file->commit()) {
        m_file.reset();
        return fail(WithPath(kCannotWrite, m_path));
    }
    m_file.reset();
    m_ended = true;
    m_error.clear();
    return true;
}

} // namespace varnel
