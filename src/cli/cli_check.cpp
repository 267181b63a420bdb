// `varnel32 check`: every problem of a list, one line each (record, field, problem code, message), then a
// count. The exit status says whether there was any, so a script can stop before printing.
#include "cli/cli.h"

#include "cli/cli_gui.h"

#include "check/list_check.h"
#include "check/list_shape.h"
#include "draw/font_coverage.h"
#include "postcode/postcode_dictionary.h"
#include "settings/settings_path.h"
#include "text/codec.h"

#include <iostream>
#include <memory>

namespace varnel {

namespace {

void WriteProblemLine(std::ostream& out, const ListProblem& p) {
    out << p.record << '\t' << ProblemFieldName(p.field) << '\t' << ProblemCode(p.kind) << '\t'
        << CliTextField(p.message) << '\n';
}

} // namespace

void WriteShapeOfUnreadList(const CliOptions& options, const CliContext& context) {
    for (const ListProblem& p : CheckListShape(context.listText, options.kind, context.settings.InportCols,
                                               ReadsRecordPerLine(options.kind, context.settings)))
        WriteProblemLine(std::cout, p);
    std::cout.flush();
}

int RunCheckCommand(const CliOptions& options, CliContext& context) {
    const int count = context.book.RecordCount.value();
    if (options.from && options.to && *options.from > *options.to) {
        std::cerr << "varnel32: --from は --to 以下にしてください\n\n" << CliUsage();
        return kExitUsage;
    }
    if ((options.from && !CheckRecordNumber(context, *options.from, options.fromText)) ||
        (options.to && !CheckRecordNumber(context, *options.to, options.toText)))
        return kExitFailure;
    const int from = options.from.value_or(1);
    const int to = options.to.value_or(count);
    if (from > to && (options.from || options.to)) {
        std::cerr << "varnel32: --from は --to 以下にしてください\n\n" << CliUsage();
        return kExitUsage;
    }

    // The fonts are asked which characters they have, so the font database must be up.
    std::unique_ptr<QGuiApplication> app = MakeCommandLineGuiApplication();
    FontGlyphCoverage glyphs;
    ListChecker checker(context.settings, &glyphs);
    PostcodeDictionary postcodes;
    if (!options.noPostcodes) {
        const std::string path = options.postcodesPath ? *options.postcodesPath : FindPostcodeTable(ProgramFolder());
        if (postcodes.load(path) != PostcodeDictionary::LoadStatus::Loaded) {
            if (options.postcodesPath) {
                CliError(U"郵便番号辞書を読めません: " + FromUtf8(path));
                return kExitFailure;
            }
            CliError(U"郵便番号辞書がないため、郵便番号と住所は照合していません");
        }
    }
    checker.setPostcodes(&postcodes);

    std::vector<ListProblem> problems;
    bool headerRow = false;
    for (ListProblem& p : CheckListShape(context.listText, options.kind, context.settings.InportCols,
                                         ReadsRecordPerLine(options.kind, context.settings))) {
        if (p.kind == ProblemKind::HeaderRow) {
            headerRow = true;
            if (from > 1)
                continue;
        }
        problems.push_back(std::move(p));
    }
    for (ListProblem& p : checker.checkSender())
        problems.push_back(std::move(p));
    // A pending simple joint name goes on the first card of the run, as print would use it.
    const std::u32string* joint = context.book.simpleJointNamePending() ? &context.book.KaniRenmeiText : nullptr;
    for (int record = from; record <= to; ++record) {
        // Column titles are no address; that they were read as one is the problem already reported.
        if (!(headerRow && record == 1)) {
            for (ListProblem& p : checker.checkRecord(context.book.entry(record - 1), record, joint))
                problems.push_back(std::move(p));
        }
        joint = nullptr;
    }

    for (const ListProblem& p : problems)
        WriteProblemLine(std::cout, p);
    const int checked = to >= from ? to - from + 1 : 0;
    std::cout << checked << " records, " << problems.size() << " problems\n";
    std::cout.flush();
    if (!std::cout)
        return kExitFailure;
    return problems.empty() ? kExitOk : kExitProblems;
}

} // namespace varnel
