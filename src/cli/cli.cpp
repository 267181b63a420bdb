/*
 * Turns command-line arguments into one command's exit status. RunCommandLine answers help and
 * version itself; for the rest it parses the arguments, refuses an output that would overwrite an
 * input, loads settings and list into a CliContext, and hands options and context to the command.
 * The order matters: the list is not read until the arguments hold together, and the commands rely
 * on a filled book. Problems go to standard error, with one status for wrong usage and another for
 * settings or a list that cannot be used.
 */
#include "cli/cli.h"

#include "card/card_geometry.h"
#include "check/list_shape.h"
#include "data/address_file.h"
#include "data/import_headings.h"
#include "data/import_source.h"
#include "data/kind_option.h"
#include "data/list_source.h"
#include "postcode/postcode_dictionary.h"
#include "settings/settings_file.h"
#include "settings/settings_path.h"
#include "text/codec.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace varnel {

namespace {

// The desktop program's design position, which the defaults take when no window exists.

// Any run of digits is a whole number, however long: one too large for a record number is out of range, which
// CheckRecordNumber says, rather than "not a whole number". The value saturates far beyond every record.
bool ParseWholeNumber(const std::string& text, long long& value) {
    // Takes leading blanks, one sign, then digits to the end, so " +12" gives 12 while "12 " and
    // "1.5" fail. On failure `value` is left alone.
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    // Without this test an empty text or a lone "-" would skip the digit loop and be accepted as
    // 0.
    if (i == text.size())
        return false;
    constexpr long long kSaturated = 1'000'000'000'000'000LL;
    long long v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        // Capping at each digit prevents overflow: v is at most 10^15 beforehand, so v * 10 + 9
        // stays near 10^16, well inside long long. Twenty nines end as 10^15, and further digits
        // leave it there.
        v = std::min(kSaturated, v * 10 + (text[i] - '0'));
    }
    value = negative ? -v : v;
    return true;
}

// Compares the files themselves, not the spelling of the paths, so a link to the list counts as
// the list. The error code form gives false instead of throwing when an output does not exist yet.
bool SameExistingFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    return std::filesystem::equivalent(a, b, ec) && !ec;
}

// A slip of the keyboard must not turn the address list or the settings into a PDF or a PNG.
bool OutputSparesTheInputs(const CliOptions& o, const std::string& out, const char* option) {
    // An output that was not given is empty, so the caller can pass all three outputs whatever the
    // command.
    if (out.empty())
        return true;
    const std::string settingsPath = o.settingsPath ? *o.settingsPath : DefaultSettingsPath();
    if (!SameExistingFile(out, o.file) && !SameExistingFile(out, settingsPath))
        return true;
    std::cerr << "varnel32: " << option << " の出力先に住所ファイルや設定ファイルは指定できません: " << out << "\n";
    return false;
}

// The import settings 見出しから設定 with １行目は見出し would make of the list's first line, in place of the
// settings file's; kept in memory only. False, after the message, when the first line names too little to read
// a record by (no name, postcode or first address line); a list that cannot be read is left to the reader,
// which says why.
bool SetUpImportFromHeader(const std::string& path, Settings& settings) {
    // The settings file's columns and joint items are cleared first, so that none survive beside
    // those the header names or stand in when it names nothing.
    settings.InportCols = {};
    StoreInportJointItems({}, settings);
    settings.InportHeader = U"Y";
    std::u32string text;
    if (!ReadListText(path, text))
        return true;
    const std::optional<InportHeaderColumns> columns = InportValuesFromHeader(FirstLineItems(text));
    if (columns) {
        settings.InportCols = InportColsFromHeader(*columns);
        StoreInportJointItems(columns->joint, settings);
    }
    if (!ImportSettingsUsable(settings.InportCols)) {
        CliError(std::u32string(kHeaderNamesNoFieldMessage));
        return false;
    }
    return true;
}

} // namespace

bool IsCommandLineInvocation(int argc, char** argv) {
    if (argc < 2)
        return false;
    std::string first = argv[1];
    // Only an exact word in first place counts; `varnel32 LIST.CSV` is left to the windows. A new
    // command must be added here as well as in ParseCliArgs and RunCommandLine.
    return first == "layout" || first == "preview" || first == "print" || first == "check" || first == "convert" ||
           first == "--help" || first == "-h" || first == "--version";
}

