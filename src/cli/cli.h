// The command line: the same core as the windows, without a display.
//   varnel32 layout | preview | print | check [options] FILE.CSV
//   varnel32 convert [options] LIST --to same|KIND OUT
#pragma once

#include "data/address_book.h"
#include "postcode/postcode_dictionary.h"
#include "settings/settings.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace varnel {

class PageSink;

struct CliOptions {
    std::string command; // "layout", "preview", "print", "check" or "convert"
    std::string file;
    std::u32string kind = std::u32string(file_kind::Kojin);
    // `--kind header`: an import whose settings come from the list's first line, not from the settings file.
    bool kindFromHeader = false;
    std::optional<std::string> settingsPath;
    // Record numbers as given; any size, checked against the list once it is read.
    long long record = 1;
    std::optional<long long> from;
    std::optional<long long> to;
    // The numbers as typed, for the messages: a number too long for `record` is quoted as it was given.
    std::string recordText = "1";
    std::string fromText;
    std::string toText;
    std::optional<std::u32string> joint;
    std::string pdfOut;
    std::string pngOut;
    bool guides = false;
    // (print) Also the records the sent/received record marks 喪中 or 送らない.
    bool all = false;
    // (check) The postcode table to check against instead of the program's own; or none at all.
    std::optional<std::string> postcodesPath;
    bool noPostcodes = false;
    // (convert) "same" or the standard kind to write, and the file to write.
    std::string convertTo;
    std::string convertOut;
};

// What the loaded command works on.
struct CliContext {
    Settings settings;
    AddressBook book;
    std::u32string listText; // the text the records were read from
    PostcodeDictionary postcodes;
};

// With AddrFit "Y", the program's postcode dictionary, which confirms where a long address line breaks, as the
// desktop program uses it; null without the setting or the table.
const PostcodeDictionary* FitPostcodes(CliContext& context);

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitProblems = 3; // check found problems

// The system printer, which the commands reach only through this: the program hands it over, so the command
// line builds on the drawing alone, without widgets. Left empty, there is no printer.
struct CliPrinter {
    std::function<bool()> available;
    // One print job on the paper the settings ask for.
    std::function<std::unique_ptr<PageSink>(const Settings&)> openJob;
};

// True when argv[1] asks for the command line rather than the windows.
bool IsCommandLineInvocation(int argc, char** argv);
int RunCommandLine(int argc, char** argv, const CliPrinter& printer = {});

// Parsing; on a usage error returns false with `error` set.
bool ParseCliArgs(const std::vector<std::string>& args, CliOptions& options, std::string& error);
// Settings (read only; missing means defaults), the address file, and a pending joint name.
// Returns kExitOk, or kExitFailure after writing the program's message to standard error.
int LoadCliContext(const CliOptions& options, CliContext& context);
// Checks a 1-based record number against the loaded records; writes the message on failure, quoting the
// number as `typed` when given.
bool CheckRecordNumber(const CliContext& context, long long record, std::string_view typed = {});

// The commands; each returns the exit status.
int RunLayoutCommand(const CliOptions& options, CliContext& context);
int RunPreviewCommand(const CliOptions& options, CliContext& context);
int RunPrintCommand(const CliOptions& options, CliContext& context, const CliPrinter& printer);
int RunCheckCommand(const CliOptions& options, CliContext& context);
// Writes the list as the editor's save would: `same` in its own layout, or a standard layout.
int RunConvertCommand(const CliOptions& options, CliContext& context);
// When `check` cannot read the list: what its shape says, which is often why (the wrong kind).
void WriteShapeOfUnreadList(const CliOptions& options, const CliContext& context);

// A text as one output field in UTF-8: tabs, line breaks and backslashes escaped (\t \r \n \\) so that
// a sender line with a line break still takes one line of output.
std::string CliTextField(std::u32string_view text);

inline constexpr std::u32string_view kHeaderNamesNoFieldMessage = U"見出しから項目を決められません。";

// Writes a message to standard error, one line, UTF-8.
void CliError(const std::u32string& message);

std::string CliUsage();

} // namespace varnel
