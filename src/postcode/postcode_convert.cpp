/*
 * Converts the package's four JSON texts into one binary table in memory. JsonReader parses them
 * into Json trees, and Convert goes through prefectures, cities, five-digit rows and seven-digit
 * rows in that order, since later steps look up what earlier ones gathered. TableBuilder keeps the
 * names in a shared UTF-16 pool that the records refer to. Header, records and pool are appended
 * to one byte vector, and the checksum is filled in last. Bad input throws from wherever it is
 * found, and ConvertPostcodeSource turns that into an error text.
 */
#include "postcode/postcode_convert.h"

#include "postcode/postcode_table_format.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

namespace varnel {

namespace {

namespace fmt = postcode_table;

// Just enough JSON for the package's four files: objects keep their order, numbers are integers.
struct Json {
    // Tells which field below holds the value. Bool and Null fill none, so true and false cannot
    // be told apart afterwards.
    enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
    std::int64_t number = 0;
    std::string text;
    std::vector<Json> items;
    // A list of pairs keeps a repeated key as a second entry, which lets Convert notice a repeated
    // prefecture or city code.
    std::vector<std::pair<std::string, Json>> members;
};

// A recursive-descent reader with one cursor, m_pos, that moves only forward. It holds views of
// the text and of the file label, so both must outlive it. The first syntax error throws; there is
// no recovery.
class JsonReader {
public:
    JsonReader(std::string_view text, std::string_view what) : m_text(text), m_what(what) {}

    Json document() {
        Json value = parseValue(0);
        skipSpace();
        if (m_pos != m_text.size())
            fail("text after the end of the document");
        return value;
    }

private:
    // Some callers step past a character before judging it, so the reported byte can lie just
    // after the culprit.
    [[noreturn]] void fail(const std::string& why) const {
        throw std::runtime_error(std::string(m_what) + ": " + why + " at byte " + std::to_string(m_pos));
    }
    void skipSpace() {
        while (m_pos < m_text.size() &&
               (m_text[m_pos] == ' ' || m_text[m_pos] == '\n' || m_text[m_pos] == '\r' || m_text[m_pos] == '\t'))
            ++m_pos;
    }
    // Skips white space first; when the answer is false, that space is all that was consumed.
    bool take(char c) {
        skipSpace();
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }
    void expect(char c) {
        if (!take(c))
            fail(std::string("expected '") + c + "'");
    }
    // Matches right at the cursor, without skipping space, which the surrogate pairs in
    // parseString depend on. What follows the word is not looked at: after "nullx" the x is left
    // for the caller to refuse. Near the end substr gives a shorter piece, which simply does not
    // match.
    bool takeWord(std::string_view word) {
        if (m_text.substr(m_pos, word.size()) != word)
            return false;
        m_pos += word.size();
        return true;
    }

    Json parseValue(int depth) {
        // The document itself is depth 0, so depth 16 still passes and 17 fails. The limit bounds
        // the recursion and with it the stack.
        if (depth > 16)
            fail("nested too deeply");
        skipSpace();
        if (m_pos >= m_text.size())
            fail("unexpected end");
        Json v;
        const char c = m_text[m_pos];
        if (c == '{') {
            ++m_pos;
            v.kind = Json::Kind::Object;
            if (take('}'))
                return v;
            do {
                // parseString wants the quote right at the cursor, so the space goes first. After
                // a comma another key is required, which refuses a trailing comma.
                skipSpace();
                std::string key = parseString();
                expect(':');
                v.members.emplace_back(std::move(key), parseValue(depth + 1));
            } while (take(','));
            expect('}');
        } else if (c == '[') {
            ++m_pos;
            v.kind = Json::Kind::Array;
            if (take(']'))
                return v;
            do
                v.items.push_back(parseValue(depth + 1));
            while (take(','));
            expect(']');
        } else if (c == '"') {
            v.kind = Json::Kind::String;
            v.text = parseString();
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            v.kind = Json::Kind::Number;
            v.number = parseInteger();
        } else if (takeWord("true") || takeWord("false")) {
            v.kind = Json::Kind::Bool;
        } else if (takeWord("null")) {
            v.kind = Json::Kind::Null;
        } else {
            fail("unexpected character");
        }
        return v;
    }

