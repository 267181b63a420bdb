// The command-line commands that print: `layout` lists the placements of one card as Print would draw
// them, `print` sends a range of cards to the default printer or into one PDF.
#include "cli/cli.h"

#include "cli/cli_gui.h"
#include "data/send_record.h"
#include "run/print_run.h"

#include "draw/font_map.h"
#include "draw/glyph_pdf_sink.h"
#include "print/print_engine.h"
#include "settings/settings_path.h"
#include "text/codec.h"
#include "text/number_text.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <functional>
#include <iostream>
#include <memory>

namespace varnel {

namespace {

void WritePlacementLine(std::ostream& out, const TextPlacement& p) {
    out << CliTextField(p.fontName) << '\t' << ShortFloatText(p.fontSize) << '\t' << (p.bold ? '1' : '0') << '\t'
        << (p.italic ? '1' : '0') << '\t' << ShortFloatText(p.x) << '\t' << ShortFloatText(p.y) << '\t'
        << CliTextField(p.text) << '\n';
}

// The range of record numbers to print, or the exit status when there is none.
struct PrintRange {
    int from = 0;
    int to = 0;
    int status = kExitOk;
    // Records the sent/received record (or an import's notes) says not to send this season.
    std::function<bool(int record)> passOver;
    int cards() const {
        int n = 0;
        for (int r = from; r <= to; ++r)
            n += passOver && passOver(r) ? 0 : 1;
        return n;
    }
};

// With Sousin "Y" and without --all, the records marked 喪 (this season) or 止 in the record file beside the
// list, and those whose notes say so, are passed over. The file is only read here, never written.
void SetPassOver(const CliOptions& options, const CliContext& context, PrintRange& range) {
    if (options.all || context.settings.Sousin != U"Y")
        return;
    auto records = std::make_shared<SendRecords>();
    const std::string path = SendRecordPath(options.file);
    if (!path.empty()) {
        const SendReadStatus read = ReadSendRecordFile(path, *records);
        if (read == SendReadStatus::NotRegular || read == SendReadStatus::Unreadable)
            CliError(U"送受信の記録を読めないため、印のないものとして印刷します: " + FromUtf8(path));
    }
    const int season = SendSeason(Today());
    const AddressBook& book = context.book;
    range.passOver = [records, season, &book](int record) {
        const AddressRecord& r = book.entry(record - 1);
        return records->NotToSend(SendKey(r), season) || !NotesStopWord(r.Bikou).empty();
    };
}

PrintRange ResolvePrintRange(const CliOptions& options, const CliContext& context) {
    PrintRange range;
    if (options.from && options.to && *options.from > *options.to) {
        std::cerr << "varnel32: --from は --to 以下にしてください\n\n" << CliUsage();
        range.status = kExitUsage;
        return range;
    }
    const long long from = options.from.value_or(1);
    const long long to = options.to.value_or(context.book.RecordCount.value());
    if (!CheckRecordNumber(context, from, options.fromText) || !CheckRecordNumber(context, to, options.toText)) {
        range.status = kExitFailure;
        return range;
    }
    range.from = int(from); // within the list now
    range.to = int(to);
    if (range.from > range.to) {
        std::cerr << "varnel32: --from は --to 以下にしてください\n\n" << CliUsage();
        range.status = kExitUsage;
    }
    return range;
}

// One document for the whole range; the counters of a print run are not involved. `beforeQt` makes the Gui
// application, needed only when a page goes to Qt's drawing.
int PrintToPdf(const CliOptions& options, CliContext& context, const PrintRange& range,
               std::function<void()> beforeQt) {
    GlyphPdfSink sink(QFile::decodeName(options.pdfOut.c_str()), options.guides, std::move(beforeQt));
    const int cards = range.cards();
    auto drawPage = [&](int, const std::vector<TextPlacement>& page) { return sink.drawPage(page); };
    if (PrintCardRange(context.book, context.settings, range.from, range.to, drawPage, {}, FitPostcodes(context),
                       range.passOver) != cards ||
        !sink.endDocument()) {
        CliError(sink.errorText());
        return kExitFailure;
    }
    return kExitOk;
}

// The whole range as one job: a queue of a hundred cards is one document to follow and to cancel, not a
// hundred.
int PrintToPrinter(CliContext& context, const PrintRange& range, const CliPrinter& printer) {
    if (!printer.available || !printer.openJob || !printer.available()) {
        CliError(U"プリンタが設定されていません。--pdf OUT で PDF に出力できます。");
        return kExitFailure;
    }
    std::unique_ptr<PageSink> job = printer.openJob(context.settings);
    if (!job) {
        CliError(std::u32string(kPrintFailedMessage));
        return kExitFailure;
    }
    std::u32string failure;
    auto drawPage = [&](int record, const std::vector<TextPlacement>& page) {
        if (job->drawPage(page))
            return true;
        failure = job->errorText() + U" レコード " + FromUtf8(std::to_string(record));
        return false;
    };
    if (PrintCardRange(context.book, context.settings, range.from, range.to, drawPage, {}, FitPostcodes(context),
                       range.passOver) != range.cards()) {
        CliError(failure);
        return kExitFailure;
    }
    if (!job->endDocument()) {
        CliError(job->errorText());
        return kExitFailure;
    }
    if (!job->noticeText().empty())
        CliError(job->noticeText());
    return kExitOk;
}

} // namespace

const PostcodeDictionary* FitPostcodes(CliContext& context) {
    if (!AddrFitWanted(context.settings))
        return nullptr;
    if (!context.postcodes.loaded())
        context.postcodes.load(FindPostcodeTable(ProgramFolder()));
    return context.postcodes.loaded() ? &context.postcodes : nullptr;
}

int RunLayoutCommand(const CliOptions& options, CliContext& context) {
    if (!CheckRecordNumber(context, options.record, options.recordText))
        return kExitFailure;
    for (const TextPlacement& p : PrintCard(context.book.entry(int(options.record - 1)),
                                            context.book.pendingJointName(), context.settings, FitPostcodes(context)))
        WritePlacementLine(std::cout, p);
    std::cout.flush();
    return std::cout ? kExitOk : kExitFailure;
}

int RunPrintCommand(const CliOptions& options, CliContext& context, const CliPrinter& printer) {
    PrintRange range = ResolvePrintRange(options, context);
    if (range.status != kExitOk)
        return range.status;
    SetPassOver(options, context, range);
    if (const int passed = range.to - range.from + 1 - range.cards(); passed > 0) {
        CliError(PassedOverNotice(passed));
        if (range.cards() == 0) {
            CliError(std::u32string(kNoRecordMessage));
            return kExitFailure;
        }
    }
    std::unique_ptr<QGuiApplication> app;
    // The PDF is written without Qt's Gui, which starts (with its font database) only for a page the glyph
    // layout declines.
    if (!options.pdfOut.empty())
        return PrintToPdf(options, context, range, [&app] { app = MakeCommandLineGuiApplication(); });
    app = MakeCommandLineGuiApplication();
    InstallJapaneseFontSubstitutes();
    return PrintToPrinter(context, range, printer);
}

} // namespace varnel
