/*
 * Keeps an imported list beside its records so that a save can write it back with the lines nobody
 * changed copied byte for byte. KeepImportSource cuts the file into lines and pairs them with the
 * records, AttachImportSource gives each entry its line number, and ImportFileBytes later builds
 * the file from the entries. A changed record has only its changed items replaced inside the old
 * line, and an added record gets a new line. All positions refer to the working bytes, which are
 * code page 932 or UTF-8 without a mark; UTF-16 and the marks are put back at the very end.
 * ConversionKind and DroppedItems serve the other way of saving, by naming a file kind and the
 * columns it would not hold.
 */
#include "data/import_source.h"

#include "data/file_io.h"
#include "data/import_settings.h"
#include "data/list_source.h"
#include "data/quoted_items.h"
#include "text/conversion.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace varnel {

namespace {

// A range of bytes within the scanned text. Blanks before the item lie outside it, while blanks
// after it, or text after a closing quote, lie inside and go when the item is replaced.
struct Span {
    size_t begin = 0; // the item's first byte after the blanks before it (its opening quote, when quoted)
    size_t end = 0;   // just before the comma or line end that ends it
    bool quoted = false;
};

// Blank lines belong to no ScannedLine, so there can be bytes between the end of one and the
// beginning of the next.
struct ScannedLine {
    size_t begin = 0; // the line's first byte
    size_t end = 0;   // after its line end
    std::vector<Span> items;
};

bool AtLineEnd(std::string_view s, size_t i) {
    return i < s.size() && (s[i] == '\r' || s[i] == '\n');
}

// CR LF counts as one line end, and a CR or LF alone as one too. At any other byte, or at the end
// of the text, the position comes back unchanged.
size_t AfterLineEnd(std::string_view s, size_t i) {
    if (i < s.size() && s[i] == '\r')
        return i + 1 < s.size() && s[i + 1] == '\n' ? i + 2 : i + 1;
    if (i < s.size() && s[i] == '\n')
        return i + 1;
    return i;
}

// The lines of items in `s`, found as the list reader finds them: blank lines hold no record, a quoted item
// runs to its closing quote over commas and line ends, "" inside quotes is one quote. The quotes, commas, line
// ends and blanks are ASCII, and no byte of a code page 932 or UTF-8 character is one of them. False for a
// quote left open.
bool ScanLines(std::string_view s, std::vector<ScannedLine>& lines) {
    size_t pos = 0;
    for (;;) {
        // Blank lines before the next line of items.
        size_t lineBegin = pos;
        for (;;) {
            size_t p = lineBegin;
            while (p < s.size() && s[p] == ' ')
                ++p;
            // A line of nothing but blanks is passed over here, and its bytes stay outside every
            // line; KeepImportSource picks them up as the text after the line before.
            if (p < s.size() && AtLineEnd(s, p)) {
                lineBegin = AfterLineEnd(s, p);
                continue;
            }
            if (p >= s.size())
                return true;
            break;
        }
        ScannedLine line;
        line.begin = lineBegin;
        // Scanning starts again from the line's first byte, so blanks before the first item belong
        // to the line but not to the item.
        pos = lineBegin;
        for (;;) {
            while (pos < s.size() && s[pos] == ' ')
                ++pos;
            Span item;
            item.begin = pos;
            if (pos < s.size() && s[pos] == '"') {
                item.quoted = true;
                ++pos;
                for (;;) {
                    if (pos >= s.size())
                        return false;
                    // The position has already moved past the quote when the next byte is looked
                    // at. A second quote there is an escaped one and the item goes on; anything
                    // else means the item is closed.
                    if (s[pos++] != '"')
                        continue;
                    if (pos < s.size() && s[pos] == '"') {
                        ++pos;
                        continue;
                    }
                    break;
                }
            }
            while (pos < s.size() && s[pos] != ',' && !AtLineEnd(s, pos))
                ++pos;
            item.end = pos;
            line.items.push_back(item);
            // After a comma there is always another item, even at the end of the line or text:
            // "a,b," has three items, the last one empty.
            if (pos < s.size() && s[pos] == ',') {
                ++pos;
                continue;
            }
            pos = AfterLineEnd(s, pos);
            break;
        }
        line.end = pos;
        lines.push_back(std::move(line));
    }
}

// Gives the text in a form where commas, quotes and line ends are single ASCII bytes, as ScanLines
// needs. Workbooks and UTF-16 become UTF-8; the other encodings keep their own bytes, less the
// three of a UTF-8 mark.
std::string WorkingBytes(std::string_view bytes, const ListSource& source) {
    if (source.workbook != WorkbookKind::None)
        return ToUtf8(source.text);
    switch (source.encoding) {
    case ListEncoding::Cp932:
    case ListEncoding::Utf8:
        return std::string(bytes);
    case ListEncoding::Utf8Mark:
    case ListEncoding::Utf8MarkThenCp932:
        return std::string(bytes.substr(3));
    case ListEncoding::Utf16Le:
    case ListEncoding::Utf16Be:
        break;
    }
    return ToUtf8(source.text);
}

// Has to agree with WorkingBytes: it tells whether the bytes that function returned are code page
// 932 or UTF-8, and decoding goes wrong if the two differ.
bool WorkingIsCp932(const ImportSource& s) {
    return s.workbook == WorkbookKind::None &&
           (s.encoding == ListEncoding::Cp932 || s.encoding == ListEncoding::Utf8MarkThenCp932);
}

// A fingerprint from the length and std::hash. The standard promises equal hashes for equal bytes
// only within one run of the program, so it must not be compared with one from another run.
std::string Digest(std::string_view bytes) {
    return std::to_string(bytes.size()) + ":" + std::to_string(std::hash<std::string_view>{}(bytes));
}

// The value of an item as the reader takes it: without its quotes, "" as one quote.
std::u32string ItemValue(std::string_view raw, bool cp932) {
    std::string v;
    if (!raw.empty() && raw.front() == '"') {
        size_t i = 1;
        for (; i < raw.size(); ++i) {
            if (raw[i] == '"') {
                if (i + 1 < raw.size() && raw[i + 1] == '"') {
                    v.push_back('"');
                    ++i;
                    continue;
                }
                ++i;
                break;
            }
            v.push_back(raw[i]);
        }
        // What stands between the closing quote and the comma is part of the value, so `"ab"c`
        // reads as abc.
        v.append(raw.substr(std::min(i, raw.size())));
    } else {
        v = std::string(raw);
    }
    return cp932 ? DecodeCp932(v) : FromUtf8(v);
}

bool IsBlank(char32_t c) {
    return c == U' ' || c == U'\u3000';
}

std::u32string TrimBlanks(std::u32string_view t) {
    while (!t.empty() && IsBlank(t.front()))
        t.remove_prefix(1);
    while (!t.empty() && IsBlank(t.back()))
        t.remove_suffix(1);
    return std::u32string(t);
}

// Besides the separators, a half-width blank at the front needs quotes, because ScanLines skips
// such blanks before an item and the value would lose them.
bool NeedsQuotes(std::u32string_view v) {
    return v.find_first_of(U",\"\r\n") != std::u32string_view::npos || (!v.empty() && v.front() == U' ');
}

// The fields an import fills, by InportCols index, in the order in which they claim items (the reader's).
constexpr int kFieldOrder[] = {0, 1, 2, 3, 4, 5, 6, 8};

// The items (1-based) each InportCols index reads, as the reader gives them out.
std::array<std::vector<int>, 9> ItemsOfFields(const std::array<std::u32string, 9>& cols) {
    // An item number goes to the first field that claims it. With " 4+5" for address 1 and " 5"
    // for address 2, address 1 gets both and address 2 none. Numbers beyond the items per record
    // are left out, so nothing is mapped when that count is 0.
    std::array<std::vector<int>, 9> of;
    const int perRecord = InportFirstItem(cols[7]);
    // Item numbers start at 1, so there is one more slot than items and slot 0 stays unused.
    std::vector<bool> taken(size_t(std::max(perRecord, 0)) + 1, false);
    for (int k : kFieldOrder)
        for (int item : InportItemsOfText(cols[size_t(k)])) {
            if (item > perRecord || taken[size_t(item)])
                continue;
            taken[size_t(item)] = true;
            of[size_t(k)].push_back(item);
        }
    return of;
}

using Field = std::u32string AddressRecord::*;
// Indexed by InportCols 0 to 6. Index 7 is a count and index 8 a part of Name, so neither has a
// member of its own.
constexpr Field kFieldOf[] = {&AddressRecord::Name,  &AddressRecord::PostNo, &AddressRecord::Addr1,
                              &AddressRecord::Addr2, &AddressRecord::Addr3,  &AddressRecord::Kinmu,
                              &AddressRecord::Renmei};

// The text between several items of one field: "／" for joint names, an ideographic blank for the
// workplace, nothing for the name and addresses.
std::u32string_view SeparatorOf(int k) {
    return k == 6 ? U"／" : k == 5 ? U"\u3000" : U"";
}

// Writes the bytes of a saved list: lines as they stand, and new item values, in the file's encoding or, when
// asked, all of it in UTF-8.
class Output {
public:
    Output(const ImportSource& s, bool asUtf8) : m_cp932(WorkingIsCp932(s)), m_toUtf8(asUtf8) {}
    // Takes bytes already in the working encoding. Each piece is decoded by itself when
    // converting, so a call must not begin or end inside a two-byte character; the callers cut at
    // item and line borders.
    void raw(std::string_view bytes) {
        if (m_cp932 && m_toUtf8)
            m_bytes += ToUtf8(DecodeCp932(bytes));
        else
            m_bytes.append(bytes);
    }
    void value(std::u32string_view v, bool quoted) {
        if (quoted) {
            std::u32string q = U"\"";
            for (char32_t c : v) {
                q.push_back(c);
                if (c == U'"')
                    q.push_back(U'"');
            }
            q.push_back(U'"');
            text(q);
        } else {
            text(v);
        }
    }
    bool unencodable() const { return m_unencodable; }
    // Moves the bytes out, so it has to be the last use of the output.
    std::string take() { return std::move(m_bytes); }

private:
    void text(std::u32string_view v) {
        if (m_cp932 && !m_toUtf8) {
            size_t bad = 0;
            const std::string b = EncodeCp932(v, &bad);
            // Decoding the result again also catches a character that was encoded without an error
            // but comes back as a different one. The bytes are written all the same; the caller
            // learns of it through unencodable().
            if (bad != 0 || DecodeCp932(b) != v)
                m_unencodable = true;
            m_bytes += b;
        } else {
            m_bytes += ToUtf8(v);
        }
    }
    bool m_cp932;
    bool m_toUtf8;
    bool m_unencodable = false;
    std::string m_bytes;
};

// A line rewritten item by item: the items nobody changed as they stand, the others replaced.
struct LineItems {
    // A view, so the text of the line has to outlive this object.
    std::string_view line;
    std::vector<Span> spans;
    // Runs parallel to `spans`. An empty optional means the item is untouched, while an optional
    // holding an empty text means it is to be cleared.
    std::vector<std::optional<std::u32string>> replaced;
    bool cp932 = false;