    std::int64_t parseInteger() {
        // Called with the cursor on a minus sign or a digit, so this first read needs no bounds
        // check.
        bool negative = m_text[m_pos] == '-';
        if (negative)
            ++m_pos;
        std::int64_t n = 0;
        std::size_t digits = 0;
        while (m_pos < m_text.size() && m_text[m_pos] >= '0' && m_text[m_pos] <= '9') {
            // Fifteen digits stay far below the 64-bit limit, so n cannot overflow.
            if (++digits > 15)
                fail("number too long");
            n = n * 10 + (m_text[m_pos++] - '0');
        }
        if (digits == 0)
            fail("expected a digit");
        // Without this, 1.5 would be taken as 1 and fail at the dot with a less helpful message.
        if (m_pos < m_text.size() && (m_text[m_pos] == '.' || m_text[m_pos] == 'e' || m_text[m_pos] == 'E'))
            fail("expected a whole number");
        return negative ? -n : n;
    }

    unsigned hex4() {
        if (m_pos + 4 > m_text.size())
            fail("short \\u escape");
        unsigned u = 0;
        for (int i = 0; i < 4; ++i) {
            const char h = m_text[m_pos++];
            u <<= 4;
            if (h >= '0' && h <= '9')
                u |= h - '0';
            else if (h >= 'a' && h <= 'f')
                u |= h - 'a' + 10;
            else if (h >= 'A' && h <= 'F')
                u |= h - 'A' + 10;
            else
                fail("bad \\u escape");
        }
        return u;
    }

    // The lead byte's top bits give the length and each later byte carries six bits. U+3042 takes
    // the three-byte branch and becomes E3 81 82.
    static void appendUtf8(std::string& out, char32_t c) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | c >> 12);
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | c >> 18);
            out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }

    // Starts on the opening quote and ends just past the closing one. Bytes outside escapes are
    // copied unchecked, so malformed UTF-8 in a name is caught later, by Utf16.
    std::string parseString() {
        if (m_pos >= m_text.size() || m_text[m_pos] != '"')
            fail("expected a string");
        ++m_pos;
        std::string out;
        while (true) {
            if (m_pos >= m_text.size())
                fail("unterminated string");
            const char c = m_text[m_pos++];
            if (c == '"')
                return out;
            // Where char is signed, UTF-8 bytes from 0x80 up would be negative and refused as
            // control characters without the cast.
            if (static_cast<unsigned char>(c) < 0x20)
                fail("control character in a string");
            if (c != '\\') {
                out += c;
                continue;
            }
            if (m_pos >= m_text.size())
                fail("unterminated escape");
            const char e = m_text[m_pos++];
            switch (e) {
            case '"':
            case '\\':
            case '/':
                out += e;
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                char32_t u = hex4();
                // A high surrogate is half a character, so its low half must follow at once as a
                // second escape.
                if (u >= 0xD800 && u <= 0xDBFF) {
                    if (!takeWord("\\u"))
                        fail("lone surrogate");
                    const char32_t low = hex4();
                    if (low < 0xDC00 || low > 0xDFFF)
                        fail("lone surrogate");
                    // D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                    u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
                } else if (u >= 0xDC00 && u <= 0xDFFF) {
                    fail("lone surrogate");
                }
                appendUtf8(out, u);
                break;
            }
            default:
                fail("bad escape");
            }
        }
    }

    std::string_view m_text;
    std::string_view m_what;
    std::size_t m_pos = 0;
};

[[noreturn]] void Fail(const std::string& why) {
    throw std::runtime_error(why);
}

