// The shape of an address list as a whole, looked at before its records are read: lines holding another
// number of items than the chosen kind reads (a list opened as the wrong kind), and a first line that names
// the columns instead of holding an address.
#pragma once

#include "check/list_check.h"
#include "data/address_file.h"
#include "data/list_source.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace varnel {

struct Settings;

// The number of items each non-blank line holds, by the reader's item rules (a quoted item may run over a
// line end and then belongs to the line it began on).
std::vector<int> LineItemCounts(std::u32string_view text);
// The items of the first non-blank line, no more than a heading row can have and one more.
std::vector<std::u32string> FirstLineItems(std::u32string_view text);
// The text after the first non-blank line.
std::u32string_view WithoutFirstLine(std::u32string_view text);

// The items a record of `kind` takes: 5 or 6 for the standard kinds, InportCols[7] for an import, 0 else.
int KindItemCount(std::u32string_view kind, const std::array<std::u32string, 9>& inportCols);

struct LayoutFinding {
    bool wrong = false;       // more than half of the lines hold no whole record of the kind
    bool fitsKojin = false;   // most lines hold five items, and the kind chosen is another
    bool otherHeader = false; // a standard kind whose first line is a header naming other columns than its own
    int items = 0;            // the item count most lines hold
    int expected = 0;         // the item count of the kind
    std::u32string kind;      // the kind chosen
};
// A line holds a whole record when its items are one record or two (an import: any whole number of records),
// or when it and the lines after it, each shorter than a record, hold exactly one record together (a record
// broken over lines). Three records a line and more are another program's export, not a standard list.
LayoutFinding FindLayout(std::u32string_view text, std::u32string_view kind,
                         const std::array<std::u32string, 9>& inportCols);

// The first line names two import fields or more and holds no postcode-like value (IsHeaderLine).
bool LooksLikeHeaderRow(std::u32string_view text, std::u32string_view kind,
                        const std::array<std::u32string, 9>& inportCols);

// An import whose settings say its first line is a header is read without that line; every other list as
// it stands.
std::u32string_view TextToRead(std::u32string_view text, std::u32string_view kind, const Settings& settings);
// An import under a header line is an export, whose rows are its records: one record per line.
bool ReadsRecordPerLine(std::u32string_view kind, const Settings& settings);

// The records of a list file as TextToRead gives them; `text`, when given, receives that text.
ReadResult ReadListFile(const std::string& path, std::u32string_view kind, const Settings& settings,
                        std::u32string* text = nullptr);

// The first items name the standard kind's own fields in its order (氏名, 郵便番号, 住所１, ...); empty
// headings count as any.
bool IsOwnHeader(const std::vector<std::u32string>& cells, std::u32string_view kind);

// A standard list that is another program's export, better read as an import: the question then leads on
// to the import settings.
bool CallsForImport(const LayoutFinding& finding);

// The questions asked before such a list is read.
std::u32string LayoutQuestion(const LayoutFinding& finding);
inline constexpr std::u32string_view kToImportSettingsButton = U"インポートの設定へ";
inline constexpr std::u32string_view kOpenAsKojinButton = U"「個人標準」で開く";
inline constexpr std::u32string_view kOpenAsChosenButton = U"このまま開く";
inline constexpr std::u32string_view kCancelButton = U"キャンセル";
inline constexpr std::u32string_view kHeaderRowQuestion = U"１行目は見出しのようです。読み飛ばしますか？";

// The same findings as problems of the list: the wrong layout as record 0, a header row as record 1.
// `text` is the text as it is read (after TextToRead). A list read `recordPerLine` has no wrong layout; each
// line longer than a record is a problem of its record instead.
std::vector<ListProblem> CheckListShape(std::u32string_view text, std::u32string_view kind,
                                        const std::array<std::u32string, 9>& inportCols, bool recordPerLine = false);

} // namespace varnel
