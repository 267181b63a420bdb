/*
 * Judges the shape of a comma-separated list from its text, and reads a list file with its header
 * line left out where the settings ask for that. The text is cut into lines with quotes taken into
 * account, blank lines are passed over, and the item counts of the rest decide in FindLayout
 * whether the list fits the chosen kind. That finding feeds both the question put to the user and
 * the problems CheckListShape returns. Nothing is kept between calls. The views returned by
 * WithoutFirstLine and TextToRead point into the caller's text, which has to outlive them.
 */
#include "check/list_shape.h"

#include "data/address_book.h"
#include "data/file_io.h"
#include "data/import_headings.h"
#include "data/list_source.h"
#include "data/quoted_items.h"
#include "settings/settings.h"
#include "text/codec.h"
#include "text/conversion.h"
#include "text/number_text.h"

#include <algorithm>
#include <map>

namespace varnel {

namespace {

// Offsets into the text, not a copy of it. The content is [begin, end); the gap between end and
// next is the line end, none to two characters long.
struct Line {
    size_t begin = 0;
    size_t end = 0;  // before the line end
    size_t next = 0; // after it
    bool quoteLeftOpen = false;
};

// Splits the text into lines the way the reader sees items: a line end inside a quoted item does not end
// the line.
std::vector<Line> Lines(std::u32string_view text) {
    std::vector<Line> lines;
    const size_t n = text.size();
    size_t pos = 0;
    while (pos < n) {
        Line line;
        line.begin = pos;
        // One pass per item. A quote opens a quoted item only as the first character after leading
        // spaces; further in, it is plain text and does not carry the item over a line end.
        for (;;) {
            while (pos < n && text[pos] == U' ')
                ++pos;
            if (pos < n && text[pos] == U'"') {
                ++pos;
                line.quoteLeftOpen = true;
                while (pos < n) {
                    const char32_t c = text[pos++];
                    if (c != U'"')
                        continue;
                    // A doubled quote stands for a quote inside the item. Taken as the closing
                    // one, it would let a later line end within the same item split the line.
                    if (pos < n && text[pos] == U'"') {
                        ++pos;
                        continue;
                    }
                    line.quoteLeftOpen = false;
                    break;
                }
            }
            while (pos < n && text[pos] != U',' && text[pos] != U'\r' && text[pos] != U'\n')
                ++pos;
            if (pos < n && text[pos] == U',') {
                ++pos;
                continue;
            }
            break;
        }
        line.end = pos;
        // CR, LF and CR LF each count as one line end. Something is consumed for each line, so the
        // outer loop always advances, and a line end closing the text adds no empty line.
        if (pos < n && text[pos] == U'\r')
            ++pos;
        if (pos < n && text[pos] == U'\n')
            ++pos;
        line.next = pos;
        lines.push_back(line);
    }
    return lines;
}

// A heading row names columns; a line of more items than this is no heading, and reading it whole for the
// question would only cost memory (a file of nothing but commas holds millions of empty items).
constexpr size_t kMaxHeadingItems = 1000;

// The first `limit` items of a line.
std::vector<std::u32string> Items(std::u32string_view line, size_t limit) {
    std::vector<std::u32string> items;
    QuotedItemReader reader(line);
    std::u32string item;
    while (items.size() < limit && !reader.atEnd() && reader.next(item) == QuotedItemReader::Status::Item)
        items.push_back(item);
    return items;
}

// How many items a line holds, without keeping them.
int ItemCount(std::u32string_view line) {
    QuotedItemReader reader(line);
    std::u32string item;
    int count = 0;
    // A status other than Item ends the count, so a line that fails part way still counts the
    // items before the failure.
    while (!reader.atEnd() && reader.next(item) == QuotedItemReader::Status::Item)
        ++count;
    return count;
}

// An empty line is blank too. Tabs, full-width spaces and commas are not, so a line of commas
// alone still counts as a line of items.
bool IsBlank(std::u32string_view line) {
    return std::all_of(line.begin(), line.end(), [](char32_t c) { return c == U' '; });
}

// The result points into `lines`, which must stay alive while it is used. Null when there is no
// line but blank ones.
const Line* FirstLine(const std::vector<Line>& lines, std::u32string_view text) {
    for (const Line& line : lines)
        if (!IsBlank(text.substr(line.begin, line.end - line.begin)))
            return &line;
    return nullptr;
}

} // namespace

std::vector<int> LineItemCounts(std::u32string_view text) {
    std::vector<int> counts;
    for (const Line& line : Lines(text)) {
        const std::u32string_view part = text.substr(line.begin, line.end - line.begin);
        // Blank lines get no entry, so an index counts non-blank lines only; CheckListShape
        // derives its record numbers from it.
        if (!IsBlank(part))
            counts.push_back(ItemCount(part));
    }
    return counts;
}

std::vector<std::u32string> FirstLineItems(std::u32string_view text) {
    const std::vector<Line> lines = Lines(text);
    const Line* first = FirstLine(lines, text);
    // One item more than a heading may have is asked for, so that LooksLikeHeaderRow can tell 1000
    // items from a longer line without reading the rest.
    return first ? Items(text.substr(first->begin, first->end - first->begin), kMaxHeadingItems + 1)
                 : std::vector<std::u32string>{};
}

std::u32string_view WithoutFirstLine(std::u32string_view text) {
    const std::vector<Line> lines = Lines(text);
    const Line* first = FirstLine(lines, text);
    // A first line whose quote never closes would take the whole file with it and read as no records at
    // all; left in place, the reader reports the open quote instead.
    if (!first || first->quoteLeftOpen)
        return text;
    // Blank lines ahead of the first line are dropped with it, since the cut is made at an offset
    // in the whole text.
    return text.substr(first->next);
}

int KindItemCount(std::u32string_view kind, const std::array<std::u32string, 9>& inportCols) {
    if (kind == file_kind::Inport)
        return InportFirstItem(inportCols[7]);
    return StandardItemCount(kind);
}

LayoutFinding FindLayout(std::u32string_view text, std::u32string_view kind,
                         const std::array<std::u32string, 9>& inportCols) {
    LayoutFinding finding;
    finding.kind = std::u32string(kind);
    finding.expected = KindItemCount(kind, inportCols);
    const std::vector<int> counts = LineItemCounts(text);
    // With no item count to compare with, or no lines, the finding stays at wrong = false and
    // items = 0.
    if (finding.expected <= 0 || counts.empty())
        return finding;

    const int expected = finding.expected;
    const bool standard = StandardItemCount(kind) != 0;
    auto wholeRecords = [&](int count) {
        // With 5 expected, a standard line of 5 or 10 items passes and one of 15 does not; an
        // import takes 15 as three records.
        return count > 0 && count % expected == 0 && (!standard || count <= 2 * expected);
    };
    size_t misfits = 0;
    for (size_t i = 0; i < counts.size();) {
        if (wholeRecords(counts[i])) {
            ++i;
            continue;
        }
        // A record broken over lines: shorter lines that add up to exactly one record.
        size_t j = i;
        // With 6 expected, lines of 2, 1 and 3 items make one record. Lines of 4 and 4 overshoot
        // to 8, so the first is a misfit and the search starts again at the second.
        int sum = 0;
        while (j < counts.size() && counts[j] < expected && sum < expected)
            sum += counts[j++];
        if (sum == expected && j > i + 1) {
            i = j;
            continue;
        }
        ++misfits;
        ++i;
    }

    // The count most lines hold; of counts held equally often, the one met first.
    std::map<int, size_t> lines;
    for (int c : counts)
        ++lines[c];
    size_t most = 0;
    for (int c : counts) {
        if (lines[c] > most) {
            most = lines[c];
            finding.items = c;
        }
    }
    // Exactly half is not enough: of 10 lines, 5 misfits pass and 6 make the layout wrong.
    finding.wrong = misfits * 2 > counts.size();
    finding.fitsKojin = finding.wrong && finding.items == 5 && kind != file_kind::Kojin;
    if (standard) {
        const std::vector<std::u32string> first = FirstLineItems(text);
        finding.otherHeader = IsHeaderLine(first) && !IsOwnHeader(first, kind);
    }
    return finding;
}

// Headings are compared by position, so the right names in another order fail. Blank cells pass
// anywhere, even beyond the kind's last item.
bool IsOwnHeader(const std::vector<std::u32string>& cells, std::u32string_view kind) {
    const ImportField renmeiOrKinmu = kind == file_kind::Kinmu ? ImportField::Kinmu : ImportField::Renmei;
    const ImportField own[] = {ImportField::Name,  ImportField::PostNo, ImportField::Addr1,
                               ImportField::Addr2, ImportField::Addr3,  renmeiOrKinmu};
    const size_t items = size_t(StandardItemCount(kind));
    for (size_t i = 0; i < cells.size(); ++i) {
        if (Trim(cells[i]).empty())
            continue;
        const ImportHeading* h = FindImportHeading(cells[i]);
        // The range test has to come first: it keeps own[i] within the array and refuses a sixth
        // heading for a kind of five items.
        if (i >= items || !h || h->field != own[i])
            return false;
    }
    return true;
}

// A list that fits 個人標準 is left out because opening it as that kind is enough; LayoutQuestion
// offers that first.
bool CallsForImport(const LayoutFinding& f) {
    return StandardItemCount(f.kind) != 0 && !f.fitsKojin && (f.wrong || f.otherHeader);
}

bool LooksLikeHeaderRow(std::u32string_view text, std::u32string_view /*kind*/,
                        const std::array<std::u32string, 9>& /*inportCols*/) {
    // The same rule as 見出しから設定's, whatever the kind: a list's own columns do not make a heading more
    // or less of one.
    const std::vector<std::u32string> items = FirstLineItems(text);
    return items.size() <= kMaxHeadingItems && IsHeaderLine(items);
}

std::u32string_view TextToRead(std::u32string_view text, std::u32string_view kind, const Settings& settings) {
    if (kind == file_kind::Inport && settings.InportHeader == U"Y")
        return WithoutFirstLine(text);
    return text;
}

// The condition must stay the same as in TextToRead: the header line is dropped exactly when rows
// are read one per record.
bool ReadsRecordPerLine(std::u32string_view kind, const Settings& settings) {
    return kind == file_kind::Inport && settings.InportHeader == U"Y";
}

ReadResult ReadListFile(const std::string& path, std::u32string_view kind, const Settings& settings,
                        std::u32string* textOut) {
    const bool perLine = ReadsRecordPerLine(kind, settings);
    // One read: a list that cannot be read whole says why from that same read.
    const ListSource source = ReadListSource(path);
    ReadResult read;
    if (source.error != kAddrOk) {
        read = ReadAddressRecordsFromSource(source, kind, settings.InportCols, perLine, settings.InportBikou,
                                            InportJointItemsOf(settings));
    } else {
        const std::u32string_view toRead = TextToRead(source.text, kind, settings);
        // This is a copy, because toRead points into the local source. It is taken before the kana
        // conversion, so it keeps half-width katakana that the records may no longer have. After a
        // read error textOut is left untouched.
        if (textOut)
            *textOut = toRead;
        read = ReadAddressRecords(toRead, kind, settings.InportCols, perLine, settings.InportBikou,
                                  InportJointItemsOf(settings));
    }
    // As the desktop reads it: with KanaZen "Y" half-width katakana become full-width.
    if (read.status == ReadStatus::Ok && settings.KanaZen == U"Y")
        ConvertReadFields(read.records, KanaHanToZen);
    return read;
}

std::u32string LayoutQuestion(const LayoutFinding& f) {
    if (f.fitsKojin)
        return U"この一覧は１行に５項目で、「個人標準」の形です。";
    if (CallsForImport(f)) {
        const std::u32string found = f.wrong ? U"この一覧は１行に" + FullWidthNumber(f.items) + U"項目で、「" + f.kind +
                                                   U"」（" + FullWidthNumber(f.expected) + U"項目）の形ではありません。"
                                             : U"この一覧の１行目は「" + f.kind + U"」の項目ではない見出しです。";
        return found + U"ほかのプログラムの書き出した一覧なら、インポートの設定で項目を決めて開いてください。";
    }
    return U"この一覧は１行に" + FullWidthNumber(f.items) + U"項目です。「" + f.kind + U"」（" +
           FullWidthNumber(f.expected) + U"項目）として開きますか？";
}

std::vector<ListProblem> CheckListShape(std::u32string_view text, std::u32string_view kind,
                                        const std::array<std::u32string, 9>& inportCols, bool recordPerLine) {
    std::vector<ListProblem> out;
    // An empty finding switches off both layout branches below, leaving only the per-line check
    // and the header row check.
    const LayoutFinding layout = recordPerLine ? LayoutFinding{} : FindLayout(text, kind, inportCols);
    if (recordPerLine) {
        const int expected = KindItemCount(kind, inportCols);
        const std::vector<int> counts = LineItemCounts(text);
        for (size_t i = 0; i < counts.size() && expected > 0; ++i) {
            // Shorter lines are accepted. With 9 expected, counts of 9, 12 and 7 give one problem,
            // for record 2.
            if (counts[i] <= expected)
                continue;
            ListProblem p;
            p.record = int(i) + 1;
            p.kind = ProblemKind::WrongLayout;
            p.value = std::u32string(kind);
            p.count = counts[i];
            p.limit = expected;
            p.message = U"この行は" + FullWidthNumber(counts[i]) + U"項目で、１レコードの項目数（" +
                        FullWidthNumber(expected) + U"）を超えた項目は読み込みません。";
            out.push_back(std::move(p));
        }
    }
    if (layout.wrong) {
        ListProblem p;
        p.record = 0;
        p.kind = ProblemKind::WrongLayout;
        p.value = layout.kind;
        p.count = layout.items;
        p.limit = layout.expected;
        p.message = layout.fitsKojin
                        ? LayoutQuestion(layout)
                        : U"この一覧は１行に" + FullWidthNumber(layout.items) + U"項目です。「" + layout.kind +
                              U"」（" + FullWidthNumber(layout.expected) + U"項目）の形ではありません。";
        out.push_back(std::move(p));
    } else if (layout.otherHeader) {
        ListProblem p;
        p.record = 0;
        p.kind = ProblemKind::WrongLayout;
        p.value = layout.kind;
        p.count = layout.items;
        p.limit = layout.expected;
        p.message =
            U"この一覧の１行目は「" + layout.kind + U"」の項目ではない見出しです。インポートとして読んでください。";
        out.push_back(std::move(p));
    }
    // Independent of the layout result, so a list with another program's header can get a problem
    // for record 0 and this one for record 1.
    if (LooksLikeHeaderRow(text, kind, inportCols)) {
        ListProblem p;
        p.record = 1;
        p.kind = ProblemKind::HeaderRow;
        const std::vector<std::u32string> items = FirstLineItems(text);
        for (size_t i = 0; i < items.size(); ++i)
            p.value += (i ? U"," : U"") + items[i];
        p.count = int(items.size());
        p.message = U"１行目は見出しのようです。";
        out.push_back(std::move(p));
    }
    return out;
}

} // namespace varnel