    // Gives the item as the file has it, even after set() has replaced it, so later comparisons
    // still see the old value. Numbers outside the line give an empty text.
    std::u32string value(int item) const {
        if (item < 1 || size_t(item) > spans.size())
            return {};
        const Span& s = spans[size_t(item) - 1];
        return ItemValue(line.substr(s.begin, s.end - s.begin), cp932);
    }
    bool quoted(int item) const { return item >= 1 && size_t(item) <= spans.size() && spans[size_t(item) - 1].quoted; }
    void set(int item, std::u32string v) {
        if (item >= 1 && size_t(item) <= replaced.size())
            replaced[size_t(item) - 1] = std::move(v);
    }
};

// A changed field of several items: the unchanged items at its start and end stay, the changed middle goes
// into the one item between them, or into the first of several.
void SetJoinedField(LineItems& li, const std::vector<int>& items, std::u32string_view sep, const std::u32string& now,
                    ImportSaveNotes& notes) {
    // The items as reading brought them into the field: trimmed and widened.
    std::vector<std::u32string> parts;
    // The record holds the widened form, so the raw items could not be found in it.
    for (int item : items)
        parts.push_back(HanToZen(TrimBlanks(li.value(item))));
    size_t lead = 0;
    std::u32string prefix;
    size_t used = 0;
    // Walks forward over the items that still stand at the front of the new text. With 東京都, 港区, 芝
    // changed to 東京都中央区芝, the first item matches and the second does not, so `lead` stops at 1 and
    // `used` is 3.
    while (lead < parts.size()) {
        if (parts[lead].empty()) {
            ++lead;
            continue;
        }
        const std::u32string next = prefix + parts[lead] + std::u32string(sep);
        const std::u32string whole = prefix + parts[lead];
        if (now.starts_with(next)) {
            prefix = next;
            used = prefix.size();
            ++lead;
        } else if (lead + 1 == parts.size() && now == whole) {
            return; // nothing changed after all
        } else {
            break;
        }
    }
    size_t tail = parts.size();
    std::u32string suffix;
    // The same from the back: 芝 still ends the text and stays, which leaves 中央区 as the middle, and
    // only the second item is written.
    while (tail > lead) {
        if (parts[tail - 1].empty()) {
            --tail;
            continue;
        }
        const std::u32string next = std::u32string(sep) + parts[tail - 1] + suffix;
        // The length test keeps the end from claiming characters the front has already used. With
        // items 東京 and 京 and the new text 東京, the 京 inside 東京 is not counted a second time.
        if (now.size() >= used + next.size() && now.ends_with(next)) {
            suffix = next;
            --tail;
        } else {
            break;
        }
    }
    std::u32string middle = now.substr(used, now.size() - used - std::min(suffix.size(), now.size() - used));
    if (!suffix.empty() && middle.ends_with(sep))
        middle.resize(middle.size() - sep.size());
    if (tail == lead) {
        // Nothing of the old items is left between: the change goes into the first of them.
        if (lead >= parts.size())
            lead = parts.size() - 1;
        tail = lead + 1;
    }
    li.set(items[lead], middle);
    // The items after the first changed one are emptied, or their old text would be joined on
    // again at the next import. If all of 東京都, 港区, 芝 becomes 大阪府, the first takes it and the other
    // two are cleared.
    for (size_t i = lead + 1; i < tail; ++i)
        li.set(items[i], U"");
    if (tail - lead > 1)
        notes.joinedIntoFirst = true;
}

// A changed name kept as surname and given name in two items.
void SetSplitName(LineItems& li, int surnameItem, const std::vector<int>& givenItems, const std::u32string& now,
                  ImportSaveNotes& notes) {
    // The two items as reading brought them into the name: trimmed and widened.
    const std::u32string oldSurname = HanToZen(TrimBlanks(li.value(surnameItem)));
    std::u32string oldGiven;
    for (int item : givenItems)
        oldGiven += HanToZen(TrimBlanks(li.value(item)));
    const std::u32string name = TrimBlanks(now);
    std::u32string surname, given;
    const size_t blank = name.find_first_of(U" \u3000");
    // The tests run from the surest to the weakest. With 山田 and 太郎 in the file, 佐藤太郎 keeps the
    // given name, 山田花子 keeps the surname, and 佐藤 次郎 is cut at its blank. The length test here
    // keeps a name that is nothing but the old given name from leaving an empty surname.
    if (!oldGiven.empty() && name.size() > oldGiven.size() && name.ends_with(oldGiven)) {
        surname = TrimBlanks(name.substr(0, name.size() - oldGiven.size()));
        given = oldGiven;
    } else if (!oldSurname.empty() && name.starts_with(oldSurname)) {
        surname = oldSurname;
        given = TrimBlanks(name.substr(oldSurname.size()));
    } else if (blank != std::u32string::npos) {
        surname = TrimBlanks(name.substr(0, blank));
        given = TrimBlanks(name.substr(blank));
    } else {
        // With nothing to cut at, the whole name goes into the surname item and the given name is
        // cleared below; the note lets the caller tell the user.
        surname = name;
        notes.nameNotSplit = true;
    }
    // An item whose part did not change stays as it stands.
    if (surname != oldSurname)
        li.set(surnameItem, surname);
    if (!givenItems.empty() && given != oldGiven) {
        li.set(givenItems.front(), given);
        // The whole given name is in its first item now, so the others are cleared to keep it from
        // being read twice.
        for (size_t i = 1; i < givenItems.size(); ++i)
            li.set(givenItems[i], U"");
        if (givenItems.size() > 1)
            notes.joinedIntoFirst = true;
    }
}

// A name or joint name as reading composed it with its own honorific: "山田太郎（先生）" -> 山田太郎 and 先生.
std::u32string WithoutHonorific(std::u32string text, std::u32string* honorific) {
    // The last opening bracket counts, and only when the text ends with the closing one. For
    // 山田太郎（先生） it is at 4 of 8 characters, so two characters from position 5 are the honorific and
    // the text is cut to 4.
    const size_t open = text.rfind(U'（');
    if (text.ends_with(U"）") && open != std::u32string::npos) {
        if (honorific)
            *honorific = text.substr(open + 1, text.size() - open - 2);
        text.resize(open);
    } else if (honorific) {
        // Cleared rather than left alone, so that an honorific removed from the name is also
        // removed from its item.
        honorific->clear();
    }
    return text;
}

// The joint names of a list that keeps them in columns of their own ("／" between them in the record), each
// with its honorific item: every part back into its item.
void SetJointNames(LineItems& li, const ImportSource& s, const std::vector<int>& firstItems, const std::u32string& now) {
    std::vector<std::u32string> parts;
    for (size_t begin = 0; parts.size() < 3;) {
        // After two parts no further slash is looked for, so the third part takes all the rest,
        // slashes included.
        const size_t slash = parts.size() < 2 ? now.find_first_of(U"／/", begin) : std::u32string::npos;
        parts.push_back(now.substr(begin, slash == std::u32string::npos ? slash : slash - begin));
        if (slash == std::u32string::npos)
            break;
        begin = slash + 1;
    }
    const InportRenmeiKeisyouItems honorifics = RenmeiKeisyouItemsOfText(s.joint.renmeiKeisyou);
    const int items[3] = {firstItems.empty() ? 0 : firstItems.front(), InportFirstItem(s.joint.renmei2),
                          InportFirstItem(s.joint.renmei3)};
    for (size_t k = 0; k < 3; ++k) {
        std::u32string honorific;
        // A joint name that is no longer there gives an empty part and an empty honorific, which
        // clears its items.
        const std::u32string part = k < parts.size() ? TrimBlanks(WithoutHonorific(parts[k], &honorific)) : U"";
        // Compared in the widened and trimmed form, so an item that differs from the record only
        // in width or outer blanks keeps its bytes.
        if (items[k] > 0 && TrimBlanks(HanToZen(li.value(items[k]))) != part)
            li.set(items[k], part);
        if (k < honorifics.size() && honorifics[k] > 0 && HanToZen(li.value(honorifics[k])) != honorific)
            li.set(honorifics[k], honorific);
    }
}

void SetChangedFields(LineItems& li, const ImportSource& s, const AddressRecord& was, const AddressRecord& now,
                      ImportSaveNotes& notes) {
    const std::array<std::vector<int>, 9> of = ItemsOfFields(s.cols);
    for (int k = 0; k < 7; ++k) {
        const Field f = kFieldOf[k];
        // Each field is compared with the record as it was read; an equal one leaves its items
        // untouched.
        if (was.*f == now.*f)
            continue;
        std::u32string value = now.*f;
        if (k == 0 && !s.joint.keisyou.empty()) {
            // The record's own honorific goes back into its item.
            std::u32string honorific;
            // The honorific has to come off before the name is split below, or it would end up in
            // the given name's item.
            value = WithoutHonorific(value, &honorific);
            const int item = InportFirstItem(s.joint.keisyou);
            if (item > 0 && HanToZen(li.value(item)) != honorific)
                li.set(item, honorific);
        }
        if (k == 6 && s.joint.any()) {
            SetJointNames(li, s, of[6], value);
            continue;
        }
        if (k == 0) {
            // The first item of the name setting is the surname. Any further ones, followed by
            // those of InportCols 8, make up the given name: items 1 and 2 in setting 0 and 3 in
            // setting 8 give surname 1 and given name 2, 3.
            std::vector<int> given(of[0].begin() + (of[0].empty() ? 0 : 1), of[0].end());
            given.insert(given.end(), of[8].begin(), of[8].end());
            if (of[0].empty())
                continue;
            if (given.empty())
                li.set(of[0].front(), value);
            else
                SetSplitName(li, of[0].front(), given, value, notes);
            continue;
        }
        const std::vector<int>& items = of[size_t(k)];
        if (items.empty())
            continue;
        if (k == 6) {
            // Reading put the surname's width of blanks before a bare joint name; they are not the file's.
            const std::u32string old = li.value(items.front());
            // Blanks stay only when the file's own item began with one.
            if (old.empty() || !IsBlank(old.front()))
                value = TrimBlanks(value);
        }
        if (items.size() == 1)
            li.set(items.front(), value);
        else
            SetJoinedField(li, items, SeparatorOf(k), value, notes);
    }
}

void WriteLineItems(Output& out, const LineItems& li) {
    size_t at = 0;
    for (size_t i = 0; i < li.spans.size(); ++i) {
        const Span& sp = li.spans[i];
        if (!li.replaced[i])
            continue;
        // Copies everything since the last replaced item: commas, blanks and untouched items.
        // Giving the second item of "a, b,c" the value x writes "a, ", then x, then ",c".
        out.raw(li.line.substr(at, sp.begin - at));
        // An item that had quotes keeps them, whether the new value needs them or not.
        out.value(*li.replaced[i], sp.quoted || NeedsQuotes(*li.replaced[i]));
        at = sp.end;
    }
    out.raw(li.line.substr(at));
}

// A line for a record the editor added: its mapped items filled, the others empty.
void WriteNewLine(Output& out, const ImportSource& s, const AddressRecord& r, ImportSaveNotes& notes) {
    const std::array<std::vector<int>, 9> of = ItemsOfFields(s.cols);
    // Where there is a header this is its number of columns, so the new line is as wide as the
    // others. It is at least 1, so `values` is never empty.
    const size_t count = std::max<size_t>(s.items, 1);
    std::vector<std::u32string> values(count);
    auto put = [&](int item, const std::u32string& v) {
        if (item >= 1 && size_t(item) <= count)
            values[size_t(item) - 1] = v;
    };
    // A field with several items goes whole into its first one, and the others stay empty. The
    // name is left to the block below because it may need splitting.
    for (int k = 1; k < 7; ++k)
        if (!of[size_t(k)].empty())
            put(of[size_t(k)].front(), k == 6 ? TrimBlanks(r.*kFieldOf[k]) : r.*kFieldOf[k]);
    if (!of[0].empty()) {
        std::vector<int> given(of[0].begin() + 1, of[0].end());
        given.insert(given.end(), of[8].begin(), of[8].end());
        const std::u32string name = TrimBlanks(r.Name);
        // There is no old line to compare with, so a blank in the name is the only hint where the
        // surname ends.
        const size_t blank = name.find_first_of(U" \u3000");
        if (given.empty()) {
            put(of[0].front(), r.Name);
        } else if (blank != std::u32string::npos) {
            put(of[0].front(), TrimBlanks(name.substr(0, blank)));
            put(given.front(), TrimBlanks(name.substr(blank)));
        } else {
            put(of[0].front(), name);
            notes.nameNotSplit = true;
        }
    }
    for (size_t i = 0; i < count; ++i) {
        if (i > 0)
            out.raw(",");
        out.value(values[i], s.quoteAll || NeedsQuotes(values[i]));
    }
    // The line end is written at once, so a record that follows can start straight away.
    out.raw(s.lineEnd);
}

bool HasLineEnd(std::string_view line) {
    return !line.empty() && (line.back() == '\n' || line.back() == '\r');
}

std::string EncodeUtf16(std::u32string_view text, bool bigEndian) {
    // The byte order mark comes first, in the same byte order as the units after it.
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    auto unit = [&](char32_t u) {
        const char hi = char((u >> 8) & 0xFF), lo = char(u & 0xFF);
        out.push_back(bigEndian ? hi : lo);
        out.push_back(bigEndian ? lo : hi);
    };
    for (char32_t c : text) {
        if (c >= 0x10000) {
            // Characters above U+FFFF take two units. For U+20BB7 the rest is 0x10BB7, whose upper
            // bits give 0xD842 and lower ten bits 0xDFB7.
            c -= 0x10000;
            unit(0xD800 + (c >> 10));
            unit(0xDC00 + (c & 0x3FF));
        } else {
            unit(c);
        }
    }
    return out;
}

} // namespace

