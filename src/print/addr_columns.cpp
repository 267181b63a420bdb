// Addresses that fit: how a long address line is broken into columns, closed up and made smaller so that it
// stays on the card and no two characters overlap. The print engine places these columns and the preview
// shows the same ones, so what is seen is what is printed.
#include "print/print_engine.h"

#include "data/address_book.h"
#include "postcode/postcode_dictionary.h"
#include "settings/settings.h"
#include "text/conversion.h"
#include "text/number_text.h"

#include <algorithm>
#include <cmath>

namespace varnel {

namespace {

constexpr double kFirstColumnX = 80;
constexpr double kColumnStep = 8;
constexpr double kBound = 56;
constexpr double kBoundWithKinmu = 64;
constexpr double kKinmuX = 56;
constexpr double kSmallestSize = 8;
constexpr double kSizeStep = 0.5;
// Comparisons of millimetres computed two ways: 18 pt at 6 mm must come out as fitting.
constexpr double kSlack = 1e-9;

constexpr std::u32string_view kPrefectures[] = {
    U"北海道", U"青森県", U"岩手県", U"宮城県",   U"秋田県", U"山形県",   U"福島県", U"茨城県", U"栃木県", U"群馬県",
    U"埼玉県", U"千葉県", U"東京都", U"神奈川県", U"新潟県", U"富山県",   U"石川県", U"福井県", U"山梨県", U"長野県",
    U"岐阜県", U"静岡県", U"愛知県", U"三重県",   U"滋賀県", U"京都府",   U"大阪府", U"兵庫県", U"奈良県", U"和歌山県",
    U"鳥取県", U"島根県", U"岡山県", U"広島県",   U"山口県", U"徳島県",   U"香川県", U"愛媛県", U"高知県", U"福岡県",
    U"佐賀県", U"長崎県", U"熊本県", U"大分県",   U"宮崎県", U"鹿児島県", U"沖縄県",
};

// A size as the engine reads it: a hand-edited file's hundreds of digits are held to a finite number.
double FiniteNumber(const std::u32string& text) {
    const double value = NumberValue(text);
    return std::isfinite(value) ? std::clamp(value, -1e6, 1e6) : 0.0;
}

double EmMm(double points) {
    return points * 25.4 / 72.0;
}

bool IsNumeral(char32_t c) {
    return (c >= U'0' && c <= U'9') || (c >= U'０' && c <= U'９') ||
           std::u32string_view(U"〇一二三四五六七八九十百千").find(c) != std::u32string_view::npos;
}

// A dash as typed, or as the conversion turned it into a vertical sign.
bool IsDash(char32_t c, const Settings& s) {
    constexpr std::u32string_view dashes = U"-－−‐‑‒–—―ーｰ｜|";
    if (dashes.find(c) != std::u32string_view::npos)
        return true;
    return (s.EijiYoko.size() == 1 && s.EijiYoko[0] == c) || (s.KanaCyo.size() == 1 && s.KanaCyo[0] == c);
}

// The length of the block-number mark at `at` (丁目, 番地, 番, 号, a dash, の); 0 when there is none.
size_t MarkAt(std::u32string_view text, size_t at, const Settings& s) {
    if (at >= text.size())
        return 0;
    const std::u32string_view rest = text.substr(at);
    if (rest.starts_with(U"丁目") || rest.starts_with(U"番地"))
        return 2;
    const char32_t c = rest[0];
    if (c == U'番' || c == U'号' || c == U'の' || IsDash(c, s))
        return 1;
    return 0;
}

bool JoinsNext(char32_t c, const Settings& s) {
    return c == U'の' || IsDash(c, s);
}

size_t RunEnd(std::u32string_view text, size_t at) {
    while (at < text.size() && IsNumeral(text[at]))
        ++at;
    return at;
}

bool SameKana(char32_t a, char32_t b) {
    auto fold = [](char32_t c) { return c == U'ヶ' || c == U'ケ' || c == U'ヵ' || c == U'カ' ? U'ケ' : c; };
    return fold(a) == fold(b);
}

bool StartsWithFolded(std::u32string_view text, std::u32string_view prefix) {
    if (prefix.empty() || text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (!SameKana(text[i], prefix[i]))
            return false;
    return true;
}

bool IsAreaMark(char32_t c) {
    return c == U'郡' || c == U'市' || c == U'区';
}

// Whether the 郡, 市 or 区 at `at` of a dictionary's city name ends a part of it: a county is followed by its
// town or village, a city by its ward; the 市 inside 四日市市 or the 郡 of 大和郡山市 ends nothing.
bool EndsCityPart(std::u32string_view city, size_t at) {
    const std::u32string_view rest = city.substr(at + 1);
    if (rest.empty())
        return true;
    if (city[at] == U'郡')
        return rest.ends_with(U'町') || rest.ends_with(U'村');
    if (city[at] == U'市')
        return rest.ends_with(U'区');
    return false;
}

std::u32string_view TrimLeft(std::u32string_view text) {
    size_t i = 0;
    while (i < text.size() && IsSpace(text[i]))
        ++i;
    return text.substr(i);
}

std::u32string_view TrimRight(std::u32string_view text) {
    size_t n = text.size();
    while (n > 0 && IsSpace(text[n - 1]))
        --n;
    return text.substr(0, n);
}

// A column's text before it gets its place: the field, and whether it continues its line.
struct ColumnText {
    PlacedField field;
    std::u32string text;
    bool continuation = false;
};

// Breaks the lines into column texts, taking at most `budget` columns; whatever is left over is cut.
class ColumnBreaker {
public:
    ColumnBreaker(const Settings& s, int cells, size_t budget, AddrColumnSet& set)
        : m_s(s), m_cells(cells), m_budget(budget), m_set(set) {}

    // `areaEnds` count from the start of `text`.
    void line(PlacedField field, std::u32string_view text, const std::vector<size_t>& areaEnds) {
        bool first = true;
        for (std::u32string_view piece : AddrLinePieces(text)) {
            m_set.length[FieldSlot(field)] += int(piece.size());
            while (!piece.empty()) {
                if (m_columns.size() >= m_budget) {
                    cut(field, piece);
                    break;
                }
                std::u32string_view column = piece;
                if (int(piece.size()) > m_cells + 2) {
                    const size_t at = size_t(piece.data() - text.data());
                    std::vector<size_t> ends;
                    for (size_t e : areaEnds)
                        if (e > at)
                            ends.push_back(e - at);
                    column = piece.substr(0, AddrBreakPoint(piece, m_cells, ends, m_s));
                }
                // A piece that starts with a column's worth of blanks gives no column for them.
                if (!TrimRight(column).empty()) {
                    m_columns.push_back({field, std::u32string(TrimRight(column)), !first});
                    first = false;
                }
                // The blanks at a break stand in no column.
                piece = TrimLeft(piece.substr(column.size()));
            }
        }
    }

    bool overflowed() const { return m_overflow; }
    std::vector<ColumnText>& columns() { return m_columns; }

private:
    // What is cut, as far as a card could ever show it: a huge item is not copied whole.
    void cut(PlacedField field, std::u32string_view text) {
        m_overflow = true;
        std::u32string& cut = m_set.cut[FieldSlot(field)];
        cut += text.substr(0, kMaxFieldCells - std::min(cut.size(), kMaxFieldCells));
    }

    const Settings& m_s;
    int m_cells;
    size_t m_budget;
    AddrColumnSet& m_set;
    std::vector<ColumnText> m_columns;
    bool m_overflow = false;
};

} // namespace

bool AddrFitWanted(const Settings& s) {
    return s.AddrFit == U"Y";
}

std::vector<std::u32string_view> AddrLinePieces(std::u32string_view text) {
    std::vector<std::u32string_view> pieces;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = start;
        while (end < text.size() && text[end] != U'\r' && text[end] != U'\n')
            ++end;
        const std::u32string_view piece = TrimRight(text.substr(start, end - start));
        if (!piece.empty())
            pieces.push_back(piece);
        if (end == text.size())
            break;
        start = end + (text[end] == U'\r' && end + 1 < text.size() && text[end + 1] == U'\n' ? 2 : 1);
    }
    return pieces;
}

double AddrCloseUpPitch(int cells, double pitch, size_t length) {
    const size_t n = size_t(std::max(cells, 0));
    if (n < 2 || length <= n || length > n + 2)
        return pitch;
    return double(n - 1) * pitch / double(length - 1);
}

std::optional<TextSpan> AddrBlockNumbers(std::u32string_view piece, const Settings& s, size_t searchUpTo) {
    size_t i = 0;
    while (i < piece.size() && i <= searchUpTo) {
        if (!IsNumeral(piece[i])) {
            ++i;
            continue;
        }
        const size_t runEnd = RunEnd(piece, i);
        if (runEnd < piece.size() && MarkAt(piece, runEnd, s) == 0) {
            i = runEnd; // 千 of 千代田: a numeral that numbers nothing
            continue;
        }
        size_t end = runEnd;
        size_t pos = runEnd;
        while (pos < piece.size()) {
            size_t after = pos;
            bool joins = false;
            while (const size_t m = MarkAt(piece, after, s)) {
                joins = m == 1 && JoinsNext(piece[after], s);
                after += m;
            }
            if (after == pos)
                break;
            if (after < piece.size() && IsNumeral(piece[after])) {
                pos = RunEnd(piece, after);
                end = pos;
                continue;
            }
            // A dash or の that joins no further number is not part of the numbers.
            end = joins ? after - 1 : after;
            break;
        }
        return TextSpan{i, end};
    }
    return std::nullopt;
}

std::vector<size_t> AddrAreaEnds(std::u32string_view line, std::u32string_view postNo,
                                 const PostcodeDictionary* postcodes) {
    std::vector<size_t> ends;
    std::vector<PostcodeTown> towns;
    if (postcodes && postcodes->loaded()) {
        if (const auto code = ParsePostcode(postNo))
            towns = postcodes->towns(*code);
    }
    if (!towns.empty()) {
        size_t at = 0;
        if (StartsWithFolded(line, towns.front().prefecture)) {
            at = towns.front().prefecture.size();
            ends.push_back(at);
        }
        const std::u32string_view rest = line.substr(at);
        for (const PostcodeTown& town : towns) {
            for (size_t i = 0; i < town.city.size(); ++i) {
                if (!IsAreaMark(town.city[i]) || !EndsCityPart(town.city, i))
                    continue;
                const std::u32string_view prefix = std::u32string_view(town.city).substr(0, i + 1);
                if (StartsWithFolded(rest, prefix))
                    ends.push_back(at + prefix.size());
            }
        }
    } else {
        size_t at = 0;
        for (std::u32string_view prefecture : kPrefectures) {
            if (line.starts_with(prefecture)) {
                at = prefecture.size();
                ends.push_back(at);
                break;
            }
        }
        // The mark needs a name in front of it: 市 of 市川市 is no city's end.
        for (size_t i = at + 1; i < line.size(); ++i) {
            if (IsAreaMark(line[i])) {
                ends.push_back(i + 1);
                break;
            }
        }
    }
    std::sort(ends.begin(), ends.end());
    ends.erase(std::unique(ends.begin(), ends.end()), ends.end());
    return ends;
}

size_t AddrBreakPoint(std::u32string_view piece, int cells, const std::vector<size_t>& areaEnds, const Settings& s) {
    const size_t n = size_t(std::max(cells, 1));
    // A break must leave characters on both sides, and the column must not be blanks alone.
    auto fits = [&](size_t p) {
        return p >= 1 && p <= n && p < piece.size() && !TrimRight(piece.substr(0, p)).empty();
    };
    if (const auto block = AddrBlockNumbers(piece, s, n)) {
        if (fits(block->begin))
            return block->begin;
        if (fits(block->end))
            return block->end;
    }
    for (auto e = areaEnds.rbegin(); e != areaEnds.rend(); ++e)
        if (fits(*e))
            return *e;
    for (size_t p = std::min(n, piece.size() - 1); p >= 1; --p)
        if (IsSpace(piece[p]) && fits(p))
            return p;
    return std::min(n, piece.size());
}

double AddrColumnBound(bool kinmuPrints) {
    return kinmuPrints ? kBoundWithKinmu : kBound;
}

double AddrColumnMinStep() {
    return EmMm(kSmallestSize) + 1;
}

int AddrColumnsPlaceable(double bound) {
    return int(std::floor((kFirstColumnX - bound) / AddrColumnMinStep() + kSlack)) + 1;
}

double AddrColumnStep(int columns, double bound) {
    if (columns <= 1 || kFirstColumnX - kColumnStep * (columns - 1) >= bound - kSlack)
        return kColumnStep;
    return std::max((kFirstColumnX - bound) / double(columns - 1), AddrColumnMinStep());
}

double AddrFitSize(double points, double pitch, double step) {
    if (!std::isfinite(points) || !std::isfinite(pitch) || !std::isfinite(step))
        return std::isfinite(points) ? std::min(points, kSmallestSize) : kSmallestSize;
    const double floor = std::min(points, kSmallestSize);
    // The largest size whose em fits both bounds, and the number of half points down to it.
    const double largest = std::min(1.06 * pitch, step - 1) * 72.0 / 25.4;
    if (points <= largest + kSlack)
        return points;
    const double steps = std::ceil((points - largest) / kSizeStep - kSlack);
    return std::max(points - kSizeStep * steps, floor);
}

AddrColumnSet AddrFitColumns(const AddressRecord& r, const Settings& s, const PostcodeDictionary* postcodes) {
    AddrColumnSet set;
    const int cells = AddrCells(s);
    const double g = AddrPitch(s);
    const std::u32string kinmu = TateHenkan(r.Kinmu, s);
    const double bound = AddrColumnBound(!kinmu.empty());

    ColumnBreaker breaker(s, cells, size_t(AddrColumnsPlaceable(bound)), set);
    const std::u32string* raws[3] = {&r.Addr1, &r.Addr2, &r.Addr3};
    for (int line = 1; line <= 3; ++line) {
        const std::u32string text = TateHenkan(*raws[line - 1], s);
        const PlacedField field = PlacedField(int(PlacedField::Addr1) + line - 1);
        breaker.line(field, text, line == 1 ? AddrAreaEnds(text, r.PostNo, postcodes) : std::vector<size_t>());
    }

    std::vector<ColumnText>& texts = breaker.columns();
    // With more columns than the bound lets in, the closest step places as many as it can.
    const int count = int(texts.size()) + (breaker.overflowed() ? 1 : 0);
    const double step = AddrColumnStep(count, bound);
    const double base = FiniteNumber(s.FontSize[1]);
    const bool botom = s.AddrBotom == U"Y";
    for (size_t i = 0; i < texts.size(); ++i) {
        ColumnText& t = texts[i];
        AddrColumn c;
        c.field = t.field;
        c.x = kFirstColumnX - double(i) * step;
        const size_t length = t.text.size();
        c.pitch = AddrCloseUpPitch(cells, g, length);
        if (int(length) < cells) {
            if (t.continuation)
                c.firstCell = cells - int(length);
            else if (botom && t.field != PlacedField::Addr1)
                t.text.insert(0, size_t(cells) - length, U'\u3000');
        }
        c.size = AddrFitSize(base, c.pitch, step);
        c.text = std::move(t.text);
        set.columns.push_back(std::move(c));
    }

    if (!kinmu.empty()) {
        AddrColumn c;
        c.field = PlacedField::Kinmu;
        c.x = kKinmuX;
        c.pitch = AddrCloseUpPitch(cells, g, kinmu.size());
        c.size = AddrFitSize(base + FiniteNumber(s.FontSizeKinmu), c.pitch, kColumnStep);
        const size_t held = kinmu.size() <= size_t(cells) + 2 ? kinmu.size() : size_t(cells);
        c.text = kinmu.substr(0, held);
        set.cut[FieldSlot(PlacedField::Kinmu)] = kinmu.substr(held, kMaxFieldCells);
        set.length[FieldSlot(PlacedField::Kinmu)] = int(kinmu.size());
        set.columns.push_back(std::move(c));
    }
    return set;
}

} // namespace varnel
