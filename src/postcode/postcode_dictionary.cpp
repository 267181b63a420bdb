/*
 * Reads the binary postcode table into sorted arrays and answers lookups from them in both
 * directions. loadBytes checks the header, checksum, size and references before it puts a finished
 * dictionary in place, so the lookups index the arrays without checks of their own. Postcode
 * lookups binary-search the sorted town words; address lookups fold the address, then match a
 * prefecture and its cities, and match() goes on to the towns through a per-city index.
 */
#include "postcode/postcode_dictionary.h"

#include "data/file_io.h"

#include "postcode/postcode_table_format.h"
#include "text/conversion.h"
#include "text/postcode_text.h"

#include <algorithm>
#include <filesystem>
#include <iterator>

namespace varnel {

namespace {

namespace fmt = postcode_table;

// Far above the real table (about 1.6 MB); a larger file is not ours.
constexpr size_t kMaxTableBytes = 16u << 20;

// Built byte by byte, so neither the host's byte order nor the alignment of p matters: 01 02 00 00
// gives 0x201. Each byte is widened before its shift, since p[3] << 24 as an int could reach the
// sign bit.
std::uint32_t Read32(const unsigned char* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}
std::uint64_t Read64(const unsigned char* p) {
    return std::uint64_t{Read32(p)} | std::uint64_t{Read32(p + 4)} << 32;
}

// Fold indexes this by the distance from U+FF66, so the 56 characters must stay in code point
// order up to U+FF9D.
constexpr std::u32string_view kHalfKana =
    U"ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホ"
    U"マミムメモヤユヨラリルレロワン";
constexpr std::u32string_view kHalfSigns = U"。「」、・";

// One character as the comparison sees it: full width, and the small ヶ/ヵ that addresses write for ケ/カ.
char32_t Fold(char32_t c) {
    if (c >= 0x21 && c <= 0x7E)
        return c + 0xFEE0;
    if (c >= 0xFF61 && c <= 0xFF65)
        return kHalfSigns[c - 0xFF61];
    if (c >= 0xFF66 && c <= 0xFF9D)
        return kHalfKana[c - 0xFF66];
    if (c == U'ヶ')
        return U'ケ';
    if (c == U'ヵ')
        return U'カ';
    return c;
}

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'　' || c == U'\t';
}

// The address folded for comparison, spaces dropped and half-width voiced marks joined to their kana;
// end[i] is where folded character i ends in the address.
struct FoldedText {
    std::u32string text;
    // As long as text and strictly rising; for ｶﾞ, text holds the one character ガ and end holds 2.
    std::vector<std::size_t> end;
};

// The kana that a half-width voiced (or, for the ハ row, semi-voiced) mark turns into its next code point.
bool TakesSemiVoicedMark(char32_t c) {
    return c >= U'ハ' && c <= U'ホ' && (c - U'ハ') % 3 == 0;
}
bool TakesVoicedMark(char32_t c) {
    // From カ to チ plain and voiced kana alternate; the small ッ then breaks the pattern, so ツ, テ
    // and ト are named one by one.
    const bool kaToChi = c >= U'カ' && c <= U'チ' && (c - U'カ') % 2 == 0;
    return kaToChi || c == U'ツ' || c == U'テ' || c == U'ト' || TakesSemiVoicedMark(c);
}

FoldedText FoldAddress(std::u32string_view address) {
    FoldedText f;
    for (std::size_t i = 0; i < address.size(); ++i) {
        const char32_t c = address[i];
        if (IsSpace(c))
            continue;
        // Holds only when the last kept character stands directly before this one, so a mark after
        // a space is not joined.
        if (!f.text.empty() && f.end.back() == i) {
            char32_t& last = f.text.back();
            // last is already folded, so half- and full-width kana take the mark alike. ヴ does not
            // directly follow ウ in code order and needs its own case. A mark that fits no kana
            // yields 0 and is kept as a character.
            const char32_t joined = c == 0xFF9E && last == U'ウ'               ? U'ヴ'
                                    : c == 0xFF9E && TakesVoicedMark(last)     ? last + 1
                                    : c == 0xFF9F && TakesSemiVoicedMark(last) ? last + 2
                                                                               : 0;
            if (joined) {
                last = joined;
                f.end.back() = i + 1;
                continue;
            }
        }
        f.text += Fold(c);
        f.end.push_back(i + 1);
    }
    return f;
}

} // namespace

void PostcodeDictionary::clear() {
    *this = PostcodeDictionary();
}