// Returns nullptr when the file cannot be read, and a source with `perLine` still false when its
// lines cannot be matched to the records. `records` has to be in the order of the file, since line
// and record are paired by position.
std::shared_ptr<const ImportSource> KeepImportSource(const std::string& path, const std::array<std::u32string, 9>& cols,
                                                     bool header, const std::vector<AddressRecord>& records,
                                                     const InportJointItems& joint) {
    std::string bytes;
    if (ReadFileBytes(path, bytes) != ReadFileStatus::Ok)
        return nullptr;
    const ListSource source = ListSourceOfBytes(bytes);
    if (source.error != 0)
        return nullptr;
    auto kept = std::make_shared<ImportSource>();
    kept->encoding = source.encoding;
    kept->workbook = source.workbook;
    kept->cols = cols;
    kept->joint = joint;
    // Taken from the file's own bytes, not the working ones, because ImportFileUnchanged compares
    // it with the file as it is on disk.
    kept->digest = Digest(bytes);
    const std::string working = WorkingBytes(bytes, source);
    const size_t perRecord = size_t(std::max(InportFirstItem(cols[7]), 0));
    kept->items = perRecord;
    std::vector<ScannedLine> lines;
    if (!ScanLines(working, lines))
        return kept;
    const bool cp932 = WorkingIsCp932(*kept);
    size_t first = 0;
    if (header && !lines.empty()) {
        for (const Span& sp : lines[0].items)
            kept->headings.push_back(ItemValue(std::string_view(working).substr(sp.begin, sp.end - sp.begin), cp932));
        // The header's own width replaces the setting's count, so columns beyond the mapped ones
        // are known too.
        kept->items = lines[0].items.size();
        first = 1;
    } else {
        // Without a header, records stand one to a line only where every line holds one record's items.
        for (const ScannedLine& l : lines)
            if (l.items.size() != perRecord)
                return kept;
    }
    // A different count means line i does not hold record i, and writing by line would put changes
    // into the wrong records.
    if (lines.size() - first != records.size())
        return kept;
    kept->perLine = true;
    const std::string_view w(working);
    // With no record lines at all, the whole text becomes the lead and is written back as it is.
    const size_t recordsBegin = first < lines.size() ? lines[first].begin : w.size();
    kept->lead = std::string(w.substr(0, recordsBegin));
    for (size_t i = first; i < lines.size(); ++i) {
        ImportSource::Line line;
        line.bytes = std::string(w.substr(lines[i].begin, lines[i].end - lines[i].begin));
        // What lies between this line and the next, such as blank lines, goes with this one. Lead,
        // lines and these pieces together therefore give back the working bytes without a gap.
        const size_t next = i + 1 < lines.size() ? lines[i + 1].begin : w.size();
        line.after = std::string(w.substr(lines[i].end, next - lines[i].end));
        // The state to compare with at saving; it decides whether the line is copied or rewritten.
        line.asRead = records[i - first];
        kept->lines.push_back(std::move(line));
    }
    // The first line, a header included, decides whether new lines quote all their items.
    const ScannedLine& sample = lines.empty() ? ScannedLine{} : lines.front();
    kept->quoteAll = !sample.items.empty() && std::all_of(sample.items.begin(), sample.items.end(),
                                                          [](const Span& s) { return s.quoted; });
    const size_t end = working.find_first_of("\r\n");
    if (end != std::string::npos)
        kept->lineEnd = working.compare(end, 2, "\r\n") == 0 ? "\r\n" : working.substr(end, 1);
    return kept;
}

