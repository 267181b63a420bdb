// `varnel32 preview`: the filled cells of the on-screen card for one record, and on request the picture
// itself as a PNG, drawn by the same painter as the main window.
#include "cli/cli.h"

#include "cli/cli_gui.h"

#include "data/file_io.h"
#include "draw/postcard_painter.h"
#include "preview/preview_layout.h"
#include "text/codec.h"
#include "text/number_text.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QString>

#include <iostream>
#include <memory>

namespace varnel {

namespace {

std::string Number(double value) {
    return ShortFloatText(static_cast<float>(value));
}

void PrintCells(const PreviewLayout& layout, std::ostream& out) {
    for (const PreviewLayout::NamedCell& named : layout.cells()) {
        const PreviewCell& c = *named.cell;
        if (c.caption.empty())
            continue;
        out << named.name << '\t' << Number(c.left) << '\t' << Number(c.top) << '\t' << Number(c.width) << '\t'
            << Number(c.height) << '\t' << CliTextField(c.face) << '\t' << Number(c.size) << '\t' << (c.bold ? 1 : 0)
            << '\t' << CliTextField(c.caption) << '\n';
    }
    out.flush();
}

// Encoded in memory and saved atomically, so a failure (a full disk too) never leaves half a PNG.
bool WritePng(const QImage& image, const std::string& path) {
    if (image.isNull() || SaveTargetKind(path) == SaveTarget::NotRegular)
        return false;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return false;
    buffer.close();
    return WriteFileAtomically(path, bytes.toStdString()) == WriteFileStatus::Ok;
}

} // namespace

int RunPreviewCommand(const CliOptions& options, CliContext& context) {
    if (!CheckRecordNumber(context, options.record, options.recordText))
        return kExitFailure;

    PreviewLayout layout;
    layout.InitDisplay();
    layout.setPostcodes(FitPostcodes(context));
    layout.DisplayCard(int(options.record - 1), context.book, context.settings);

    if (!options.pngOut.empty()) {
        std::unique_ptr<QGuiApplication> app = MakeCommandLineGuiApplication();
        if (!WritePng(RenderPostcard(layout), options.pngOut)) {
            CliError(U"PNG ファイルを書き込めません: " + FromUtf8(options.pngOut));
            return kExitFailure;
        }
    }
    PrintCells(layout, std::cout);
    return kExitOk;
}

} // namespace varnel
