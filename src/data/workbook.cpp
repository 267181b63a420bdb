/*
 * Turns the bytes of a spreadsheet into rows of text, and such rows into the quoted-item text of a
 * list. WorkbookKindOf judges by the leading signature and, for a ZIP, by the parts inside;
 * ReadWorkbookRows then picks one of three readers. The two ZIP formats pass through Archive and
 * ParseXml into a handler struct that follows the elements, the older binary format through FreeXL
 * on a memory file. All three fill a SheetBuilder row by row, and Finished makes the result from
 * it. Size limits are checked while reading, and a reader that stops early leaves it to a later
 * check to report TooLarge.
 */
#include "data/workbook.h"

#include "data/quoted_items.h"
#include "host/loaded_library.h"
#include "text/codec.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <dlfcn.h>
#include <expat.h>
#include <freexl.h>
#include <optional>
#include <sys/mman.h>
#include <unistd.h>
#include <zip.h>

namespace varnel {

namespace {

constexpr std::string_view kZipSignature = "PK\x03\x04";
constexpr std::string_view kOleSignature = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
// Far more rows than any address list has (the reader stops at 999 records); a sheet with more is refused
// before its rows take up memory.
constexpr size_t kMaxRows = 100000;

// Collects the rows of a sheet: columns stay in place, trailing empty cells and empty rows are left out, and
// repeated rows and cells expand only as far as they hold text.
class SheetBuilder {
public:
    void beginRow() {
        m_row.clear();
        m_next = 1;
    }
    // A cell at `column` (1-based; 0 for the one after the last), `repeat` times.
    void cell(size_t column, const std::u32string& text, size_t repeat = 1) {
        if (column == 0)
            column = m_next;
        // Moves on before the test for empty text, so empty cells still take up their columns:
        // "A", an empty cell repeated 3 times, then "B" puts "B" in column 5.
        m_next = column + repeat;
        if (text.empty() || column > kWorkbookMaxItems)
            return;
        // A repeat that runs past the item limit is cut there, so a filler cell stretched to the
        // sheet's edge costs no more than the limit.
        const size_t last = std::min(column + repeat - 1, kWorkbookMaxItems);
        // Fills the gap left by skipped columns with empty items: a cell at column 4 after one at
        // column 1 first grows the row to 3.
        if (m_row.size() < column - 1)
            m_row.resize(column - 1);
        for (size_t c = column; c <= last; ++c) {
            if (m_row.size() < c)
                m_row.resize(c);
            m_row[c - 1] = text;
            m_chars += text.size();
        }
    }
    void endRow(size_t repeat = 1) {
        // cell() grows the row only for text, so a row without any has size 0 and is dropped here
        // before its repeat count matters.
        if (m_row.empty())
            return;
        // The limit is tested before each copy, so a huge repeat count stops soon after passing
        // it.
        for (size_t i = 0; i < repeat && !tooLarge(); ++i) {
            m_rows.push_back(m_row);
            // The first copy's characters were already counted in cell(); only the further copies
            // are added.
            if (i > 0)
                for (const std::u32string& item : m_row)
                    m_chars += item.size();
        }
        m_row.clear();
    }
    // Reaching a limit exactly is still allowed: 100000 rows pass, and one more makes the sheet
    // too large.
    bool tooLarge() const { return m_rows.size() > kMaxRows || m_chars > kWorkbookMaxTextChars; }
    // Moves the rows out, so it is meant as the last call on a builder.
    std::vector<std::vector<std::u32string>> take() { return std::move(m_rows); }

private:
    std::vector<std::u32string> m_row;
    // The 1-based column that a cell without a reference of its own takes.
    size_t m_next = 1;
    // Characters stored so far, with repeated cells and rows counted as often as they are stored.
    size_t m_chars = 0;
    std::vector<std::vector<std::u32string>> m_rows;
};

// The part of an element's or attribute's name after its namespace (the parser is namespace-aware and names
// them "URI|local").
std::string_view LocalName(const XML_Char* name) {
    std::string_view n(name);
    // Searching from the end means that a bar inside the URI does no harm. A name without a
    // namespace comes back whole. The view points into expat's string, so it must not be kept
    // after the callback.
    const size_t bar = n.rfind('|');
    return bar == std::string_view::npos ? n : n.substr(bar + 1);
}

// expat passes names and values in turn, ended by a null. The first attribute with this local name
// is taken whatever its namespace; case matters.
const XML_Char* Attribute(const XML_Char** attrs, std::string_view local) {
    for (size_t i = 0; attrs[i]; i += 2)
        if (LocalName(attrs[i]) == local)
            return attrs[i + 1];
    return nullptr;
}

// The fallback serves for a missing, unreadable, overflowing or zero count, so with a fallback of
// 1 the result is at least 1.
size_t CountAttribute(const XML_Char** attrs, std::string_view local, size_t fallback) {
    const XML_Char* v = Attribute(attrs, local);
    if (!v)
        return fallback;
    size_t n = 0;
    const auto [end, ec] = std::from_chars(v, v + std::strlen(v), n);
    return ec == std::errc() && n > 0 ? n : fallback;
}

// Runs an expat parse over `xml` with `handler`'s start, end and text callbacks. False when the XML is
// broken; a handler may stop the parse early, which is no failure.
template <typename Handler> bool ParseXml(std::string_view xml, Handler& handler) {
    // The destructor frees the parser on every way out. The '|' given here is the separator
    // LocalName looks for.
    struct Parser {
        XML_Parser p = XML_ParserCreateNS(nullptr, '|');
        ~Parser() { XML_ParserFree(p); }
    } parser;
    if (!parser.p)
        return false;
    XML_SetUserData(parser.p, &handler);
    XML_SetElementHandler(
        parser.p,
        [](void* h, const XML_Char* name, const XML_Char** attrs) {
            static_cast<Handler*>(h)->start(LocalName(name), attrs);
        },
        [](void* h, const XML_Char* name) { static_cast<Handler*>(h)->end(LocalName(name)); });
    XML_SetCharacterDataHandler(parser.p, [](void* h, const XML_Char* s, int len) {
        static_cast<Handler*>(h)->text(std::string_view(s, size_t(len)));
    });
    // Must be set before XML_Parse, because the handlers stop the parse through it. It is no
    // longer valid once this function returns.
    handler.parser = parser.p;
    // The whole document goes in as one final piece, so XML that breaks off is an error. The
    // length is passed as an int and must fit in one.
    const XML_Status status = XML_Parse(parser.p, xml.data(), int(xml.size()), XML_TRUE);
    if (status == XML_STATUS_OK)
        return true;
    // A handler's XML_StopParser ends up here and counts as success, so callers must check the
    // handler's own state to learn whether a limit was the reason.
    return XML_GetErrorCode(parser.p) == XML_ERROR_ABORTED;
}

// libzip and FreeXL are opened when the first workbook is read, not at every start of the program: most
// runs read no workbook, and libzip brings libcrypto and libbzip2 along (together some milliseconds of every
// start). Without them a workbook cannot be read, and says so.
struct ZipLibrary {
    // decltype takes the types from the library's header without using the functions, so the
    // program needs no link to the library.
    decltype(&::zip_error_init) errorInit = nullptr;
    decltype(&::zip_error_fini) errorFini = nullptr;
    decltype(&::zip_source_buffer_create) sourceBufferCreate = nullptr;
    decltype(&::zip_source_free) sourceFree = nullptr;
    decltype(&::zip_open_from_source) openFromSource = nullptr;
    decltype(&::zip_discard) discard = nullptr;
    decltype(&::zip_name_locate) nameLocate = nullptr;
    decltype(&::zip_fopen_index) fopenIndex = nullptr;
    decltype(&::zip_fread) fread = nullptr;
    decltype(&::zip_fclose) fclose = nullptr;
};

// The library, or null when it is not installed.
const ZipLibrary* Zip() {
    // Runs once per run of the program, and a failure is remembered too: later calls get the same
    // null without another search.
    static const ZipLibrary* const library = []() -> const ZipLibrary* {
        static ZipLibrary z;
        void* lib = dlopen("libzip.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!lib)
            return nullptr;
        // One function that cannot be bound makes the whole library count as missing, so callers
        // need to test only the table pointer, not its members.
        const bool ok =
            BindSymbol(lib, z.errorInit, "zip_error_init") && BindSymbol(lib, z.errorFini, "zip_error_fini") &&
            BindSymbol(lib, z.sourceBufferCreate, "zip_source_buffer_create") &&
            BindSymbol(lib, z.sourceFree, "zip_source_free") &&
            BindSymbol(lib, z.openFromSource, "zip_open_from_source") && BindSymbol(lib, z.discard, "zip_discard") &&
            BindSymbol(lib, z.nameLocate, "zip_name_locate") && BindSymbol(lib, z.fopenIndex, "zip_fopen_index") &&
            BindSymbol(lib, z.fread, "zip_fread") && BindSymbol(lib, z.fclose, "zip_fclose");
        return ok ? &z : nullptr; // the library stays open for the rest of the run
    }();
    return library;
}

// The same arrangement as ZipLibrary, but loaded on its own: without FreeXL the ZIP formats can
// still be read, and the other way round.
struct XlsLibrary {
    decltype(&::freexl_open) open = nullptr;
    decltype(&::freexl_close) close = nullptr;
    decltype(&::freexl_select_active_worksheet) selectActiveWorksheet = nullptr;
    decltype(&::freexl_worksheet_dimensions) worksheetDimensions = nullptr;
    decltype(&::freexl_get_cell_value) getCellValue = nullptr;
};

const XlsLibrary* Xls() {
    static const XlsLibrary* const library = []() -> const XlsLibrary* {
        static XlsLibrary x;
        void* lib = dlopen("libfreexl.so.1", RTLD_NOW | RTLD_LOCAL);
        if (!lib)
            return nullptr;
        const bool ok = BindSymbol(lib, x.open, "freexl_open") && BindSymbol(lib, x.close, "freexl_close") &&
                        BindSymbol(lib, x.selectActiveWorksheet, "freexl_select_active_worksheet") &&
                        BindSymbol(lib, x.worksheetDimensions, "freexl_worksheet_dimensions") &&
                        BindSymbol(lib, x.getCellValue, "freexl_get_cell_value");
        return ok ? &x : nullptr;
    }();
    return library;
}

// A ZIP archive in memory, read part by part within one budget of uncompressed bytes.
class Archive {
public:
    // The 0 passed with the buffer tells libzip neither to copy nor to free it, so `bytes` must
    // outlive the archive. On failure m_zip stays null, which has() and read() both allow for.
    explicit Archive(std::string_view bytes, const ZipLibrary& zip) : m_lib(zip) {
        zip_error_t error;
        m_lib.errorInit(&error);
        zip_source_t* source = m_lib.sourceBufferCreate(bytes.data(), bytes.size(), 0, &error);
        if (source) {
            m_zip = m_lib.openFromSource(source, ZIP_RDONLY, &error);
            // An opened archive owns its source; when opening fails the source is still ours and
            // has to be freed here.
            if (!m_zip)
                m_lib.sourceFree(source);
        }
        m_lib.errorFini(&error);
    }
    ~Archive() {
        // Discarding frees the archive without trying to write anything back.
        if (m_zip)
            m_lib.discard(m_zip);
    }
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    bool opened() const { return m_zip != nullptr; }
    bool has(const std::string& name) const { return m_zip && m_lib.nameLocate(m_zip, name.c_str(), 0) >= 0; }

    // The uncompressed bytes of a part; nothing when it is missing or broken, or when the budget ran out
    // (then tooLarge() says so).
    std::optional<std::string> read(const std::string& name) {
        if (!m_zip)
            return std::nullopt;
        const zip_int64_t index = m_lib.nameLocate(m_zip, name.c_str(), 0);
        if (index < 0)
            return std::nullopt;
        zip_file_t* file = m_lib.fopenIndex(m_zip, zip_uint64_t(index), 0);
        if (!file)
            return std::nullopt;
        std::string out;
        char buffer[65536];
        bool ok = true;
        // The size is found by unpacking piece by piece, not taken from the archive's directory,
        // so the budget holds whatever the directory says.
        for (;;) {
            const zip_int64_t n = m_lib.fread(file, buffer, sizeof buffer);
            if (n < 0) {
                ok = false;
                break;
            }
            if (n == 0)
                break;
            // Tested before the piece is appended, so the text kept never exceeds the budget.
            if (m_used + size_t(n) > kWorkbookMaxPartBytes) {
                m_tooLarge = true;
                ok = false;
                break;
            }
            m_used += size_t(n);
            out.append(buffer, size_t(n));
        }
        m_lib.fclose(file);
        if (!ok)
            return std::nullopt;
        return out;
    }
    bool tooLarge() const { return m_tooLarge; }

private:
    const ZipLibrary& m_lib;
    zip_t* m_zip = nullptr;
    // Adds up over every read() of this archive, not per part; a part read twice counts twice.
    size_t m_used = 0;
    bool m_tooLarge = false;
};

WorkbookRows Failed(WorkbookStatus status) {
    WorkbookRows r;
    r.status = status;
    return r;
}

WorkbookRows Finished(SheetBuilder& sheet) {
    // A parse stopped at a limit looks like success to ParseXml, so this test keeps a cut-off
    // sheet from being returned as a whole one.
    if (sheet.tooLarge())
        return Failed(WorkbookStatus::TooLarge);
    WorkbookRows r;
    r.rows = sheet.take();
    return r;
}

// ---- .xlsx ----

// Excel writes characters XML cannot hold as _xHHHH_ (a carriage return is _x000D_).
std::string UnescapeXlsx(std::string text) {
    if (text.find("_x") == std::string::npos)
        return text;
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned code = 0;
        // In "_x0041_" the digits stand at i + 2 to i + 5 and the closing underscore at i + 6. The
        // result is "A", and `i += 6` with the loop's own step passes all seven characters.
        if (text[i] == '_' && i + 6 < text.size() && text[i + 1] == 'x' && text[i + 6] == '_') {
            const auto [end, ec] = std::from_chars(text.data() + i + 2, text.data() + i + 6, code, 16);
            // All four characters must be hex digits, so "_x00G1_" stays as it is. Decoded text is
            // not scanned again: "_x005F_x000D_" becomes the literal "_x000D_".
            if (ec == std::errc() && end == text.data() + i + 6) {
                out += ToUtf8(std::u32string(1, char32_t(code)));
                i += 6;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

// The text of <t> elements inside `item` elements (shared strings' <si>, a cell's <is>), leaving out the
// phonetic guide runs (<rPh>) that Japanese Excel stores beside the text.
struct RichText {
    // Counts the open <rPh> elements; while it is above zero a <t> does not switch inT on.
    int phonetic = 0;
    bool inT = false;
    std::string text;
    void start(std::string_view name) {
        if (name == "rPh")
            ++phonetic;
        else if (name == "t" && phonetic == 0)
            inT = true;
    }
    void end(std::string_view name) {
        if (name == "rPh")
            --phonetic;
        else if (name == "t")
            inT = false;
    }
    // expat may deliver one text in several calls, so pieces are appended. Whitespace between
    // elements arrives with inT off and is dropped.
    void chars(std::string_view s) {
        if (inT)
            text.append(s);
    }
};

// Collects the workbook's common string table. Cells refer to it by position, so the order of
// `strings` must be the order of the <si> elements.
struct SharedStrings {
    XML_Parser parser = nullptr;
    std::vector<std::u32string> strings;
    size_t chars = 0;
    bool inItem = false;
    RichText item;
    void start(std::string_view name, const XML_Char**) {
        if (name == "si") {
            inItem = true;
            item = {};
        } else if (inItem) {
            item.start(name);
        }
    }
    void end(std::string_view name) {
        if (name == "si") {
            inItem = false;
            // An empty item is stored as well; leaving it out would shift the index of every
            // string after it.
            strings.push_back(FromUtf8(UnescapeXlsx(std::move(item.text))));
            chars += strings.back().size();
            // Stopping here still counts as a successful parse, so ReadXlsx looks at `chars`
            // afterwards.
            if (chars > kWorkbookMaxTextChars)
                XML_StopParser(parser, XML_FALSE);
        } else if (inItem) {
            item.end(name);
        }
    }
    void text(std::string_view s) {
        if (inItem)
            item.chars(s);
    }
};

// "BC12" -> column 55; 0 when the reference has no letters.
size_t ColumnOfReference(const char* ref) {
    size_t column = 0;
    for (; *ref >= 'A' && *ref <= 'Z'; ++ref) {
        // Letters are digits from 1 to 26: "B" gives 2, then "C" gives 2 * 26 + 3 = 55. The row
        // number ends the loop.
        column = column * 26 + size_t(*ref - 'A' + 1);
        // The cap also keeps a long run of letters from overflowing the product.
        if (column > 20000)
            return 20000; // past any sheet's last column; left out like every cell past the limit
    }
    return column;
}

// Follows one cell at a time: the start of <c> clears the state, <v> or <is> fills it, and the end
// of <c> hands the finished text to the builder.
struct XlsxSheet {
    XML_Parser parser = nullptr;
    // Must be set before the parse and stay valid through it; cellText() looks up cells of type
    // "s" here.
    const std::vector<std::u32string>* shared = nullptr;
    SheetBuilder sheet;
    bool inCell = false;
    size_t column = 0;
    std::string type;
    std::string value;
    bool inValue = false;
    bool inInline = false;
    RichText inlineText;

    void start(std::string_view name, const XML_Char** attrs) {
        if (name == "row") {
            sheet.beginRow();
        } else if (name == "c") {
            inCell = true;
            const XML_Char* r = Attribute(attrs, "r");
            // Cells left out of the XML show only as a jump in the references. Without a
            // reference, 0 lets the builder count on from the cell before.
            column = r ? ColumnOfReference(r) : 0;
            const XML_Char* t = Attribute(attrs, "t");
            type = t ? t : "";
            value.clear();
            inlineText = {};
        } else if (inCell && name == "v") {
            inValue = true;
        } else if (inCell && name == "is") {
            inInline = true;
        } else if (inInline) {
            inlineText.start(name);
        }
    }
    void end(std::string_view name) {
        if (name == "row") {
            sheet.endRow();
            // Checked once per row, so the builder may pass the limit by the rest of the current
            // row before the parse stops.
            if (sheet.tooLarge())
                XML_StopParser(parser, XML_FALSE);
        } else if (name == "c") {
            inCell = false;
            sheet.cell(column, cellText());
        } else if (name == "v") {
            inValue = false;
        } else if (name == "is") {
            inInline = false;
        } else if (inInline) {
            inlineText.end(name);
        }
    }
    // Text of a cell's other children, such as a formula in <f>, meets neither flag and is
    // dropped; the stored result in <v> is what counts.
    void text(std::string_view s) {
        if (inValue)
            value.append(s);
        else if (inInline)
            inlineText.chars(s);
    }
    std::u32string cellText() const {
        // Comes before the test for an empty value, because inline text is never in `value`.
        if (type == "inlineStr")
            return FromUtf8(UnescapeXlsx(inlineText.text));
        // Without this an empty cell of type "b" would read as FALSE.
        if (value.empty())
            return {};
        if (type == "s") {
            size_t index = 0;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), index);
            // An index that cannot be read or lies past the table gives an empty cell rather than
            // failing the sheet.
            return ec == std::errc() && index < shared->size() ? (*shared)[index] : std::u32string();
        }
        if (type == "b")
            return value == "1" ? U"TRUE" : U"FALSE";
        // These types hold their value as text already, so it must not go through the number
        // formatting below.
        if (type == "str" || type == "e" || type == "d")
            return FromUtf8(UnescapeXlsx(value));
        // A cell with no type, or one not named above, is tried as a number: "1.2E3" becomes
        // "1200". If that fails, the raw text is kept.
        double number = 0;
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
        return ec == std::errc() ? CellNumberText(number) : FromUtf8(value);
    }
};

// The first sheet's part: the workbook's first <sheet>, through the workbook's relationships.
struct FirstSheetId {
    XML_Parser parser = nullptr;
    std::string id;
    void start(std::string_view name, const XML_Char** attrs) {
        if (name != "sheet")
            return;
        // This finds the relationship id (r:id); the attribute sheetId has another local name and
        // does not match.
        if (const XML_Char* v = Attribute(attrs, "id"))
            id = v;
        // Stops at the first <sheet> even if it has no id; ReadXlsx then keeps its default part
        // name unless a relationship matches.
        XML_StopParser(parser, XML_FALSE);
    }
    void end(std::string_view) {}
    void text(std::string_view) {}
};

// Reads to the end without stopping, since the sheet and the shared strings may be listed in
// either order.
struct Relationships {
    XML_Parser parser = nullptr;
    std::string wantedId;
    std::string target;
    std::string sharedStrings;
    void start(std::string_view name, const XML_Char** attrs) {
        if (name != "Relationship")
            return;
        const XML_Char* id = Attribute(attrs, "Id");
        const XML_Char* type = Attribute(attrs, "Type");
        const XML_Char* to = Attribute(attrs, "Target");
        if (!to)
            return;
        if (id && wantedId == id)
            target = to;
        // Only the end of the type is compared, because the URI before it differs between the
        // transitional and strict forms of the format.
        if (type && std::string_view(type).ends_with("/sharedStrings"))
            sharedStrings = to;
    }
    void end(std::string_view) {}
    void text(std::string_view) {}
};

// A relationship's target as a part name: relative to xl/, or absolute from the archive's root.
std::string XlPart(const std::string& target) {
    // "/xl/worksheets/sheet2.xml" and "worksheets/sheet2.xml" both give
    // "xl/worksheets/sheet2.xml", as part names have no leading slash.
    if (target.starts_with("/"))
        return target.substr(1);
    return "xl/" + target;
}

WorkbookRows ReadXlsx(std::string_view bytes) {
    const ZipLibrary* lib = Zip();
    if (!lib)
        return Failed(WorkbookStatus::ReaderMissing);
    Archive zip(bytes, *lib);
    // Evaluated at the moment of failure: read() returns nothing both for a bad part and for a
    // spent budget, and the archive tells which it was.
    auto broken = [&] { return Failed(zip.tooLarge() ? WorkbookStatus::TooLarge : WorkbookStatus::Damaged); };
    const std::optional<std::string> workbook = zip.read("xl/workbook.xml");
    if (!workbook)
        return broken();
    FirstSheetId first;
    if (!ParseXml(*workbook, first))
        return broken();
    // The customary names, kept when the relationships are missing, broken or do not name the
    // part.
    std::string sheetPart = "xl/worksheets/sheet1.xml";
    std::string sharedPart = "xl/sharedStrings.xml";
    if (const std::optional<std::string> rels = zip.read("xl/_rels/workbook.xml.rels")) {
        Relationships r;
        r.wantedId = first.id;
        if (ParseXml(*rels, r)) {
            if (!r.target.empty())
                sheetPart = XlPart(r.target);
            if (!r.sharedStrings.empty())
                sharedPart = XlPart(r.sharedStrings);
        }
    } else if (zip.tooLarge()) {
        // Missing relationships are tolerated, but a spent budget is not.
        return broken();
    }
    SharedStrings shared;
    // A workbook need not have this part, for example when its cells hold only numbers. If it is
    // there it must be read in full before the sheet, whose cells look their text up in it.
    if (zip.has(sharedPart)) {
        const std::optional<std::string> xml = zip.read(sharedPart);
        if (!xml || !ParseXml(*xml, shared))
            return broken();
        if (shared.chars > kWorkbookMaxTextChars)
            return Failed(WorkbookStatus::TooLarge);
    }
    const std::optional<std::string> xml = zip.read(sheetPart);
    if (!xml)
        return broken();
    XlsxSheet sheet;
    sheet.shared = &shared.strings;
    if (!ParseXml(*xml, sheet))
        return broken();
    return Finished(sheet.sheet);
}

// ---- .ods ----

struct OdsSheet {
    XML_Parser parser = nullptr;
    SheetBuilder sheet;
    int tables = 0;     // table:table elements begun
    int tableDepth = 0; // nesting inside the first one
    bool inRow = false;
    size_t rowRepeat = 1;
    bool inCell = false;
    size_t cellRepeat = 1;
    // Depth of open cell notes. A note has paragraphs of its own, which must not run into the
    // cell's text.
    int annotation = 0;
    int paragraphDepth = 0;
    int paragraphs = 0;
    std::string text_;

    // Cells here carry no reference, so a column is known only by counting. Covered cells of a
    // merged range and repeated cells are therefore followed like the others, or later cells would
    // move left.
    void start(std::string_view name, const XML_Char** attrs) {
        if (name == "table") {
            ++tables;
            if (tables > 1 && tableDepth == 0)
                XML_StopParser(parser, XML_FALSE); // only the first sheet
            ++tableDepth;
            return;
        }
        if (tableDepth == 0)
            return;
        if (name == "table-row") {
            inRow = true;
            // The count stands only in the start tag, so it is kept until the row ends and its
            // cells are known.
            rowRepeat = CountAttribute(attrs, "number-rows-repeated", 1);
            sheet.beginRow();
        } else if (inRow && (name == "table-cell" || name == "covered-table-cell")) {
            inCell = true;
            cellRepeat = CountAttribute(attrs, "number-columns-repeated", 1);
            text_.clear();
            paragraphs = 0;
        } else if (inCell && name == "annotation") {
            ++annotation;
        } else if (inCell && annotation == 0) {
            if (name == "p") {
                // Paragraphs of one cell are joined by a line feed: "a" and "b" give "a", a line
                // feed, "b", with none before the first.
                if (paragraphs++ > 0)
                    text_.push_back('\n');
                ++paragraphDepth;
            } else if (paragraphDepth > 0 && name == "s") {
                // The format writes runs of spaces as an element with a count. The cap keeps a
                // huge count from swelling the text.
                text_.append(std::min<size_t>(CountAttribute(attrs, "c", 1), 1000), ' ');
            } else if (paragraphDepth > 0 && name == "tab") {
                text_.push_back('\t');
            } else if (paragraphDepth > 0 && name == "line-break") {
                text_.push_back('\n');
            }
        }
    }
    void end(std::string_view name) {
        if (name == "table") {
            // The first sheet is complete once its outermost table closes; a nested table only
            // lowers the depth. The rest of the document is not parsed.
            if (--tableDepth == 0)
                XML_StopParser(parser, XML_FALSE);
            return;
        }
        if (tableDepth == 0)
            return;
        if (name == "table-row" && inRow) {
            inRow = false;
            sheet.endRow(rowRepeat);
            if (sheet.tooLarge())
                XML_StopParser(parser, XML_FALSE);
        } else if (inCell && (name == "table-cell" || name == "covered-table-cell") && annotation == 0) {
            inCell = false;
            // Column 0 places the cell after the one before it. The text is that of the paragraphs
            // shown in the cell, not its value attributes.
            sheet.cell(0, FromUtf8(text_), cellRepeat);
        } else if (name == "annotation" && annotation > 0) {
            --annotation;
        } else if (name == "p" && annotation == 0 && paragraphDepth > 0) {
            --paragraphDepth;
        }
    }
    void text(std::string_view s) {
        // Whitespace between elements falls outside a paragraph and is dropped.
        if (inCell && annotation == 0 && paragraphDepth > 0)
            text_.append(s);
    }
};

WorkbookRows ReadOds(std::string_view bytes) {
    const ZipLibrary* lib = Zip();
    if (!lib)
        return Failed(WorkbookStatus::ReaderMissing);
    Archive zip(bytes, *lib);
    const std::optional<std::string> xml = zip.read("content.xml");
    if (!xml)
        return Failed(zip.tooLarge() ? WorkbookStatus::TooLarge : WorkbookStatus::Damaged);
    OdsSheet sheet;
    // Well-formed XML without any table is no spreadsheet and counts as damaged; a sheet past the
    // limits gets through here and is caught by Finished.
    if (!ParseXml(*xml, sheet) || sheet.tables == 0)
        return Failed(WorkbookStatus::Damaged);
    return Finished(sheet.sheet);
}

// ---- .xls ----

// FreeXL reads only from a path. The bytes already read (and checked to come from a regular file) go into an
// anonymous memory file, so the library reads exactly those and never the name again.
class MemoryFile {
public:
    explicit MemoryFile(std::string_view bytes) : m_fd(memfd_create("varnel-workbook", MFD_CLOEXEC)) {
        size_t done = 0;
        while (m_fd >= 0 && done < bytes.size()) {
            // write may take fewer bytes than asked, so the loop goes on from `done`. A failure
            // closes the file and sets -1, which ok() reports.
            const ssize_t n = ::write(m_fd, bytes.data() + done, bytes.size() - done);
            if (n <= 0) {
                ::close(m_fd);
                m_fd = -1;
                break;
            }
            done += size_t(n);
        }
    }
    ~MemoryFile() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;
    bool ok() const { return m_fd >= 0; }
    // The path leads to this process's own descriptor, so it works only while the object lives.
    // Opening it starts at the beginning of the file, whatever position the writes left.
    std::string path() const { return "/proc/self/fd/" + std::to_string(m_fd); }

private:
    int m_fd;
};

std::u32string XlsCellText(const FreeXL_CellValue& v) {
    switch (v.type) {
    case FREEXL_CELL_INT:
        return CellNumberText(double(v.value.int_value));
    case FREEXL_CELL_DOUBLE:
        return CellNumberText(v.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    // FreeXL hands over dates and times as formatted text, so they share the string branch; types
    // not listed give an empty cell.
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        return v.value.text_value ? FromUtf8(v.value.text_value) : std::u32string();
    default:
        return {};
    }
}

WorkbookRows ReadXls(std::string_view bytes) {
    // Declared before the closer below, so on return the FreeXL handle is closed first and the
    // memory file after it.
    MemoryFile file(bytes);
    if (!file.ok())
        return Failed(WorkbookStatus::Damaged);
    const XlsLibrary* xls = Xls();
    if (!xls)
        return Failed(WorkbookStatus::ReaderMissing);
    const void* handle = nullptr;
    if (xls->open(file.path().c_str(), &handle) != FREEXL_OK) {
        // A failed open may still have set a handle, which then has to be closed here because the
        // closer does not exist yet.
        if (handle)
            xls->close(handle);
        return Failed(WorkbookStatus::Damaged);
    }
    struct Closer {
        const XlsLibrary* lib;
        const void* h;
        ~Closer() { lib->close(h); }
    } closer{xls, handle};
    unsigned int rows = 0;
    unsigned short columns = 0;
    // The dimensions and cell values are those of the selected sheet, so selecting sheet 0, the
    // first, has to come before both.
    if (xls->selectActiveWorksheet(handle, 0) != FREEXL_OK ||
        xls->worksheetDimensions(handle, &rows, &columns) != FREEXL_OK)
        return Failed(WorkbookStatus::Damaged);
    SheetBuilder sheet;
    // Columns past the item limit would be dropped by the builder anyway, so they are not even
    // asked for.
    const unsigned short lastColumn = (unsigned short)std::min<size_t>(columns, kWorkbookMaxItems);
    for (unsigned int row = 0; row < rows && !sheet.tooLarge(); ++row) {
        sheet.beginRow();
        for (unsigned short col = 0; col < lastColumn; ++col) {
            FreeXL_CellValue value;
            if (xls->getCellValue(handle, row, col, &value) != FREEXL_OK)
                return Failed(WorkbookStatus::Damaged);
            // FreeXL counts columns from 0 and the builder from 1, where 0 would mean the next
            // free column.
            sheet.cell(size_t(col) + 1, XlsCellText(value));
        }
        sheet.endRow();
    }
    return Finished(sheet);
}

} // namespace

WorkbookKind WorkbookKindOf(std::string_view bytes) {
    if (bytes.starts_with(kOleSignature))
        return WorkbookKind::Xls;
    if (!bytes.starts_with(kZipSignature))
        return WorkbookKind::None;
    const ZipLibrary* lib = Zip();
    if (!lib)
        return WorkbookKind::Xlsx; // which of the two it is cannot be seen; reading it then says why
    // An archive that cannot be opened has no parts, so it falls through to Xlsx, and ReadXlsx
    // then reports it as damaged.
    const Archive zip(bytes, *lib);
    if (zip.has("content.xml") && !zip.has("xl/workbook.xml"))
        return WorkbookKind::Ods;
    return WorkbookKind::Xlsx;
}

WorkbookRows ReadWorkbookRows(std::string_view bytes, WorkbookKind kind) {
    switch (kind) {
    case WorkbookKind::Xlsx:
        return ReadXlsx(bytes);
    case WorkbookKind::Ods:
        return ReadOds(bytes);
    case WorkbookKind::Xls:
        return ReadXls(bytes);
    case WorkbookKind::None:
        break;
    }
    // Reached for None, so bytes that are no workbook give a failure rather than an empty sheet.
    return Failed(WorkbookStatus::Damaged);
}

std::u32string WorkbookListText(const std::vector<std::vector<std::u32string>>& rows) {
    std::u32string text;
    std::vector<const std::u32string*> values;
    for (const std::vector<std::u32string>& row : rows) {
        values.clear();
        // The pointers refer to items in `rows` and are used before the next row clears them. An
        // empty cell between others becomes "" and keeps its place.
        for (const std::u32string& item : row)
            values.push_back(&item);
        AppendQuotedLine(text, values);
    }
    return text;
}

std::u32string CellNumberText(double value) {
    char buffer[64];
    std::to_chars_result r;
    // Whole numbers take the integer route because the shortest form of a double may use an
    // exponent: 10000000 would come out as "1e+07". Below 1e15 a double holds whole numbers
    // exactly and the cast cannot overflow.
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
        r = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(value));
    else
        r = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating zero, so the length comes from the end pointer.
    return FromUtf8(std::string_view(buffer, size_t(r.ptr - buffer)));
}

} // namespace varnel