// Expects the entries in the order in which they were imported, before any are moved, added or
// deleted. After this each entry carries its line number with it. Without matched lines the source
// is attached, but no entry is linked to a line.
void AttachImportSource(AddressBook& book, std::shared_ptr<const ImportSource> source) {
    book.Source = std::move(source);
    if (!book.Source || !book.Source->perLine)
        return;
    for (size_t i = 0; i < book.Source->lines.size() && AddressBook::isEntryIndex(int(i)); ++i)
        book.entry(int(i)).SourceLine = int(i);
}

// `book.Source` must be set, as it is used without a test. Lines come out in the order of the
// entries, and the line of a deleted entry is simply not written.
std::string ImportFileBytes(const AddressBook& book, int count, bool asUtf8, ImportSaveNotes& notes) {
    const ImportSource& s = *book.Source;
    const bool cp932 = WorkingIsCp932(s);
    // A workbook goes into a CSV of its own, UTF-8 with a mark, as spreadsheets read it.
    const bool toUtf8 = asUtf8 || s.workbook != WorkbookKind::None;
    Output out(s, toUtf8);
    out.raw(s.lead);
    bool open = false; // the last line written has no line end
    for (int i = 0; i < count && AddressBook::isEntryIndex(i); ++i) {
        const AddressRecord& r = book.entry(i);
        // The list's last line may have had no line end. When another record now follows it, one
        // is put in between, or the two would run together.
        if (open)
            out.raw(s.lineEnd);
        const int line = r.SourceLine;
        // An entry without a line of its own, or with a number outside the kept lines, is written
        // as a new record.
        if (line < 0 || size_t(line) >= s.lines.size()) {
            WriteNewLine(out, s, r, notes);
            open = false;
            continue;
        }
        const ImportSource::Line& l = s.lines[size_t(line)];
        if (r == l.asRead) {
            out.raw(l.bytes);
        } else {
            LineItems li;
            li.line = l.bytes;
            li.cp932 = cp932;
            std::vector<ScannedLine> scanned;
            // The kept line is scanned by itself, so that the item positions count from its own
            // first byte.
            ScanLines(l.bytes, scanned);
            if (!scanned.empty())
                li.spans = scanned.front().items;
            // Has to follow the filling of `spans`: WriteLineItems reads both with the same index.
            li.replaced.resize(li.spans.size());
            SetChangedFields(li, s, l.asRead, r, notes);
            WriteLineItems(out, li);
        }
        out.raw(l.after);
        open = !HasLineEnd(l.bytes) && l.after.empty();
    }
    notes.unencodable = out.unencodable();
    std::string bytes = out.take();
    // This comes before the switch because the text is UTF-8 now, whatever encoding the list had.
    if (toUtf8)
        return "\xEF\xBB\xBF" + bytes;
    switch (s.encoding) {
    case ListEncoding::Utf8Mark:
        return "\xEF\xBB\xBF" + bytes;
    case ListEncoding::Utf16Le:
    case ListEncoding::Utf16Be:
        // UTF-16 lists were handled as UTF-8 all along and are turned back only here; EncodeUtf16
        // adds the mark.
        return EncodeUtf16(FromUtf8(bytes), s.encoding == ListEncoding::Utf16Be);
    default:
        return bytes;
    }
}