std::string CliUsage() {
    return "使い方:\n"
           "  varnel32 [--settings FILE] [--pdf-dir DIR] [--kind KIND] [LIST.CSV]\n"
           "                                                 デスクトッププログラム (LIST.CSV を開いて起動)\n"
           "  varnel32 layout  [options] FILE.CSV            1枚の印字位置の一覧\n"
           "  varnel32 preview [options] FILE.CSV            画面のはがきのセル一覧\n"
           "  varnel32 print   [options] FILE.CSV            印刷 (既定のプリンタに範囲を1ジョブで、または --pdf OUT)\n"
           "  varnel32 check   [options] FILE.CSV            はみ出し・切れ・郵便番号などの問題を1行ずつ\n"
           "  varnel32 convert [options] LIST --to same|個人標準|個人連名|勤務先 OUT\n"
           "                                                 保存と同じ形で OUT に書き出す (same: 元の形のまま)\n"
           "options:\n"
           "  --kind KIND        個人標準 | 個人連名 | 勤務先 | インポート | 見出し\n"
           "                     (standard | joint | work | import | header); 既定は 個人標準\n"
           "                     見出し: 1行目の見出しから項目を決めて読み込む\n"
           "  --settings FILE    読み込む設定ファイル (書き込みはしません)\n"
           "  --record N         レコード番号 (layout, preview); 既定 1\n"
           "  --from N --to M    レコード番号の範囲 (print, check); 既定は全件\n"
           "  --joint TEXT       簡易宛名連名 (OK したときと同じ)\n"
           "  --pdf OUT          (print) 1枚1ページの PDF に書き出す\n"
           "  --guides           (print) PDF にはがきの外形と郵便番号枠を赤線で描く\n"
           "  --all              (print) 喪中・送らないの印があるレコードも印刷する\n"
           "  --png OUT          (preview) はがきの絵を PNG に書き出す\n"
           "  --postcodes FILE   (check) この郵便番号辞書で郵便番号と住所を照合する\n"
           "  --no-postcodes     (check) 郵便番号辞書で照合しない\n"
           "  --help, --version\n"
           "設定ファイルは、デスクトッププログラムが設定画面・インポートの設定を"
           "ＯＫで閉じたときと終了時に書き込みます。\n";
}

std::string CliTextField(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) {
        switch (c) {
        // Escaping the backslash itself keeps the output unambiguous: a real tab becomes \t, while
        // a backslash followed by t becomes \\t.
        case U'\\':
            out += "\\\\";
            break;
        case U'\t':
            out += "\\t";
            break;
        case U'\r':
            out += "\\r";
            break;
        case U'\n':
            out += "\\n";
            break;
        default:
            out += ToUtf8(std::u32string_view(&c, 1));
        }
    }
    return out;
}

void CliError(const std::u32string& message) {
    std::cerr << ToUtf8(message) << std::endl;
}

