#include "data/import_settings.h"

#include "data/file_io.h"
#include "data/quoted_items.h"
#include "text/codec.h"
#include "text/conversion.h"
#include "text/number_text.h"

#include <algorithm>

namespace varnel {

namespace {

// What a header cell names: an InportCols index, or a surname (which stands for the name column and brings
// the given name with it). The most specific words come first: a joint-name cell "宛名連名" must not be taken
// for the addressee's "宛名".
constexpr int kNoColumn = -1;
constexpr int kSurname = -2;
constexpr int kGivenName = 8;

bool NamedBy(std::u32string_view cell, std::initializer_list<std::u32string_view> words) {
    return std::any_of(words.begin(), words.end(), [&](std::u32string_view w) { return cell.starts_with(w); });
}

int ColumnNamedBy(std::u32string_view rawCell) {
    const std::u32string cell = Trim(rawCell);
    if (cell == U"姓")
        return kSurname;
    if (cell == U"名")
        return kGivenName;
    if (cell == U"住所")
        return 2;
    struct Words {
        int column;
        std::initializer_list<std::u32string_view> words;
    };
    static const Words kWords[] = {
        {6, {U"連名", U"宛名連名"}}, {0, {U"氏名", U"名前", U"宛名"}}, {1, {U"郵便番号", U"〒"}},
        {2, {U"住所1", U"住所１"}},  {3, {U"住所2", U"住所２"}},       {4, {U"住所3", U"住所３"}},
        {5, {U"会社", U"勤務先"}},
    };
    for (const Words& w : kWords)
        if (NamedBy(cell, w.words))
            return w.column;
    return kNoColumn;
}

} // namespace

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
        if (c < U'0' || c > U'9')
            return std::nullopt;
        value = std::min<long long>(value * 10 + (c - U'0'), kInportMaximum);
    }
    return int(value);
}

InportOk CheckInportOk(const InportValues& values) {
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
    while (int(sample.lines.size()) < maxLines && reader.nextLine(items) == QuotedItemReader::Status::Item)
        sample.lines.push_back(items);
    return sample;
}

InportSample ReadInportSampleFile(const std::string& path, int maxLines) {
    std::string bytes;
    switch (ReadFileBytes(path, bytes)) {
    case ReadFileStatus::Ok:
    case ReadFileStatus::TooLarge: // the first lines are all a sample needs
        return ReadInportSample(DecodeFileText(bytes), maxLines);
    default:
        return {};
    }
}

std::optional<InportValues> InportValuesFromHeader(const std::vector<std::u32string>& cells) {
    InportValues values{};
    std::vector<int> named;
    for (const std::u32string& cell : cells)
        named.push_back(ColumnNamedBy(cell));
    if (std::all_of(named.begin(), named.end(), [](int c) { return c == kNoColumn; }))
        return std::nullopt;
    bool surnameFirst = false;
    for (size_t i = 0; i < named.size(); ++i) {
        const int item = int(i) + 1;
        const int column = named[i] == kSurname ? 0 : named[i];
        // The given name counts only beside a surname, below.
        if (column == kNoColumn || column == kGivenName || values[size_t(column)] != 0)
            continue;
        values[size_t(column)] = item;
        if (column == 0)
            surnameFirst = named[i] == kSurname;
    }
    if (surnameFirst) {
        const auto given = std::find(named.begin(), named.end(), kGivenName);
        if (given != named.end())
            values[kGivenName] = int(given - named.begin()) + 1;
    }
    values[7] = std::min(int(cells.size()), kInportMaximum);
    return values;
}

} // namespace varnel
