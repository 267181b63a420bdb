#include "app/print_targets.h"

#include "app/host.h"
#include "app/pdf_card_names.h"
#include "print/pdf_sink.h"
#include "print/printer_sink.h"

#include <QDir>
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

std::optional<QString> PdfFolderTarget::nextFilePath() {
    QDir dir(m_folder);
    if (!dir.mkpath(QStringLiteral("."))) {
        m_error =
            U"PDFの出力先フォルダを作成できませんでした: " + QFileInfo(m_folder).absoluteFilePath().toStdU32String();
        return std::nullopt;
    }
    std::vector<std::string> names;
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden))
        names.push_back(name.toStdString());
    const std::optional<int> number = NextCardNumber(names);
    if (!number) {
        m_error = U"PDFファイルの番号が上限に達しました。フォルダを整理してください: " +
                  QFileInfo(m_folder).absoluteFilePath().toStdU32String();
        return std::nullopt;
    }
    return dir.filePath(QString::fromStdString(CardFileName(*number)));
}

std::unique_ptr<PageSink> PdfFolderTarget::openDocument() {
    m_error.clear();
    const std::optional<QString> path = nextFilePath();
    if (!path)
        return nullptr;
    if (!m_announced) {
        m_announced = true;
        m_host.showMessage(PdfFolderMessage(m_folder));
    }
    return std::make_unique<PdfSink>(*path);
}

DesktopPrintTarget::DesktopPrintTarget(Host& host, const QString& pdfFolder, bool pdfOnly)
    : m_pdf(host, pdfFolder), m_pdfOnly(pdfOnly) {}

std::unique_ptr<PageSink> DesktopPrintTarget::openDocument() {
    if (!m_pdfOnly && PrinterSink::DefaultPrinterAvailable()) {
        m_lastError.clear();
        return std::make_unique<PrinterSink>();
    }
    std::unique_ptr<PageSink> sink = m_pdf.openDocument();
    m_lastError = m_pdf.errorText();
    return sink;
}

} // namespace varnel