bool ParseCliArgs(const std::vector<std::string>& args, CliOptions& o, std::string& error) {
    if (args.empty()) {
        error = "コマンドがありません";
        return false;
    }
    o.command = args[0];
    const bool ranged = o.command == "print" || o.command == "check";
    const bool convert = o.command == "convert";
    if (o.command != "layout" && o.command != "preview" && !ranged && !convert) {
        error = "不明なコマンド: " + o.command;
        return false;
    }
    // Steps i onto the value, so the loop's own increment then reaches the next argument. A value
    // that starts with a dash is taken as it is: `--from -3` passes here and is refused later by
    // CheckRecordNumber.
    auto needValue = [&](size_t& i, std::string& value, bool mayBeEmpty = false) {
        if (i + 1 >= args.size() || (args[i + 1].empty() && !mayBeEmpty)) {
            error = args[i] + " には値が必要です";
            return false;
        }
        value = args[++i];
        return true;
    };
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string v;
        if (a == "--kind") {
            if (!needValue(i, v))
                return false;
            o.kindFromHeader = v == "header" || FromUtf8(v) == U"見出し";
            // 見出し is no file kind of its own, so it bypasses FileKindFromOption and is stored as
            // an import with the flag set.
            auto kind = o.kindFromHeader ? std::optional<std::u32string>(file_kind::Inport) : FileKindFromOption(v);
            if (!kind) {
                error = "--kind が不正です: " + v;
                return false;
            }
            o.kind = *kind;
        } else if (a == "--settings") {
            if (!needValue(i, v))
                return false;
            o.settingsPath = v;
        } else if (a == "--to" && convert) {
            if (!needValue(i, v))
                return false;
            // `same` is tested first because it is not a kind. Past this check every other value
            // has one, which the dereferences below and in RunConvertCommand depend on.
            if (v != "same" && !FileKindFromOption(v)) {
                error = "--to が不正です: " + v;
                return false;
            }
            if (v != "same" && *FileKindFromOption(v) == file_kind::Inport) {
                error = "--to にインポートは指定できません";
                return false;
            }
            o.convertTo = v;
        } else if ((a == "--record" && !ranged && !convert) || ((a == "--from" || a == "--to") && ranged)) {
            // An option given to a command it does not belong to matches no branch: `print
            // --record 3` falls through to the unknown option message.
            if (!needValue(i, v))
                return false;
            long long n = 0;
            if (!ParseWholeNumber(v, n)) {
                error = a + " には整数を指定してください: " + v;
                return false;
            }
            if (a == "--record") {
                o.record = n;
                o.recordText = v;
            } else if (a == "--from") {
                o.from = n;
                o.fromText = v;
            } else {
                o.to = n;
                o.toText = v;
            }
        } else if (a == "--joint") {
            // An empty name is allowed; since `joint` is optional, it stays distinct from the
            // option not being given.
            if (!needValue(i, v, true))
                return false;
            o.joint = FromUtf8(v);
        } else if (a == "--pdf" && o.command == "print") {
            if (!needValue(i, o.pdfOut))
                return false;
        } else if (a == "--png" && o.command == "preview") {
            if (!needValue(i, o.pngOut))
                return false;
        } else if (a == "--guides" && o.command == "print") {
            o.guides = true;
        } else if (a == "--all" && o.command == "print") {
            o.all = true;
        } else if (a == "--postcodes" && o.command == "check") {
            if (!needValue(i, v))
                return false;
            o.postcodesPath = v;
        } else if (a == "--no-postcodes" && o.command == "check") {
            o.noPostcodes = true;
        } else if (!a.empty() && a[0] == '-' && a != "-") {
            error = "不明なオプション: " + a;
            return false;
        } else if (o.file.empty()) {
            o.file = a;
        } else if (convert && o.convertOut.empty()) {
            // For convert the second plain argument is the output, so the list has to come first;
            // options may stand between the two.
            o.convertOut = a;
        } else {
            error = "ファイルは一つだけ指定してください: " + a;
            return false;
        }
    }
    if (o.file.empty()) {
        error = "住所ファイルを指定してください";
        return false;
    }
    if (convert && (o.convertTo.empty() || o.convertOut.empty())) {
        error = "convert には --to と出力ファイルを指定してください";
        return false;
    }
    return true;
}

