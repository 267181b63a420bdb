/*
 * Turns the heading line of an address list into an import mapping, by looking up each heading in
 * a fixed table of known words. Headings and table words go through the same folding, so
 * differences of width, letter case, spaces and bracket style do not matter. IsHeaderLine judges
 * whether a line is a heading line at all; InportValuesFromHeader then picks one column per field
 * and joins the picked columns into the slots of the mapping, and InportColsFromHeader writes
 * those slots as settings text. Columns are numbered from 1 throughout, and 0 means that no column
 * was found. The only shared state is the constant table and its folded copy, built at the first
 * lookup.
 */
#include "data/import_headings.h"

#include "text/conversion.h"
#include "text/number_text.h"

#include <algorithm>

namespace varnel {

namespace {

using F = ImportField;
constexpr HeadingPlace kHome = HeadingPlace::Home;
constexpr HeadingPlace kWork = HeadingPlace::Work;

// One row per heading word. Spelled as the exports write them; folding makes "住所１" and "住所1", "（自宅）"
// and " (自宅)", "ZIP" and "zip" the same row, so each needs writing once.
constexpr ImportHeading kHeadings[] = {
    // The addressee in one column.
    {U"氏名", F::Name},
    {U"姓名", F::Name},
    {U"宛名", F::Name},
    {U"名前", F::Name},
    {U"お名前", F::Name},
    {U"氏名(漢字)", F::Name},
    {U"表示名", F::Name},
    {U"Name", F::Name},
    {U"Full Name", F::Name},
    {U"Display Name", F::Name},
    // ... or in two.
    {U"姓", F::Surname},
    {U"氏", F::Surname},
    {U"名字", F::Surname},
    {U"苗字", F::Surname},
    {U"氏名(姓)", F::Surname},
    {U"姓(漢字)", F::Surname},
    {U"名前(姓)", F::Surname},
    {U"Last Name", F::Surname},
    {U"Family Name", F::Surname},
    {U"Surname", F::Surname},
    {U"名", F::GivenName},
    {U"氏名(名)", F::GivenName},
    {U"名(漢字)", F::GivenName},
    {U"名前(名)", F::GivenName},
    {U"First Name", F::GivenName},
    {U"Given Name", F::GivenName},

    {U"郵便番号", F::PostNo},
    {U"〒", F::PostNo},
    {U"郵便", F::PostNo},
    {U"7桁〒", F::PostNo},
    {U"Postal Code", F::PostNo},
    {U"Postcode", F::PostNo},
    {U"ZIP", F::PostNo},
    {U"ZIP Code", F::PostNo},
    {U"Address 1 - Postal Code", F::PostNo},
    {U"自宅〒", F::PostNo, kHome},
    {U"自宅 7桁〒", F::PostNo, kHome},
    {U"自宅郵便番号", F::PostNo, kHome},
    {U"郵便番号(自宅)", F::PostNo, kHome},
    {U"郵便番号(自宅欄)", F::PostNo, kHome},
    {U"Home Postal Code", F::PostNo, kHome},
    {U"Home ZIP Code", F::PostNo, kHome},
    {U"勤務先〒", F::PostNo, kWork},
    {U"勤務先 7桁〒", F::PostNo, kWork},
    {U"会社〒", F::PostNo, kWork},
    {U"勤務先郵便番号", F::PostNo, kWork},
    {U"会社郵便番号", F::PostNo, kWork},
    {U"郵便番号(会社)", F::PostNo, kWork},
    {U"郵便番号(勤務先)", F::PostNo, kWork},
    {U"郵便番号(勤務先欄)", F::PostNo, kWork},
    {U"郵便番号(会社欄)", F::PostNo, kWork},
    {U"会社7桁〒", F::PostNo, kWork},
    {U"Business Postal Code", F::PostNo, kWork},

    // The first address line in parts.
    {U"都道府県", F::Prefecture},
    {U"Prefecture", F::Prefecture},
    {U"Region", F::Prefecture},
    {U"State", F::Prefecture},
    {U"Address 1 - Region", F::Prefecture},
    {U"自宅都道府県", F::Prefecture, kHome},
    {U"都道府県(自宅)", F::Prefecture, kHome},
    {U"Home State", F::Prefecture, kHome},
    {U"自宅住所(都道府県)", F::Prefecture, kHome},
    {U"勤務先都道府県", F::Prefecture, kWork},
    {U"都道府県(会社)", F::Prefecture, kWork},
    {U"Business State", F::Prefecture, kWork},
    {U"市区町村", F::City},
    {U"市町村", F::City},
    {U"市区郡", F::City},
    {U"City", F::City},
    {U"Address 1 - City", F::City},
    {U"自宅市区町村", F::City, kHome},
    {U"市区町村(自宅)", F::City, kHome},
    {U"市町村(自宅)", F::City, kHome},
    {U"Home City", F::City, kHome},
    {U"自宅住所(市区町村)", F::City, kHome},
    {U"勤務先市区町村", F::City, kWork},
    {U"市区町村(会社)", F::City, kWork},
    {U"市町村(会社)", F::City, kWork},
    {U"Business City", F::City, kWork},
    {U"町域", F::Town},
    {U"町名", F::Town},
    {U"町域名", F::Town},
    {U"番地", F::Street},
    {U"丁目番地", F::Street},
    {U"Street", F::Street},
    {U"Address 1 - Street", F::Street},
    {U"自宅番地", F::Street, kHome},
    {U"番地(自宅)", F::Street, kHome},
    {U"Home Street", F::Street, kHome},
    {U"自宅住所(番地)", F::Street, kHome},
    {U"自宅住所(番地等)", F::Street, kHome},
    {U"勤務先番地", F::Street, kWork},
    {U"番地(会社)", F::Street, kWork},
    {U"Business Street", F::Street, kWork},
    {U"建物", F::Building},
    {U"建物名", F::Building},
    {U"ビル名", F::Building},
    {U"マンション名", F::Building},
    {U"建物名・部屋番号", F::Building},
    {U"方書", F::Building},
    {U"Extended Address", F::Building},
    {U"Address 1 - Extended Address", F::Building},
    {U"自宅建物名", F::Building, kHome},
    {U"建物名(自宅)", F::Building, kHome},
    {U"自宅住所(建物名)", F::Building, kHome},
    {U"勤務先建物名", F::Building, kWork},
    {U"建物名(会社)", F::Building, kWork},

    // Numbered address lines.
    {U"住所", F::Addr1},
    {U"住所1", F::Addr1},
    {U"住所2", F::Addr2},
    {U"住所3", F::Addr3},
    {U"住所4", F::Addr4},
    {U"Address", F::Addr1},
    {U"Address 1", F::Addr1},
    {U"Address 2", F::Addr2},
    {U"Address 3", F::Addr3},
    {U"Address Line 1", F::Addr1},
    {U"Address Line 2", F::Addr2},
    {U"Address Line 3", F::Addr3},
    {U"自宅住所", F::Addr1, kHome},
    {U"自宅住所1", F::Addr1, kHome},
    {U"自宅住所2", F::Addr2, kHome},
    {U"自宅住所3", F::Addr3, kHome},
    {U"自宅住所4", F::Addr4, kHome},
    {U"住所(自宅)", F::Addr1, kHome},
    {U"住所1(自宅)", F::Addr1, kHome},
    {U"住所2(自宅)", F::Addr2, kHome},
    {U"住所3(自宅)", F::Addr3, kHome},
    {U"番地2(自宅)", F::Addr2, kHome},
    {U"番地3(自宅)", F::Addr3, kHome},
    {U"Home Address", F::Addr1, kHome},
    {U"Home Street 2", F::Addr2, kHome},
    {U"Home Street 3", F::Addr3, kHome},
    {U"勤務先住所", F::Addr1, kWork},
    {U"勤務先住所1", F::Addr1, kWork},
    {U"勤務先住所2", F::Addr2, kWork},
    {U"勤務先住所3", F::Addr3, kWork},
    {U"勤務先住所4", F::Addr4, kWork},
    {U"会社住所", F::Addr1, kWork},
    {U"会社住所1", F::Addr1, kWork},
    {U"会社住所2", F::Addr2, kWork},
    {U"会社住所3", F::Addr3, kWork},
    {U"住所(会社)", F::Addr1, kWork},
    {U"番地2(会社)", F::Addr2, kWork},
    {U"番地3(会社)", F::Addr3, kWork},
    {U"Business Address", F::Addr1, kWork},
    {U"Business Street 2", F::Addr2, kWork},
    {U"Business Street 3", F::Addr3, kWork},

    {U"会社", F::Kinmu},
    {U"会社名", F::Kinmu},
    {U"勤務先", F::Kinmu},
    {U"勤務先名", F::Kinmu},
    {U"所属", F::Kinmu},
    {U"団体名", F::Kinmu},
    {U"Company", F::Kinmu},
    {U"Company Name", F::Kinmu},
    {U"Organization", F::Kinmu},
    {U"Organization Name", F::Kinmu},
    {U"Organization 1 - Name", F::Kinmu},
    {U"会社名(会社欄)", F::Kinmu},

    {U"連名", F::Renmei},
    {U"連名1", F::Renmei},
    {U"宛名連名", F::Renmei},
    {U"連名(名)", F::Renmei},
    {U"連名1(名)", F::Renmei},
    {U"連名1(名:自宅欄)", F::Renmei},
    {U"連名2", F::Renmei2},
    {U"連名2(名)", F::Renmei2},
    {U"連名3", F::Renmei3},
    {U"連名3(名)", F::Renmei3},

    {U"敬称", F::Keisyou},
    {U"宛名敬称", F::Keisyou},
    {U"敬称(宛名)", F::Keisyou},
    {U"連名敬称", F::RenmeiKeisyou1},
    {U"連名1敬称", F::RenmeiKeisyou1},
    {U"敬称(連名1)", F::RenmeiKeisyou1},
    {U"連名2敬称", F::RenmeiKeisyou2},
    {U"敬称(連名2)", F::RenmeiKeisyou2},
    {U"連名3敬称", F::RenmeiKeisyou3},
    {U"敬称(連名3)", F::RenmeiKeisyou3},

    {U"備考", F::Notes},
    {U"メモ", F::Notes},
    {U"備考1", F::Notes},
    {U"メモ1", F::Notes},
    {U"Notes", F::Notes},
    {U"Note", F::Notes},
    {U"Memo", F::Notes},
};

// Line breaks count as blanks too, so a heading that a quoted cell breaks over two lines still
// matches. U+3000 is the full-width space, which lies outside the range that FoldChar shifts.
bool IsBlankChar(char32_t c) {
    return c == U' ' || c == U'\u3000' || c == U'\t' || c == U'\r' || c == U'\n';
}

// Maps one character to the form used for comparing. The width step must come first, because the
// later steps test only the narrow forms of letters and ASCII brackets: full-width Ａ (U+FF21)
// minus 0xFEE0 gives A (U+0041), which then becomes a, and ［ becomes [ and then (.
char32_t FoldChar(char32_t c) {
    if (c >= U'！' && c <= U'～')
        c -= 0xFEE0;
    if (c >= U'A' && c <= U'Z')
        return c + (U'a' - U'A');
    switch (c) {
    case U'[':
    case U'{':
    case U'<':
    case U'【':
    case U'〔':
    case U'〈':
    case U'《':
    case U'「':
    case U'『':
        return U'(';
    case U']':
    case U'}':
    case U'>':
    case U'】':
    case U'〕':
    case U'〉':
    case U'》':
    case U'」':
    case U'』':
        return U')';
    // The long vowel mark ー is left out on purpose of matching: it is a letter in katakana words,
    // and only LooksLikePostcode reads it as a hyphen.
    case U'‐':
    case U'‑':
    case U'‒':
    case U'–':
    case U'—':
    case U'−':
        return U'-';
    default:
        return c;
    }
}

// A table row beside its folded word. The pointer leads into kHeadings, which lives as long as the
// program, so it can be handed to callers.
struct FoldedRow {
    std::u32string word;
    const ImportHeading* row;
};

// Folds the table once, at the first call, and keeps its order; later lookups fold only the
// heading they are given.
const std::vector<FoldedRow>& FoldedHeadings() {
    static const std::vector<FoldedRow> rows = [] {
        std::vector<FoldedRow> out;
        for (const ImportHeading& h : kHeadings)
            out.push_back({FoldHeading(h.word), &h});
        return out;
    }();
    return rows;
}

// Accepts ASCII digits only, so full-width digits must have gone through FoldChar before.
bool IsDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

// The column chosen for each field, with the home-over-work rule applied to the postcode and the address.
struct Chosen {
    // Indexed by the numeric value of ImportField, so each field's value must stay below
    // kImportFieldCount.
    std::array<int, kImportFieldCount> item{}; // 1-based, 0 for none
};

// A range test on the enumerator order: the address fields must stay together from Prefecture to
// Addr4 in ImportField, or the home-over-work rule would miss some of them or catch others.
bool IsAddressField(ImportField f) {
    return f >= F::Prefecture && f <= F::Addr4;
}

// Takes one entry per column, null where the heading is unknown. Two passes are needed because a
// work column may stand to the left of the home column that rules it out: for 勤務先住所, 自宅住所 the
// first pass finds the home address, and the second skips column 1 and picks column 2.
Chosen ChooseColumns(const std::vector<const ImportHeading*>& named) {
    // Whether any home (or unmarked) column exists for the address and for the postcode: then work columns of
    // that kind are passed over, so a home address is never pieced together with a work city.
    bool homeAddress = false;
    bool homePostNo = false;
    for (const ImportHeading* h : named) {
        if (!h || h->place == kWork)
            continue;
        homeAddress = homeAddress || IsAddressField(h->field);
        homePostNo = homePostNo || h->field == F::PostNo;
    }
    Chosen chosen;
    for (size_t i = 0; i < named.size(); ++i) {
        const ImportHeading* h = named[i];
        if (!h)
            continue;
        // Work columns are passed over only for a kind that has another column; a list holding
        // nothing but work addresses still gets them.
        if (h->place == kWork && ((IsAddressField(h->field) && homeAddress) || (h->field == F::PostNo && homePostNo)))
            continue;
        // The leftmost column of a field wins, and later ones with the same meaning leave it
        // unchanged.
        int& item = chosen.item[size_t(h->field)];
        if (item == 0)
            item = int(i) + 1;
    }
    return chosen;
}

// Drops both "no column" and columns past kInportMaximum, so callers can pass a chosen number
// without testing it.
void Add(InportItems& items, int item) {
    if (item != 0 && item <= kInportMaximum)
        items.push_back(item);
}

} // namespace

std::span<const ImportHeading> ImportHeadings() {
    return kHeadings;
}

// Blanks are removed everywhere, not just at the ends: "ＺＩＰ Code" becomes "zipcode" and "住所 【自宅】"
// becomes "住所(自宅)". A heading of blanks alone gives an empty string.
std::u32string FoldHeading(std::u32string_view heading) {
    std::u32string out;
    out.reserve(heading.size());
    for (char32_t c : heading)
        if (!IsBlankChar(c))
            out.push_back(FoldChar(c));
    return out;
}

// Compares whole folded words, so a heading that merely contains a known word is not found. If two
// rows fold to the same word, the earlier one is returned. The result is null for no match and
// otherwise points into the constant table, so the caller must not free it.
const ImportHeading* FindImportHeading(std::u32string_view heading) {
    if (heading.empty())
        return nullptr;
    const std::u32string folded = FoldHeading(heading);
    for (const FoldedRow& r : FoldedHeadings())
        if (r.word == folded)
            return r.row;
    return nullptr;
}

// Accepts seven digits, or three digits, a hyphen and four digits, with or without a leading 〒.
// For example "〒１２３ー４５６７" folds to "〒123-4567", loses its mark, and passes the eight-character
// test; "123-456" has seven characters but fails because they are not all digits.
bool LooksLikePostcode(std::u32string_view item) {
    std::u32string t;
    for (char32_t c : item) {
        c = FoldChar(c);
        if (!IsBlankChar(c))
            t.push_back(c == U'ー' || c == U'−' ? U'-' : c);
    }
    if (t.starts_with(U"〒"))
        t.erase(0, 1);
    // The length is tested before the iterators are formed, so they cannot run past the end of the
    // text.
    auto digits = [&](size_t from, size_t n) {
        return t.size() >= from + n && std::all_of(t.begin() + long(from), t.begin() + long(from + n), IsDigit);
    };
    if (t.size() == 7)
        return digits(0, 7);
    return t.size() == 8 && digits(0, 3) && t[3] == U'-' && digits(4, 4);
}

// Asks for two different fields, since a single cell of an ordinary record may happen to equal a
// heading word. 住所 and 自宅住所 both mean Addr1 and count once, so they are not enough by themselves.
// One postcode anywhere rejects the line, because that marks it as data.
bool IsHeaderLine(const std::vector<std::u32string>& cells) {
    std::array<bool, kImportFieldCount> named{};
    int fields = 0;
    for (const std::u32string& cell : cells) {
        if (LooksLikePostcode(cell))
            return false;
        if (const ImportHeading* h = FindImportHeading(cell)) {
            if (!named[size_t(h->field)]) {
                named[size_t(h->field)] = true;
                ++fields;
            }
        }
    }
    return fields >= 2;
}

// Builds the mapping from the cells of a heading line. It does not ask IsHeaderLine: one known
// heading is enough here, so the caller decides whether the line is a heading line.
std::optional<InportHeaderColumns> InportValuesFromHeader(const std::vector<std::u32string>& cells) {
    std::vector<const ImportHeading*> named;
    named.reserve(cells.size());
    for (const std::u32string& cell : cells)
        named.push_back(FindImportHeading(cell));
    // An empty line ends here as well, because all_of is true for an empty range.
    if (std::all_of(named.begin(), named.end(), [](const ImportHeading* h) { return h == nullptr; }))
        return std::nullopt;

    const Chosen chosen = ChooseColumns(named);
    auto at = [&](ImportField f) { return chosen.item[size_t(f)]; };
    InportHeaderColumns out;
    for (size_t f = 0; f < size_t(kImportFieldCount); ++f)
        Add(out.fields[f], chosen.item[f]);

    // The first column naming the addressee decides: a whole name, or a surname with its given name.
    const int name = at(F::Name);
    const int surname = at(F::Surname);
    // With 姓, 名, 氏名 in columns 1 to 3 the surname comes first, so slot 0 gets column 1 and slot 8
    // column 2, while 氏名 ends up among the unused headings. A given name is taken only together
    // with a surname.
    if (name != 0 && (surname == 0 || name < surname)) {
        Add(out.joins[0], name);
    } else if (surname != 0) {
        Add(out.joins[0], surname);
        Add(out.joins[8], at(F::GivenName));
    }
    Add(out.joins[1], at(F::PostNo));
    // Address 1 from its parts, in the order an address is written: a 住所 column beside them holds what the
    // named parts do not (都道府県 + 住所1, 住所 + 番地). With four numbered lines, the first three are parts of
    // address 1 as well.
    const bool fourLines = at(F::Addr4) != 0;
    // The order of this list decides the order of the joined text, not the order of the columns:
    // with 住所1 in column 1 and 都道府県 in column 2, slot 2 becomes 2, 1.
    for (ImportField f : {F::Prefecture, F::City, F::Addr1, F::Town, F::Street})
        Add(out.joins[2], at(f));
    if (fourLines) {
        Add(out.joins[2], at(F::Addr2));
        Add(out.joins[2], at(F::Addr3));
        Add(out.joins[3], at(F::Addr4));
    } else {
        Add(out.joins[3], at(F::Addr2));
        Add(out.joins[4], at(F::Addr3));
    }
    // Comes after both branches above so that the building follows the address line already in
    // slot 3: 住所2 in column 4 and 建物名 in column 5 give 4, 5.
    Add(out.joins[3], at(F::Building));
    Add(out.joins[5], at(F::Kinmu));
    Add(out.joins[6], at(F::Renmei));

    // Several joint names and honorifics: the items of our own settings.
    const auto single = [&](ImportField f) {
        // A column past kInportMaximum is treated like a missing one and gives the text of an
        // empty item list.
        return InportItemsText(at(f) > 0 && at(f) <= kInportMaximum ? InportItems{at(f)} : InportItems{});
    };
    out.joint.keisyou = single(F::Keisyou);
    out.joint.renmei2 = single(F::Renmei2);
    out.joint.renmei3 = single(F::Renmei3);
    InportRenmeiKeisyouItems honorifics{};
    for (size_t k = 0; k < honorifics.size(); ++k) {
        // Counts up from RenmeiKeisyou1, so the three honorific fields must stay consecutive in
        // ImportField. A missing one stays as 0 in its place, so the honorific of the second joint
        // name does not slide to the first.
        const int item = at(ImportField(size_t(F::RenmeiKeisyou1) + k));
        honorifics[k] = item <= kInportMaximum ? item : 0;
    }
    out.joint.renmeiKeisyou = RenmeiKeisyouItemsText(honorifics);

    // Each slot has room for one number here, so a joined slot shows its first column only; the
    // full list stays in joins.
    for (size_t c = 0; c < size_t(kInportColumns); ++c)
        out.values[c] = out.joins[c].empty() ? 0 : out.joins[c].front();
    // Slot 7 is the number of items per record, not a column. It must be set after the loop, which
    // puts 0 there because joins[7] is never filled.
    out.values[7] = std::min(int(cells.size()), kInportMaximum);

    // One element longer than the line, so that the 1-based column numbers index it directly.
    std::vector<bool> used(cells.size() + 1, false);
    for (size_t c = 0; c < size_t(kInportColumns); ++c)
        if (c != 7)
            for (int item : out.joins[c])
                used[size_t(item)] = true;
    for (ImportField f : {F::Keisyou, F::Renmei2, F::Renmei3, F::RenmeiKeisyou1, F::RenmeiKeisyou2, F::RenmeiKeisyou3})
        if (at(f) > 0 && size_t(at(f)) < used.size())
            used[size_t(at(f))] = true;
    for (size_t i = 0; i < cells.size(); ++i) {
        // The heading is reported as the list spells it, trimmed but not folded. Besides unknown
        // words this catches known columns that lost to another one, such as a second 住所; blank
        // headings are left out.
        const std::u32string heading = Trim(cells[i]);
        if (!used[i + 1] && !heading.empty())
            out.unused.push_back(heading);
    }
    return out;
}

// Uses joins rather than values, which would lose all but the first column of a joined slot. Slot
// 7 is the exception, as its count exists only in values.
std::array<std::u32string, kInportColumns> InportColsFromHeader(const InportHeaderColumns& columns) {
    std::array<std::u32string, kInportColumns> cols;
    for (size_t c = 0; c < size_t(kInportColumns); ++c)
        cols[c] = c == 7 ? InportPanelText(columns.values[7]) : InportItemsText(columns.joins[c]);
    return cols;
}

// Gives an empty string when nothing is left over, so no bare label appears. Two headings 電話 and
// FAX give "使わない項目：電話、FAX".
std::u32string UnusedHeadingsLine(const std::vector<std::u32string>& unused) {
    if (unused.empty())
        return {};
    std::u32string line = U"使わない項目：";
    for (size_t i = 0; i < unused.size(); ++i)
        line += (i ? U"、" : U"") + unused[i];
    return line;
}

} // namespace varnel