std::string CsvTwinPath(const std::string& path) {
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a folder name: "a.b/list" becomes "a.b/list.csv",
    // while "a/list.xlsx" becomes "a/list.csv".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path + ".csv";
    return path.substr(0, dot) + ".csv";
}

// A file that can no longer be read counts as changed.
bool ImportFileUnchanged(const ImportSource& source, const std::string& path) {
    std::string bytes;
    return ReadFileBytes(path, bytes) == ReadFileStatus::Ok && Digest(bytes) == source.digest;
}

// The joint name is asked for first, so a list with both a joint name and a workplace becomes the
// joint-name kind, and DroppedItems then counts the workplace among what is lost.
std::u32string ConversionKind(const std::array<std::u32string, 9>& cols) {
    if (InportFirstItem(cols[6]) > 0)
        return std::u32string(file_kind::Renmei);
    if (InportFirstItem(cols[5]) > 0)
        return std::u32string(file_kind::Kinmu);
    return std::u32string(file_kind::Kojin);
}

std::u32string DroppedItems(const ImportSource& source, std::u32string_view kind) {
    const std::array<std::vector<int>, 9> of = ItemsOfFields(source.cols);
    // Indexed by item number, with slot 0 unused. The bounds tests below are needed because the
    // settings may count more items per record than the header line has.
    std::vector<bool> kept(source.items + 1, false);
    for (int k : {0, 1, 2, 3, 4, 8})
        for (int item : of[size_t(k)])
            if (size_t(item) <= source.items)
                kept[size_t(item)] = true;
    // The kind decides which one of the two further fields is kept, the joint name (6) or the
    // workplace (5); -1 keeps neither.
    const int sixth = kind == file_kind::Renmei ? 6 : kind == file_kind::Kinmu ? 5 : -1;
    if (sixth > 0)
        for (int item : of[size_t(sixth)])
            if (size_t(item) <= source.items)
                kept[size_t(item)] = true;
    // The record's honorific stays with the name; the further joint names and theirs with the joint name.
    std::vector<int> alsoKept = {InportFirstItem(source.joint.keisyou)};
    if (sixth == 6) {
        alsoKept.push_back(InportFirstItem(source.joint.renmei2));
        alsoKept.push_back(InportFirstItem(source.joint.renmei3));
        for (int item : RenmeiKeisyouItemsOfText(source.joint.renmeiKeisyou))
            alsoKept.push_back(item);
    }
    for (int item : alsoKept)
        if (item > 0 && size_t(item) <= source.items)
            kept[size_t(item)] = true;
    std::u32string dropped;
    for (size_t i = 1; i <= source.items; ++i) {
        if (kept[i])
            continue;
        // A column without a heading, or with a blank one, is named by its number, such as 項目5.
        std::u32string name = i <= source.headings.size() ? TrimBlanks(source.headings[i - 1]) : std::u32string();
        if (name.empty())
            name = U"項目" + FromUtf8(std::to_string(i));
        if (!dropped.empty())
            dropped += U"、";
        dropped += name;
    }
    return dropped;
}

} // namespace varnel