int LoadCliContext(const CliOptions& o, CliContext& c) {
    // The defaults must be in place before ReadSettings, since only a Failed status stops the
    // command and any other outcome goes on with what c.settings then holds.
    SetDefaultSettings(c.settings, kWindowDesignTop, kWindowDesignLeft);
    const std::string settingsPath = o.settingsPath ? *o.settingsPath : DefaultSettingsPath();
    SettingsLoadResult loaded = ReadSettings(c.settings, settingsPath);
    if (loaded.status == SettingsLoad::Failed) {
        CliError(SettingsErrorMessage(loaded.error));
        return kExitFailure;
    }
    // A workbook has no layout of its own: under a standard kind its first line sets the import up, as 見出し
    // does.
    std::u32string kind = o.kind;
    bool fromHeader = o.kindFromHeader;
    if (kind != file_kind::Inport && WorkbookKindOfFile(o.file) != WorkbookKind::None) {
        kind = file_kind::Inport;
        fromHeader = true;
    }
    if (fromHeader && !SetUpImportFromHeader(o.file, c.settings))
        return kExitFailure;
    // Skipped after a header setup: SetUpImportFromHeader lets an unreadable list through with its
    // columns cleared, and this message would then hide the reason ReadListFile gives.
    if (kind == file_kind::Inport && !fromHeader && !ImportSettingsUsable(c.settings.InportCols)) {
        CliError(U"インポートの設定を行って下さい。");
        return kExitFailure;
    }
    // The text goes into the context too, because check judges the list's shape from it, both in
    // its own run and in WriteShapeOfUnreadList after a failed load.
    ReadResult read = ReadListFile(o.file, kind, c.settings, &c.listText);
    switch (read.status) {
    case ReadStatus::Ok:
        break;
    case ReadStatus::OpenFailed:
        CliError(U"ファイルを開けません: " + FromUtf8(o.file));
        return kExitFailure;
    case ReadStatus::ReadError:
        CliError(ReadErrorMessage(read.error));
        return kExitFailure;
    case ReadStatus::RecordLimit:
        CliError(std::u32string(kRecordLimitMessage));
        return kExitFailure;
    }
    c.book.FileKind = kind;
    c.book.FilePath = o.file;
    StoreReadRecords(c.book, read.records);
    // Uses the same columns and header setting the records were just read with. Converting an
    // import to `same` is refused when the book has no such source.
    if (kind == file_kind::Inport)
        AttachImportSource(c.book, KeepImportSource(o.file, c.settings.InportCols, c.settings.InportHeader == U"Y",
                                                    read.records, InportJointItemsOf(c.settings)));
    if (o.joint)
        c.book.setSimpleJointName(*o.joint);
    return kExitOk;
}

bool CheckRecordNumber(const CliContext& c, long long record, std::string_view typed) {
    int count = c.book.RecordCount.value();
    // An empty list gets its own message, as the range in the other one would read 1〜0.
    if (count == 0) {
        CliError(U"対象のレコードがありません");
        return false;
    }
    // Numbers count from 1, while book.entry counts from 0. The commands narrow the number to int
    // only after this test has bounded it by the record count.
    if (record < 1 || record > count) {
        const std::string number = typed.empty() ? std::to_string(record) : std::string(typed);
        CliError(U"レコード番号が範囲外です: " + FromUtf8(number) + U" (1〜" + FromUtf8(std::to_string(count)) + U")");
        return false;
    }
    return true;
}

int RunCommandLine(int argc, char** argv, const CliPrinter& printer) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << CliUsage();
        return kExitOk;
    }
    if (!args.empty() && args[0] == "--version") {
        std::cout << "varnel32 " << VARNEL_VERSION << "\n";
        PostcodeDictionary postcodes;
        const std::string table = FindPostcodeTable(ProgramFolder());
        std::cout << "郵便番号辞書: "
                  << (postcodes.load(table) == PostcodeDictionary::LoadStatus::Loaded
                          ? ToUtf8(postcodes.source()) + " (" + table + ")"
                          : std::string("なし"))
                  << "\n";
        return kExitOk;
    }
    CliOptions options;
    std::string error;
    if (!ParseCliArgs(args, options, error)) {
        std::cerr << "varnel32: " << error << "\n\n" << CliUsage();
        return kExitUsage;
    }
    // Comes before loading, so a mistaken output is refused as a usage error even when the list
    // itself could not be read.
    if (!OutputSparesTheInputs(options, options.pdfOut, "--pdf") ||
        !OutputSparesTheInputs(options, options.pngOut, "--png") ||
        !OutputSparesTheInputs(options, options.convertOut, "convert"))
        return kExitUsage;
    CliContext context;
    if (int status = LoadCliContext(options, context); status != kExitOk) {
        // A list that failed to load may still have left its text in the context, so check reports
        // on its shape. The status stays that of the load, not kExitProblems.
        if (options.command == "check")
            WriteShapeOfUnreadList(options, context);
        return status;
    }
    if (options.command == "layout")
        return RunLayoutCommand(options, context);
    if (options.command == "preview")
        return RunPreviewCommand(options, context);
    if (options.command == "check")
        return RunCheckCommand(options, context);
    if (options.command == "convert")
        return RunConvertCommand(options, context);
    // Only print is left here, as ParseCliArgs lets no other command through.
    return RunPrintCommand(options, context, printer);
}

} // namespace varnel