std::u16string Utf16(const std::string& utf8, const std::string& what) {
    std::u16string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        // The lead byte's top bits tell how many bytes follow: 0xE3 >> 4 is 14, so two. A stray
        // continuation byte such as 0x81 fits no pattern and gives -1.
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + extra + 1 > utf8.size())
            Fail(what + ": invalid UTF-8");
        // The mask drops the length bits: with two bytes to follow it is 0x0F, so 0xE3 leaves 3.
        char32_t c = extra == 0 ? b : b & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto t = static_cast<unsigned char>(utf8[i + k]);
            if ((t & 0xC0) != 0x80)
                Fail(what + ": invalid UTF-8");
            c = c << 6 | (t & 0x3F);
        }
        i += extra + 1;
        // Beyond 16 bits a character becomes two units, and counts as two in a name's length:
        // 0x1F600 less 0x10000 is 0xF600, which splits into D83D and DE00.
        if (c >= 0x10000) {
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

// The result refers into doc, so the document must stay alive while it is used; Convert holds all
// four until it returns.
const Json& Root(const Json& doc, const std::string& key) {
    if (doc.kind != Json::Kind::Object || doc.members.size() != 1 || doc.members[0].first != key ||
        doc.members[0].second.kind != Json::Kind::Object)
        Fail(key + ": expected {\"" + key + "\":{...}}");
    return doc.members[0].second;
}

// The width is checked on the text because leading zeros vanish in the number: "01" becomes 1.
// With only digits left, and at most seven asked for, stoul cannot fail.
std::uint32_t Code(const std::string& key, std::size_t digits, const std::string& what) {
    if (key.size() != digits || !std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; }))
        Fail(what + ": \"" + key + "\" is not a " + std::to_string(digits) + "-digit code");
    return static_cast<std::uint32_t>(std::stoul(key));
}

// The list spells a few towns as a note on how the house numbers divide them ("琴平町の次に１～４２６番地
// がくる場合"); the town itself is the part before the note.
std::string TownWithoutNote(const std::string& town) {
    static const std::string kNext = "の次に";
    static const std::string kCase = "がくる場合";
    const auto at = town.find(kNext);
    // Both the opening and the ending of the note must be there, so a name with just one of them
    // stays whole. The size test keeps the subtraction after it from wrapping below zero.
    if (at != std::string::npos && town.size() >= kCase.size() &&
        town.compare(town.size() - kCase.size(), kCase.size(), kCase) == 0)
        return town.substr(0, at);
    return town;
}

// Gives each distinct name one place in the pool and returns that place again for an equal name.
// References are built from offset and length, not pointers, so they stay valid while the pool
// grows.
class TableBuilder {
public:
    std::uint32_t name(const std::string& utf8, const std::string& what) {
        const std::u16string units = Utf16(utf8, what);
        if (units.size() > fmt::kMaxNameLength)
            Fail(what + ": name too long");
        // The 0 is a placeholder: a new name gets its real offset below, taken before its units
        // are appended.
        auto [it, added] = m_names.try_emplace(units, 0);
        if (added) {
            if (m_pool.size() > fmt::kMaxNameOffset)
                Fail("too many names for the table");
            it->second = static_cast<std::uint32_t>(m_pool.size());
            m_pool += units;
        }
        return fmt::NameRef(it->second, static_cast<std::uint32_t>(units.size()));
    }
    const std::u16string& pool() const { return m_pool; }

private:
    std::map<std::u16string, std::uint32_t> m_names;
    std::u16string m_pool;
};

// In the five-digit list, postcode holds the five-digit group instead of a full postcode.
struct Town {
    std::uint32_t postcode;
    std::uint32_t cityCode;
    std::string name;
};