PostcodeDictionary::LoadStatus PostcodeDictionary::load(const std::string& path) {
    clear();
    std::string read;
    switch (ReadFileBytes(path, read, kMaxTableBytes)) {
    case ReadFileStatus::Ok:
        break;
    case ReadFileStatus::Missing:
        return LoadStatus::Missing;
    case ReadFileStatus::TooLarge:
        return LoadStatus::Damaged;
    default:
        return LoadStatus::Unreadable;
    }
    return loadBytes(read);
}

PostcodeDictionary::LoadStatus PostcodeDictionary::loadBytes(const std::string& read) {
    clear();
    const auto* bytes = reinterpret_cast<const unsigned char*>(read.data());
    const std::size_t size = read.size();

    // The size test must come first: the counts and the checksum field below are read without
    // further bounds checks.
    if (size < fmt::kHeaderSize || !std::equal(fmt::kMagic, fmt::kMagic + 8, read.begin()))
        return LoadStatus::Damaged;
    const unsigned char* p = bytes + 8;
    // Held in 64 bits so that the size sum below cannot wrap, whatever counts the header carries.
    const std::uint64_t prefCount = Read32(p), cityCount = Read32(p + 4), entryCount = Read32(p + 8),
                        groupCount = Read32(p + 12), poolUnits = Read32(p + 16);
    const std::uint32_t source = Read32(p + 20);
    if (Read64(bytes + fmt::kChecksumAt) != fmt::Checksum(bytes, size))
        return LoadStatus::Damaged;
    const std::uint64_t expected = fmt::kHeaderSize + prefCount * fmt::kPrefectureSize + cityCount * fmt::kCitySize +
                                   (entryCount + groupCount) * fmt::kWordSize + poolUnits * 2;
    // An exact size keeps every later read through p inside the buffer. The city limit, 4096,
    // comes from the 12 bits a town word has for its city index. Entries must exist because
    // loaded() takes an empty m_entries for nothing loaded.
    if (expected != size || prefCount == 0 || cityCount == 0 || entryCount == 0 || cityCount > fmt::kMaxCityIndex + 1)
        return LoadStatus::Damaged;

    // A name must end inside the pool; name() and startsWith() rely on this.
    auto nameFits = [&](std::uint32_t offset, std::uint32_t length) {
        return std::uint64_t{offset} + length <= poolUnits;
    };
    auto refFits = [&](std::uint32_t ref) { return nameFits(fmt::NameOffset(ref), fmt::NameLength(ref)); };
    // Filled apart from *this and moved in only at the end, so a Damaged return leaves the
    // dictionary empty.
    PostcodeDictionary d;
    p = bytes + fmt::kHeaderSize;
    for (std::uint64_t i = 0; i < prefCount; ++i, p += fmt::kPrefectureSize) {
        const Prefecture pref{Read32(p), Read32(p + 4)};
        if (!refFits(pref.name) || fmt::NameLength(pref.name) == 0 ||
            (!d.m_prefectures.empty() && pref.code <= d.m_prefectures.back().code))
            return LoadStatus::Damaged;
        d.m_prefectures.push_back(pref);
    }
    for (std::uint64_t i = 0; i < cityCount; ++i, p += fmt::kCitySize) {
        City city{Read32(p), Read32(p + 4), 0, 0};
        // The thousands of a city code are its prefecture: 13101 / 1000 = 13. A city without its
        // prefecture in the table is refused, so town() always has one to index.
        const auto pref = std::find_if(d.m_prefectures.begin(), d.m_prefectures.end(),
                                       [&](const Prefecture& x) { return x.code == city.code / 1000; });
        if (!refFits(city.name) || fmt::NameLength(city.name) == 0 || pref == d.m_prefectures.end() ||
            (!d.m_cities.empty() && city.code <= d.m_cities.back().code))
            return LoadStatus::Damaged;
        city.prefecture = static_cast<std::uint32_t>(pref - d.m_prefectures.begin());
        d.m_cities.push_back(city);
    }
    // Reads on from where p stands, so the calls must follow the table's order. Equal postcodes
    // may repeat, as one can have several towns, but a falling one is refused: the lower_bound
    // searches need sorted words.
    auto readWords = [&](std::uint64_t count, std::uint32_t maxPostcode, std::vector<std::uint64_t>& out) {
        out.reserve(count);
        for (std::uint64_t i = 0; i < count; ++i, p += fmt::kWordSize) {
            const std::uint64_t w = Read64(p);
            if (fmt::WordPostcode(w) > maxPostcode || fmt::WordCity(w) >= cityCount ||
                !nameFits(fmt::WordTownOffset(w), fmt::WordTownLength(w)) ||
                (!out.empty() && fmt::WordPostcode(w) < fmt::WordPostcode(out.back())))
                return false;
            out.push_back(w);
        }
        return true;
    };
    // Evaluated left to right, so p passes the entries, then the groups, and then stands at the
    // pool.
    if (!readWords(entryCount, 9999999, d.m_entries) || !readWords(groupCount, 99999, d.m_groups) || !refFits(source))
        return LoadStatus::Damaged;
    d.m_pool.resize(static_cast<std::size_t>(poolUnits));
    for (std::size_t i = 0; i < d.m_pool.size(); ++i, p += 2)
        d.m_pool[i] = static_cast<char16_t>(p[0] | p[1] << 8);
    d.m_source = source;

    // In 北群馬郡榛東村 the 郡 is at index 3, so afterCounty is 4 and citiesAt can also try 榛東村 alone. A
    // name whose first 郡 is its last character keeps 0.
    for (City& city : d.m_cities) {
        const std::u16string_view name(d.m_pool.data() + fmt::NameOffset(city.name), fmt::NameLength(city.name));
        const auto county = name.find(u'郡');
        if (county != std::u16string_view::npos && county + 1 < name.size())
            city.afterCounty = static_cast<std::uint32_t>(county + 1);
    }
    // A counting sort: entries are already in postcode order, so each city's list stays in that order.
    d.m_cityFirst.assign(d.m_cities.size() + 1, 0);
    // Counted one slot up, so the running sum turns counts into starts. Entries in cities 0, 0 and
    // 2 give 0 2 0 1, then 0 2 2 3, where city 1 has an empty range.
    for (std::uint64_t w : d.m_entries)
        ++d.m_cityFirst[fmt::WordCity(w) + 1];
    for (std::size_t i = 1; i < d.m_cityFirst.size(); ++i)
        d.m_cityFirst[i] += d.m_cityFirst[i - 1];
    d.m_byCity.resize(d.m_entries.size());
    std::vector<std::uint32_t> next(d.m_cityFirst.begin(), d.m_cityFirst.end() - 1);
    for (std::size_t i = 0; i < d.m_entries.size(); ++i)
        d.m_byCity[next[fmt::WordCity(d.m_entries[i])]++] = static_cast<std::uint32_t>(i);

    *this = std::move(d);
    return LoadStatus::Loaded;
}

