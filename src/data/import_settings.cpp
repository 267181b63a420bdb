/*
 * Converts the import settings between three forms: the text that is stored, the text a panel
 * shows or takes, and the item numbers an import works with. Stored texts are read leniently, so
 * an unreadable part is dropped or ends the list, while typed texts are read strictly and one bad
 * part refuses the whole entry. The writers produce the form that the stored-text readers split
 * again, with a blank in front and "+" or "," between numbers. The remaining functions judge the
 * window's values and read the first lines of a sample list.
 */
#include "data/import_settings.h"

#include "data/address_file.h"
#include "data/list_source.h"
#include "data/quoted_items.h"
#include "settings/settings.h"
#include "text/codec.h"
#include "text/conversion.h"
#include "text/number_text.h"

#include <algorithm>

namespace varnel {

namespace {} // namespace

// The order here is that of the window, not of the settings: column 8 stands second, between
// columns 0 and 1. A setting has to be found through its `column`, never by its place in this
// array.
const std::array<InportRow, kInportColumns> kInportRows = {{
    {0, "labInport(0)", "txtInport(0)", "scrInport(0)", U"宛　　名の項目番号：", 360, 240, 216, 240, 1},
    {8, "labInport2(0)", "txtInport2", "scrInport2", U"名（氏名が別項目時）", 360, 552, 552, 576, 1},
    {1, "labInport(1)", "txtInport(1)", "scrInport(1)", U"郵便番号の項目番号：", 360, 1080, 1080, 1104, 1},
    {2, "labInport(2)", "txtInport(2)", "scrInport(2)", U"住所　１の項目番号：", 360, 1416, 1416, 1440, 1},
    {3, "labInport(3)", "txtInport(3)", "scrInport(3)", U"住所　２の項目番号：", 360, 1752, 1752, 1776, 0},
    {4, "labInport(4)", "txtInport(4)", "scrInport(4)", U"住所　３の項目番号：", 360, 2112, 2088, 2112, 0},
    {5, "labInport(5)", "txtInport(5)", "scrInport(5)", U"勤 務 先の項目番号：", 360, 2424, 2424, 2448, 0},
    {6, "labInport(6)", "txtInport(6)", "scrInport(6)", U"宛名連名の項目番号：", 360, 2760, 2760, 2784, 0},
    {7, "labInport(7)", "txtInport(7)", "scrInport(7)", U"１レコードの項目数：", 384, 3192, 3192, 3216, 3},
}};

std::u32string InportPanelText(int value) {
    return value == 0 ? std::u32string() : SignPlaceText(value);
}

int InportValueOfText(std::u32string_view text) {
    return std::clamp(RoundToInt(NumberValue(text)), 0, kInportMaximum);
}

std::optional<int> TypedInportValue(std::u32string_view typed) {
    const std::u32string digits = Trim(ZenToHan(typed));
    if (digits.empty())
        return 0;
    long long value = 0;
    for (char32_t c : digits) {
        // A sign, a decimal point or a blank between the digits refuses the whole entry.
        if (c < U'0' || c > U'9')
            return std::nullopt;
        // The cap is applied at each digit, so no length of input can overflow: 99999 runs through
        // 9, 99, 999, 1000 and 1000.
        value = std::min<long long>(value * 10 + (c - U'0'), kInportMaximum);
    }
    return int(value);
}

namespace {

bool IsBlank(char32_t c) {
    return c == U' ' || c == U'\u3000';
}

bool IsPlus(char32_t c) {
    return c == U'+' || c == U'＋';
}

} // namespace

InportItems InportItemsOfText(std::u32string_view text) {
    InportItems items;
    // Without a first item the setting counts as empty, whatever follows a "+".
    const int first = InportFirstItem(text);
    if (first == 0)
        return items;
    items.push_back(first);
    // For " 4+5+6" the first item is 4, and this finds the "+" behind it; each round of the loop
    // then takes the digits after one "+" and moves on to the next, giving 4, 5, 6.
    size_t pos = text.find_first_of(U"+＋");
    while (pos != std::u32string_view::npos) {
        size_t next = pos + 1;
        while (next < text.size() && IsBlank(text[next]))
            ++next;
        long long value = 0;
        size_t digits = next;
        while (digits < text.size() && text[digits] >= U'0' && text[digits] <= U'9')
            value = std::min<long long>(value * 10 + (text[digits++] - U'0'), 1000000);
        // A "+" with no digit after it ends the list; the items found so far stay.
        if (digits == next)
            break;
        // A zero is skipped without ending the list: "4+0+6" gives 4 and 6.
        if (value > 0 && value <= 1000000)
            items.push_back(int(value));
        pos = digits;
        while (pos < text.size() && IsBlank(text[pos]))
            ++pos;
        if (pos >= text.size() || !IsPlus(text[pos]))
            break;
    }
    return items;
}

int InportFirstItem(std::u32string_view text) {
    // Halves go to the even neighbour: 2.5 gives item 2 and 3.5 gives item 4.
    const double v = RoundHalfEven(NumberValue(text));
    return v < 0 || v > 1e6 ? 0 : int(v);
}

std::u32string InportItemsText(const InportItems& items) {
    std::u32string text;
    for (int item : items) {
        if (item <= 0)
            continue;
        // Only the first number written gets the leading blank of InportPanelText. Items of 0 or
        // less leave no gap, so 4, 0, 6 becomes " 4+6".
        text += text.empty() ? InportPanelText(item) : U"+" + PlainNumberText(item);
    }
    return text;
}

std::optional<InportItems> TypedInportItems(std::u32string_view typed) {
    const std::u32string text = ZenToHan(typed);
    // The parts are views into `text`, which therefore has to live as long as they do. There is at
    // least one part, even for an empty entry.
    std::vector<std::u32string_view> parts;
    for (size_t begin = 0;;) {
        const size_t plus = text.find(U'+', begin);
        parts.push_back(std::u32string_view(text).substr(begin, plus == std::u32string::npos ? plus : plus - begin));
        if (plus == std::u32string::npos)
            break;
        begin = plus + 1;
    }
    InportItems items;
    for (std::u32string_view part : parts) {
        const std::optional<int> value = TypedInportValue(part);
        if (!value)
            return std::nullopt;
        // An empty panel clears the setting; an empty part of a join ("4+", "4++5") is a typing slip.
        if (*value == 0) {
            if (parts.size() > 1)
                return std::nullopt;
            continue;
        }
        items.push_back(*value);
    }
    return items;
}

InportJointItems InportJointItemsOf(const Settings& s) {
    // Without several joint names a bracket and a "／" would print as text: the items are not read then.
    if (s.RenmeiPlus != U"Y")
        return {};
    return {s.InportKeisyou, s.InportRenmei2, s.InportRenmei3, s.InportRenmeiKeisyou};
}

InportJointItems StoredInportJointItems(const Settings& s) {
    return {s.InportKeisyou, s.InportRenmei2, s.InportRenmei3, s.InportRenmeiKeisyou};
}

void StoreInportJointItems(const InportJointItems& items, Settings& s) {
    s.InportKeisyou = items.keisyou;
    s.InportRenmei2 = items.renmei2;
    s.InportRenmei3 = items.renmei3;
    s.InportRenmeiKeisyou = items.renmeiKeisyou;
}

namespace {

// The places of a text with "," between: at most three, the rest left out.
std::vector<std::u32string> CommaPlaces(std::u32string_view text) {
    // Starting with one place means an empty text still gives one empty place, and a comma at the
    // end gives an empty place after it.
    std::vector<std::u32string> places(1);
    for (char32_t c : text) {
        if (c == U',' || c == U'，') {
            if (places.size() == 3)
                break;
            places.emplace_back();
        } else {
            places.back().push_back(c);
        }
    }
    return places;
}

} // namespace

InportRenmeiKeisyouItems RenmeiKeisyouItemsOfText(std::u32string_view text) {
    InportRenmeiKeisyouItems items{};
    const std::vector<std::u32string> places = CommaPlaces(text);
    // CommaPlaces returns at most three places, so k stays inside the array; places the text does
    // not name keep their 0.
    for (size_t k = 0; k < places.size(); ++k)
        items[k] = InportFirstItem(places[k]);
    return items;
}

std::u32string RenmeiKeisyouItemsText(const InportRenmeiKeisyouItems& items) {
    // Empty places at the end are cut, but those before a used one keep their comma, since the
    // position tells whose honorific it is: 12, 0, 14 gives " 12,,14" and 12, 0, 0 gives " 12".
    size_t used = items.size();
    while (used > 0 && items[used - 1] <= 0)
        --used;
    if (used == 0)
        return {};
    std::u32string text = U" ";
    for (size_t k = 0; k < used; ++k) {
        if (k)
            text += U",";
        if (items[k] > 0)
            text += PlainNumberText(items[k]);
    }
    return text;
}

std::optional<InportRenmeiKeisyouItems> TypedRenmeiKeisyouItems(std::u32string_view typed) {
    const std::u32string text = ZenToHan(typed);
    // This has to come before CommaPlaces, which would silently leave out a fourth place instead
    // of refusing it.
    if (std::count(text.begin(), text.end(), U',') > 2)
        return std::nullopt;
    InportRenmeiKeisyouItems items{};
    const std::vector<std::u32string> places = CommaPlaces(text);
    for (size_t k = 0; k < places.size(); ++k) {
        const std::optional<int> value = TypedInportValue(places[k]);
        if (!value)
            return std::nullopt;
        items[k] = *value;
    }
    return items;
}

InportOk CheckInportOk(const InportValues& values) {
    // The four values are the name, the postcode, address 1 and the items per record. With 1, 2, 3
    // and 0 there is one zero, so the answer is Refuse.
    const int required[] = {values[0], values[1], values[2], values[7]};
    const int zeros = int(std::count(std::begin(required), std::end(required), 0));
    if (zeros == 4)
        return InportOk::WarnThenStore;
    return zeros == 0 ? InportOk::Store : InportOk::Refuse;
}

InportSample ReadInportSample(std::u32string_view text, int maxLines) {
    InportSample sample;
    sample.opened = true;
    QuotedItemReader reader(text);
    std::vector<std::u32string> items;
    // The count is tested first, so no line beyond the limit is read. Any status other than Item
    // ends the sample, and the lines read before it are kept.
    while (int(sample.lines.size()) < maxLines && reader.nextLine(items) == QuotedItemReader::Status::Item)
        sample.lines.push_back(items);
    return sample;
}

InportSample ReadInportSampleFile(const std::string& path, int maxLines) {
    const ListSource source = ReadListSource(path);
    // The first lines are all a sample needs, also of a list past the read limit.
    if (source.error != kAddrOk && !source.truncated)
        return {};
    return ReadInportSample(source.text, maxLines);
}

} // namespace varnel