// One row of zip5 or zip7: a city code, a town, or a list in which each city code applies to the towns
// after it. `city` carries over from the five-digit row to the seven-digit one, as the package reads them.
void ReadRow(const Json& row, std::uint32_t postcode, std::optional<std::uint32_t>& city, std::vector<Town>& out,
             const std::string& what) {
    // A number sets the city for what follows and adds no town. The row [13101, "A", "B", 13102,
    // "C"] gives A and B to 13101 and C to 13102, and leaves city at 13102.
    auto one = [&](const Json& v) {
        if (v.kind == Json::Kind::Number) {
            // As a number, a code loses its leading zero, 01101 being 1101, so the lower bound is
            // 1000. Whether the city exists is checked later, when the words are built.
            if (v.number < 1000 || v.number > 99999)
                Fail(what + ": city code out of range");
            city = static_cast<std::uint32_t>(v.number);
        } else if (v.kind == Json::Kind::String) {
            if (!city)
                Fail(what + ": town without a city");
            out.push_back({postcode, *city, TownWithoutNote(v.text)});
        } else {
            Fail(what + ": expected a city code or a town");
        }
    };
    if (row.kind == Json::Kind::Array) {
        for (const Json& v : row.items)
            one(v);
    } else {
        one(row);
    }
}

// Lowest byte first whatever the machine's own order: 0x01020304 is written as 04 03 02 01.
void Put32(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void Put64(std::vector<unsigned char>& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

std::vector<unsigned char> Convert(const PostcodeSource& source) {
    const Json prefDoc = JsonReader(source.prefJson, "pref.json").document();
    const Json cityDoc = JsonReader(source.cityJson, "city.json").document();
    const Json zip5Doc = JsonReader(source.zip5Json, "zip5.json").document();
    const Json zip7Doc = JsonReader(source.zip7Json, "zip7.json").document();

    // Only the first item is checked and used. The explicit return type keeps the result a
    // reference into the document instead of a copy.
    auto firstName = [](const Json& v, const std::string& what) -> const std::string& {
        if (v.kind == Json::Kind::Array && !v.items.empty() && v.items[0].kind == Json::Kind::String &&
            !v.items[0].text.empty())
            return v.items[0].text;
        Fail(what + ": expected [\"name\", \"kana\"]");
    };

    TableBuilder names;
    std::map<std::uint32_t, std::uint32_t> prefectures; // code -> name
    for (const auto& [key, v] : Root(prefDoc, "pref").members) {
        const std::uint32_t code = Code(key, 2, "pref.json");
        if (code < 1 || code > 99 || !prefectures.emplace(code, names.name(firstName(v, "pref.json"), key)).second)
            Fail("pref.json: bad or repeated code " + key);
    }
    std::map<std::uint32_t, std::uint32_t> cities; // code -> name
    for (const auto& [key, v] : Root(cityDoc, "city").members) {
        const std::uint32_t code = Code(key, 5, "city.json");
        // The first two of the five digits are the prefecture, 13101 / 1000 = 13, so the
        // prefectures must be read before the cities.
        if (!prefectures.count(code / 1000))
            Fail("city.json: city " + key + " of an unknown prefecture");
        if (!cities.emplace(code, names.name(firstName(v, "city.json"), key)).second)
            Fail("city.json: repeated code " + key);
    }
    // Towns store a city's position, not its code. Positions start at 0, so one more city fits
    // than the largest index.
    if (cities.size() > fmt::kMaxCityIndex + 1)
        Fail("city.json: too many cities for the table");

    std::map<std::uint32_t, std::optional<std::uint32_t>> groupCity; // zip5 -> the city its row leaves set
    std::vector<Town> groupTowns;
    for (const auto& [key, v] : Root(zip5Doc, "zip5").members) {
        const std::uint32_t group = Code(key, 5, "zip5.json");
        std::optional<std::uint32_t> city;
        ReadRow(v, group, city, groupTowns, "zip5.json " + key);
        groupCity[group] = city;
    }
    std::vector<Town> towns;
    for (const auto& [key, v] : Root(zip7Doc, "zip7").members) {
        const std::uint32_t postcode = Code(key, 7, "zip7.json");
        // The first five digits select the group: 1000001 / 100 = 10000. The group's city is
        // copied as a starting value, so a code in this row replaces it without touching the
        // group's other postcodes.
        const auto group = groupCity.find(postcode / 100);
        std::optional<std::uint32_t> city = group == groupCity.end() ? std::nullopt : group->second;
        ReadRow(v, postcode, city, towns, "zip7.json " + key);
    }
    if (towns.empty())
        Fail("zip7.json: no postcodes");
    // A stable sort keeps the towns of one postcode in the order the package lists them.
    std::stable_sort(towns.begin(), towns.end(), [](const Town& a, const Town& b) { return a.postcode < b.postcode; });
    std::stable_sort(groupTowns.begin(), groupTowns.end(),
                     [](const Town& a, const Town& b) { return a.postcode < b.postcode; });

    // Positions follow the map's ascending codes, the same order in which the city records are
    // written below. The two loops must keep to one order, or towns would point at the wrong city.
    std::map<std::uint32_t, std::uint32_t> cityIndex;
    for (const auto& [code, name] : cities)
        cityIndex.emplace(code, static_cast<std::uint32_t>(cityIndex.size()));
    auto words = [&](const std::vector<Town>& list, const std::string& what) {
        std::vector<std::uint64_t> out;
        for (const Town& t : list) {
            const auto c = cityIndex.find(t.cityCode);
            if (c == cityIndex.end())
                Fail(what + ": unknown city " + std::to_string(t.cityCode) + " for " + std::to_string(t.postcode));
            const std::uint32_t ref = names.name(t.name, what);
            // A town's offset shares one 64-bit word with postcode, city and length, so it has its
            // own limit besides the pool's.
            if (fmt::NameOffset(ref) > fmt::kMaxTownOffset)
                Fail("too many town names for the table");
            out.push_back(fmt::TownWord(t.postcode, c->second, fmt::NameOffset(ref), fmt::NameLength(ref)));
        }
        return out;
    };
    const std::vector<std::uint64_t> entries = words(towns, "zip7.json");
    const std::vector<std::uint64_t> groups = words(groupTowns, "zip5.json");
    // The last name to enter the pool: the header below writes the pool's size, so nothing may be
    // added after this. Coming after the towns, it also takes none of their offsets.
    const std::uint32_t sourceRef = names.name(source.name, "source name");

    std::vector<unsigned char> out(fmt::kMagic, fmt::kMagic + sizeof fmt::kMagic);
    Put32(out, static_cast<std::uint32_t>(prefectures.size()));
    Put32(out, static_cast<std::uint32_t>(cities.size()));
    Put32(out, static_cast<std::uint32_t>(entries.size()));
    Put32(out, static_cast<std::uint32_t>(groups.size()));
    Put32(out, static_cast<std::uint32_t>(names.pool().size()));
    Put32(out, sourceRef);
    Put64(out, 0); // the checksum, once every byte is there
    for (const auto& [code, name] : prefectures) {
        Put32(out, code);
        Put32(out, name);
    }
    for (const auto& [code, name] : cities) {
        Put32(out, code);
        Put32(out, name);
    }
    for (std::uint64_t w : entries)
        Put64(out, w);
    for (std::uint64_t w : groups)
        Put64(out, w);
    for (char16_t u : names.pool()) {
        out.push_back(static_cast<unsigned char>(u));
        out.push_back(static_cast<unsigned char>(u >> 8));
    }
    // Computed over the whole output while its own eight bytes are still zero. Bytes appended
    // after this would not be covered.
    const std::uint64_t checksum = fmt::Checksum(out.data(), out.size());
    for (int i = 0; i < 8; ++i)
        out[fmt::kChecksumAt + size_t(i)] = static_cast<unsigned char>(checksum >> (8 * i));
    return out;
}

} // namespace

// A finished table begins with the magic bytes and so is never empty, which lets callers take an
// empty table as failure and read the error.
PostcodeConversion ConvertPostcodeSource(const PostcodeSource& source) {
    PostcodeConversion result;
    try {
        result.table = Convert(source);
    } catch (const std::exception& e) {
        result.table.clear();
        result.error = e.what();
    }
    return result;
}

} // namespace varnel