// Joins UTF-16 surrogate pairs into one character: D842 DFB7 gives 0x10000 + 0x10800 + 0x3B7 =
// U+20BB7. A surrogate without its partner passes through unchanged.
std::u32string PostcodeDictionary::name(std::uint32_t offset, std::uint32_t length) const {
    std::u32string out;
    out.reserve(length);
    for (std::uint32_t i = 0; i < length; ++i) {
        const char32_t u = m_pool[offset + i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < length) {
            const char32_t low = m_pool[offset + i + 1];
            if (low >= 0xDC00 && low <= 0xDFFF) {
                out += 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
                ++i;
                continue;
            }
        }
        out += u;
    }
    return out;
}

std::u32string PostcodeDictionary::source() const {
    if (!loaded())
        return {};
    return name(fmt::NameOffset(m_source), fmt::NameLength(m_source));
}

// The word must come from m_entries or m_groups, whose city indexes and name ranges were checked
// at load.
PostcodeTown PostcodeDictionary::town(std::uint64_t word) const {
    const City& city = m_cities[fmt::WordCity(word)];
    const Prefecture& pref = m_prefectures[city.prefecture];
    return {name(fmt::NameOffset(pref.name), fmt::NameLength(pref.name)),
            name(fmt::NameOffset(city.name), fmt::NameLength(city.name)),
            name(fmt::WordTownOffset(word), fmt::WordTownLength(word))};
}

std::vector<PostcodeTown> PostcodeDictionary::towns(std::uint32_t postcode) const {
    std::vector<PostcodeTown> out;
    if (!loaded() || postcode > 9999999)
        return out;
    auto byPostcode = [](std::uint64_t w, std::uint32_t code) { return fmt::WordPostcode(w) < code; };
    // A group's shared town comes first, as the list reads the five-digit row before the seven-digit one; it
    // only counts for postcodes of a group that the list lists as a whole.
    const std::uint32_t group = postcode / 100;
    // Dropping the last two digits gives the group: 1006001 belongs to 10060. lower_bound finds
    // the first such word and the loop takes its equals, which stand together.
    for (auto g = std::lower_bound(m_groups.begin(), m_groups.end(), group, byPostcode);
         g != m_groups.end() && fmt::WordPostcode(*g) == group; ++g)
        out.push_back(town(*g));
    for (auto e = std::lower_bound(m_entries.begin(), m_entries.end(), postcode, byPostcode);
         e != m_entries.end() && fmt::WordPostcode(*e) == postcode; ++e)
        out.push_back(town(*e));
    return out;
}

