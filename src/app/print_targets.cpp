#include "app/print_targets.h"

#include "app/host.h"
#include "app/pdf_card_names.h"
#include "data/file_io.h"
#include "print/pdf_sink.h"
#include "print/printer_sink.h"
#include "settings/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace varnel {

std::u32string PdfFolderMessage(const QString& folder) {
    return U"プリンタの代わりに、印刷はPDFファイル (card-0001.pdf, card-0002.pdf, ...) としてこのフォルダに"
           U"書き出します。\n" +
           QDir::toNativeSeparators(QFileInfo(folder).absoluteFilePath()).toStdU32String();
}

QString DefaultPdfFolder(const QString& settingsPath) {
    return QFileInfo(settingsPath).absoluteDir().filePath(QStringLiteral("print"));
}

PdfFolderTarget::PdfFolderTarget(Host& host, const QString& folder) : m_host(host), m_folder(folder) {}

namespace {

// A card job into its reserved file: the file is filled only when the job ends well, and a job that fails
// takes its empty file away again, so the number is free for the next one.
class ReservedCardSink : public PageSink {
public:
    explicit ReservedCardSink(const QString& path) : m_path(path), m_pdf(path) {}
    ~ReservedCardSink() override {
        if (!m_committed)
            QFile::remove(m_path);
    }

    bool drawPage(const std::vector<TextPlacement>& placements) override { return m_pdf.drawPage(placements); }
    bool drawTestPage(const std::vector<TextPlacement>& placements) override { return m_pdf.drawTestPage(placements); }
    bool endDocument() override {
        m_committed = m_pdf.endDocument();
        return m_committed;
    }
    std::u32string errorText() const override { return m_pdf.errorText(); }

private:
    QString m_path;
    PdfSink m_pdf;
    bool m_committed = false;
};

// A name taken while we looked: another program printing into the folder. Give up after this many.
constexpr int kReserveAttempts = 100;

} // namespace

std::optional<QString> PdfFolderTarget::reserveFilePath() {
    QDir dir(m_folder);
    const std::u32string folder = QFileInfo(m_folder).absoluteFilePath().toStdU32String();
    if (!dir.mkpath(QStringLiteral("."))) {
        m_error = U"PDFの出力先フォルダを作成できませんでした: " + folder;
        return std::nullopt;
    }
    // Every entry counts, a dangling link included: writing through one would put the card elsewhere.
    std::vector<std::string> names;
    for (const QString& name : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        names.push_back(QFile::encodeName(name).toStdString());
    for (int attempt = 0; attempt < kReserveAttempts; ++attempt) {
        const std::optional<int> number = NextCardNumber(names);
        if (!number) {
            m_error = U"PDFファイルの番号が上限に達しました。フォルダを整理してください: " + folder;
            return std::nullopt;
        }
        const std::string name = CardFileName(*number);
        const QString path = dir.filePath(QString::fromStdString(name));
        switch (CreateNewFile(QFile::encodeName(path).toStdString())) {
        case CreateFileStatus::Ok:
            return path;
        case CreateFileStatus::Exists:
            names.push_back(name);
            continue;
        case CreateFileStatus::Failed:
            break;
        }
        break;
    }
    m_error = U"PDFファイルを作成できませんでした: " + folder;
    return std::nullopt;
}

std::unique_ptr<PageSink> PdfFolderTarget::openDocument() {
    m_error.clear();
    const std::optional<QString> path = reserveFilePath();
    if (!path)
        return nullptr;
    if (!m_announced) {
        m_announced = true;
        m_host.showMessage(PdfFolderMessage(m_folder));
    }
    return std::make_unique<ReservedCardSink>(*path);
}

DesktopPrintTarget::DesktopPrintTarget(Host& host, const QString& pdfFolder, bool pdfOnly, const Settings* settings)
    : m_pdf(host, pdfFolder), m_pdfOnly(pdfOnly), m_settings(settings) {}

std::unique_ptr<PageSink> DesktopPrintTarget::openDocument() {
    if (!m_pdfOnly && PrinterSink::DefaultPrinterAvailable()) {
        m_lastError.clear();
        return std::make_unique<PrinterSink>(PrinterPaper(m_settings));
    }
    std::unique_ptr<PageSink> sink = m_pdf.openDocument();
    m_lastError = m_pdf.errorText();
    return sink;
}

PrinterSink::Paper PrinterPaper(const Settings* settings) {
    return settings && settings->Youshi == U"H" ? PrinterSink::Paper::Postcard : PrinterSink::Paper::PrinterDefault;
}

} // namespace varnel
