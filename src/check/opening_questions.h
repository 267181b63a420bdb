// The questions the windows ask about a list before reading it: a list that looks like another kind, and a
// first line that looks like column titles. The command line never asks; it reports the same findings.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace varnel {

class Host;
struct Settings;

struct ListToRead {
    std::u32string kind;        // the kind to read it as: the one chosen, or 個人標準 when the user took that
    std::u32string text;        // the text to read the records from
    bool recordPerLine = false; // an import under a header line: one record per line
    // The user asked for the import settings, with this list as their sample, instead of reading it now.
    bool toImportSettings = false;
};

// Asks what the list's shape calls for and returns what to read, or nothing when the user cancelled. A
// standard list that is another program's export (CallsForImport) offers the import settings instead.
// `text` is the whole decoded file; an import whose settings say its first line is a header loses that
// line without a question.
std::optional<ListToRead> AskBeforeReading(std::u32string_view text, std::u32string_view kind, const Settings& settings,
                                           Host& host);

} // namespace varnel