// Folds the name as the address was folded, unit by unit. A name of length 0 matches with 0, so
// match() skips unnamed towns beforehand. skip must not exceed the name's length, or the
// subtraction wraps.
std::optional<std::size_t> PostcodeDictionary::startsWith(std::u32string_view folded, std::size_t at, std::uint32_t ref,
                                                          std::uint32_t skip) const {
    const std::uint32_t offset = fmt::NameOffset(ref) + skip;
    const std::uint32_t length = fmt::NameLength(ref) - skip;
    if (at + length > folded.size())
        return std::nullopt;
    for (std::uint32_t i = 0; i < length; ++i)
        if (folded[at + i] != Fold(m_pool[offset + i]))
            return std::nullopt;
    return length;
}

// end becomes the position after the prefecture, or 0 without one, so the city search can start
// there in either case.
std::optional<std::uint32_t> PostcodeDictionary::prefectureAt(std::u32string_view folded, std::size_t& end) const {
    for (std::uint32_t i = 0; i < m_prefectures.size(); ++i)
        if (const auto n = startsWith(folded, 0, m_prefectures[i].name)) {
            end = *n;
            return i;
        }
    end = 0;
    return std::nullopt;
}

// Returns every match, since without a prefecture cities of the same name can all fit, and one
// name may begin another. Each end counts from the start of the folded text, not from at.
std::vector<PostcodeDictionary::CityMatch> PostcodeDictionary::citiesAt(std::u32string_view folded, std::size_t at,
                                                                        std::optional<std::uint32_t> prefecture) const {
    std::vector<CityMatch> out;
    for (std::uint32_t i = 0; i < m_cities.size(); ++i) {
        const City& city = m_cities[i];
        if (prefecture && city.prefecture != *prefecture)
            continue;
        // Addresses often leave out the county of a town or village.
        auto n = startsWith(folded, at, city.name);
        if (!n && city.afterCounty)
            n = startsWith(folded, at, fmt::NameRef(fmt::NameOffset(city.name), fmt::NameLength(city.name)),
                           city.afterCounty);
        if (n)
            out.push_back({i, at + *n});
    }
    return out;
}

// Only the city decides; the town is not compared. A recognised prefecture limits the cities, so a
// city written under another prefecture does not fit.
bool PostcodeDictionary::addressFits(std::uint32_t postcode, std::u32string_view address) const {
    if (!loaded() || postcode > 9999999)
        return false;
    const FoldedText folded = FoldAddress(address);
    std::size_t at = 0;
    const auto prefecture = prefectureAt(folded.text, at);
    const std::vector<CityMatch> cities = citiesAt(folded.text, at, prefecture);
    auto fits = [&](std::uint64_t w) {
        return std::any_of(cities.begin(), cities.end(),
                           [&](const CityMatch& m) { return m.city == fmt::WordCity(w); });
    };
    auto byPostcode = [](std::uint64_t w, std::uint32_t code) { return fmt::WordPostcode(w) < code; };
    for (auto e = std::lower_bound(m_entries.begin(), m_entries.end(), postcode, byPostcode);
         e != m_entries.end() && fmt::WordPostcode(*e) == postcode; ++e)
        if (fits(*e))
            return true;
    const std::uint32_t group = postcode / 100;
    for (auto g = std::lower_bound(m_groups.begin(), m_groups.end(), group, byPostcode);
         g != m_groups.end() && fmt::WordPostcode(*g) == group; ++g)
        if (fits(*g))
            return true;
    return false;
}

