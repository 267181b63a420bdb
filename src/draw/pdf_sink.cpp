/*
 * Builds a PDF of card pages in memory and hands the finished bytes to a store in a single call.
 * begin() sets up a chain: the painter draws on the writer, the writer writes to the buffer, and
 * the buffer fills the byte array. endDocument() takes that chain down from the painter inwards
 * and calls the store last, so a failure before then leaves the target as it was. The constructor
 * chooses the store, and with it whether begin() checks a path first.
 */
#include "draw/pdf_sink.h"

#include "data/file_io.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace varnel {

namespace {

std::u32string WithPath(std::u32string_view message, const QString& path) {
    return std::u32string(message) + U": " + QFileInfo(path).absoluteFilePath().toStdU32String();
}

constexpr std::u32string_view kCannotCreate = U"PDFファイルを作成できませんでした";
constexpr std::u32string_view kCannotWrite = U"PDFファイルに書き込めませんでした";

// The file's parent folder must be there: a job into a folder that is missing fails at its first page, not
// after all of it has been drawn.
bool CanCreate(const QString& path) {
    if (path.isEmpty())
        return false;
    const std::string name = QFile::encodeName(path).toStdString();
    if (SaveTargetKind(name) == SaveTarget::NotRegular)
        return false;
    // The path is made absolute first, so a bare "card.pdf" is checked against the current folder.
    return QFileInfo(QFileInfo(path).absolutePath()).isDir();
}

} // namespace

bool CanCreatePdfFile(const QString& path) {
    return CanCreate(path);
}

std::u32string CannotCreatePdfText(const QString& path) {
    return WithPath(kCannotCreate, path);
}

PdfSink::Store PdfFileStore(const QString& path) {
    // The path is captured by value because the store runs long after this call has returned.
    return [path](const std::string& bytes) -> std::u32string {
        switch (WriteFileAtomically(QFile::encodeName(path).toStdString(), bytes)) {
        case WriteFileStatus::Ok:
            return {};
        case WriteFileStatus::OpenFailed:
            return WithPath(kCannotCreate, path);
        case WriteFileStatus::WriteFailed:
            break;
        }
        return WithPath(kCannotWrite, path);
    };
}

QPageLayout PostcardPageLayout() {
    // ExactMatch keeps a nearly equal standard size from replacing these measures.
    const QPageSize postcard(QSizeF(kCardWidthMm, kCardHeightMm), QPageSize::Millimeter, QStringLiteral("Postcard"),
                             QPageSize::ExactMatch);
    return QPageLayout(postcard, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

PdfSink::PdfSink(const QString& path, bool guides)
    : PaintedPageSink(guides), m_path(path), m_toPath(true), m_title(QFileInfo(path).completeBaseName()) {
    m_store = PdfFileStore(path);
}

// m_toPath stays false here, so begin() skips the path check.
PdfSink::PdfSink(Store store, const QString& title, bool guides)
    : PaintedPageSink(guides), m_title(title), m_store(std::move(store)) {}

PdfSink::~PdfSink() {
    if (!m_ended)
        abandon();
}

void PdfSink::abandon() {
    // The painter may be missing or inactive if begin() failed partway. Each object goes before
    // the one it uses: painter, writer, buffer, bytes.
    if (m_painter && m_painter->isActive())
        m_painter->end();
    m_painter.reset();
    m_writer.reset();
    m_file.reset();
    m_bytes.reset();
}

bool PdfSink::begin() {
    // A folder, a pipe or a device of that name is never replaced by the card.
    if (!m_store || (m_toPath && !CanCreate(m_path)))
        return fail(WithPath(kCannotCreate, m_path));
    KeepHeapForDocuments();
    m_bytes = std::make_unique<QByteArray>();
    m_file = std::make_unique<QBuffer>(m_bytes.get());
    if (!m_file->open(QIODevice::WriteOnly))
        return fail(WithPath(kCannotCreate, m_path));
    m_writer = std::make_unique<QPdfWriter>(m_file.get());
    m_writer->setPageLayout(PostcardPageLayout());
    m_writer->setCreator(QStringLiteral("varnel32"));
    m_writer->setTitle(m_title);
    m_painter = std::make_unique<QPainter>();
    // Beginning on the writer already opens the first page; newPage() is for those after it.
    if (!m_painter->begin(m_writer.get()))
        return fail(WithPath(kCannotWrite, m_path));
    return true;
}

bool PdfSink::newPage() {
    if (!m_writer->newPage())
        return fail(WithPath(kCannotWrite, m_path));
    return true;
}

bool PdfSink::drawnAfterEnd() {
    return fail(U"PDFファイルはすでに閉じられています。");
}

bool PdfSink::endDocument() {
    if (m_failed)
        return false;
    // A repeated call after success does not store the document twice.
    if (m_ended)
        return true;
    if (m_pages == 0)
        return fail(U"PDFファイルに出力するページがありません。");
    const bool painted = m_painter->end();
    m_painter.reset();
    m_writer.reset();
    if (!painted)
        return fail(WithPath(kCannotWrite, m_path));
    m_file->close();
    // The bytes are copied out so that the buffer and its array can be freed before the store
    // runs.
    const std::string bytes = m_bytes->toStdString();
    m_file.reset();
    m_bytes.reset();
    const std::u32string stored = m_store(bytes);
    // Any text means failure; m_ended then stays false, and a later abandon() finds only null
    // pointers.
    if (!stored.empty())
        return fail(stored);
    m_ended = true;
    m_error.clear();
    return true;
}

} // namespace varnel