// Tries each matching city and its named towns, and keeps whichever reaches furthest into the
// folded address; on equal reach the first found stays. Towns of m_groups are not searched.
AddressMatch PostcodeDictionary::match(std::u32string_view address) const {
    AddressMatch best;
    if (!loaded())
        return best;
    const FoldedText folded = FoldAddress(address);
    std::size_t at = 0;
    const auto prefecture = prefectureAt(folded.text, at);
    std::size_t bestEnd = 0;
    std::uint32_t bestCity = 0;
    bool townMatched = false;
    std::uint64_t bestTown = 0; // a word whose town matched, when one did
    for (const CityMatch& m : citiesAt(folded.text, at, prefecture)) {
        if (m.end > bestEnd) {
            bestEnd = m.end;
            bestCity = m.city;
            townMatched = false;
        }
        // The list leaves out the 大字 and 字 that addresses often put in front of a town.
        std::vector<std::size_t> starts{m.end};
        // The plain position stays in the list, so a town whose own name begins with 字 can still
        // match.
        for (std::u32string_view mark : {std::u32string_view(U"大字"), std::u32string_view(U"字")})
            if (folded.text.substr(m.end, mark.size()) == mark)
                starts.push_back(m.end + mark.size());
        for (std::uint32_t k = m_cityFirst[m.city]; k < m_cityFirst[m.city + 1]; ++k) {
            const std::uint64_t w = m_entries[m_byCity[k]];
            if (fmt::WordTownLength(w) == 0)
                continue;
            const std::uint32_t ref = fmt::NameRef(fmt::WordTownOffset(w), fmt::WordTownLength(w));
            for (std::size_t s : starts)
                if (const auto n = startsWith(folded.text, s, ref); n && s + *n > bestEnd) {
                    bestEnd = s + *n;
                    bestCity = m.city;
                    townMatched = true;
                    bestTown = w;
                }
        }
    }
    // No city matched, even if a prefecture did; the result stays empty, and bestEnd - 1 below
    // would wrap.
    if (bestEnd == 0)
        return best;
    const City& city = m_cities[bestCity];
    const Prefecture& pref = m_prefectures[city.prefecture];
    // Back from folded to original characters: 東京都, a space and 千代田区 fold to 7 characters, and
    // end[6] is 8.
    best.length = folded.end[bestEnd - 1];
    best.prefecture = name(fmt::NameOffset(pref.name), fmt::NameLength(pref.name));
    best.city = name(fmt::NameOffset(city.name), fmt::NameLength(city.name));
    const std::uint32_t townOffset = fmt::WordTownOffset(bestTown);
    const std::uint32_t townLength = fmt::WordTownLength(bestTown);
    if (townMatched)
        best.town = name(townOffset, townLength);
    // Gathers the postcodes of the chosen town, recognised by its pool offset and length, or of
    // the city's unnamed entries when no town matched. The list is in postcode order, so comparing
    // with the last one is enough to drop repeats.
    for (std::uint32_t k = m_cityFirst[bestCity]; k < m_cityFirst[bestCity + 1]; ++k) {
        const std::uint64_t w = m_entries[m_byCity[k]];
        const bool same = townMatched ? fmt::WordTownOffset(w) == townOffset && fmt::WordTownLength(w) == townLength
                                      : fmt::WordTownLength(w) == 0;
        if (same && (best.postcodes.empty() || best.postcodes.back() != fmt::WordPostcode(w)))
            best.postcodes.push_back(fmt::WordPostcode(w));
    }
    return best;
}

// Leading zeros vanish in the number: 060-0001 gives 600001, and PostcodeText puts them back.
std::optional<std::uint32_t> ParsePostcode(std::u32string_view typed) {
    while (!typed.empty() && IsSpace(typed.front()))
        typed.remove_prefix(1);
    while (!typed.empty() && IsSpace(typed.back()))
        typed.remove_suffix(1);
    if (!typed.empty() && typed.front() == U'〒')
        typed.remove_prefix(1);
    std::uint32_t code = 0;
    int digits = 0;
    bool hyphen = false;
    for (char32_t c : typed) {
        if (c >= U'０' && c <= U'９')
            c = c - U'０' + U'0';
        if (c >= U'0' && c <= U'9') {
            code = code * 10 + (c - U'0');
            // Stops at the eighth digit, so code cannot overflow.
            if (++digits > 7)
                return std::nullopt;
        } else if (IsPostcodeDash(c) && digits == 3 && !hyphen) {
            hyphen = true;
        } else {
            return std::nullopt;
        }
    }
    if (digits != 7)
        return std::nullopt;
    return code;
}

// Takes seven digits from the right, so 600001 becomes 0600001 and then 060-0001. Higher digits
// are dropped.
std::u32string PostcodeText(std::uint32_t postcode) {
    std::u32string digits;
    for (int i = 0; i < 7; ++i, postcode /= 10)
        digits.insert(digits.begin(), static_cast<char32_t>(U'0' + postcode % 10));
    return digits.substr(0, 3) + U"-" + digits.substr(3);
}

std::u32string AddressOfTown(const PostcodeTown& town) {
    return HanToZen(town.prefecture + town.city + town.town);
}

// programFolder must end with a separator, since the names are appended directly. A table beside
// the program wins over the shared one.
std::string FindPostcodeTable(const std::string& programFolder) {
    for (const std::string& path :
         {programFolder + kPostcodeTableName, programFolder + "../share/varnel32/" + kPostcodeTableName}) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec))
            return path;
    }
    return {};
}

} // namespace varnel
