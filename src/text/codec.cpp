/*
 * Converts between bytes and UTF-32 text for code page 932, UTF-8 and UTF-16. DecodeFileText and
 * DecodeListText pick the encoding from a leading mark, then from whether non-ASCII bytes form
 * valid UTF-8, and fall back to code page 932. EncodeForFile tests its output with DecodeFileText,
 * so a change to the detection also changes what gets written. The code page 932 functions share
 * one static converter per direction and reset it before each run of non-ASCII characters.
 */
#include "text/codec.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <stdexcept>

namespace varnel {

namespace {

// One iconv descriptor per direction, opened on first use. The program is single-threaded.
class Iconv {
public:
    Iconv(const char* to, const char* from) : m_cd(iconv_open(to, from)) {
        // iconv_open reports failure as -1 cast to iconv_t, not as null. Throwing here also means
        // the destructor never closes that value.
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
    ~Iconv() { iconv_close(m_cd); }
    // A copy would close the same descriptor twice.
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    iconv_t get() const { return m_cd; }
    // Null buffers put the descriptor back in its initial state, so nothing left from an earlier
    // run or an error affects the next conversion.
    void reset() { iconv(m_cd, nullptr, nullptr, nullptr, nullptr); }

private:
    iconv_t m_cd;
};

Iconv& Cp932Decoder() {
    // Naming the byte order keeps iconv from adding a byte-order mark. The output is written
    // straight into char32_t memory, which relies on a little-endian host.
    static Iconv cd("UTF-32LE", "CP932");
    return cd;
}

Iconv& Cp932Encoder() {
    static Iconv cd("CP932", "UTF-32LE");
    return cd;
}

// Decodes the UTF-8 sequence at s[i]; false (cp untouched) when it is not a valid, shortest-form sequence.
bool DecodeUtf8At(std::string_view s, size_t i, char32_t& cp, size_t& length) {
    const unsigned char c = s[i];
    if (c < 0x80) {
        cp = c;
        length = 1;
        return true;
    }
    size_t len = 0;
    char32_t v = 0;
    // Bytes C0 and C1 could only start overlong forms, those above F4 would pass U+10FFFF, and 80
    // to BF are continuation bytes; all of them end in the last branch.
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
        v = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        v = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        v = c & 0x07;
    } else {
        return false;
    }
    if (i + len > s.size())
        return false;
    for (size_t k = 1; k < len; ++k) {
        const unsigned char cc = s[i + k];
        if ((cc & 0xC0) != 0x80)
            return false;
        // Each continuation byte adds six bits: E3 81 82 goes 3, 0xC1, 0x3042 (あ).
        v = (v << 6) | (cc & 0x3F);
    }
    // Refuses overlong three- and four-byte forms, values past U+10FFFF and surrogates. Two-byte
    // forms need no test, since a lead of C2 or more already gives at least 0x80.
    if ((len == 3 && v < 0x800) || (len == 4 && (v < 0x10000 || v > 0x10FFFF)) || (v >= 0xD800 && v <= 0xDFFF))
        return false;
    cp = v;
    length = len;
    return true;
}

} // namespace

bool IsValidUtf8(std::string_view s) {
    char32_t cp;
    size_t len;
    for (size_t i = 0; i < s.size(); i += len)
        if (!DecodeUtf8At(s, i, cp, len))
            return false;
    return true;
}

std::u32string FromUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        char32_t cp;
        size_t len;
        if (DecodeUtf8At(s, i, cp, len)) {
            out.push_back(cp);
            i += len;
        } else {
            // Only one byte is skipped, so a broken sequence can give several marks: E3 81 41
            // becomes two U+FFFD and then "A".
            out.push_back(U'\uFFFD');
            ++i;
        }
    }
    return out;
}

std::string ToUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size() * 3);
    for (char32_t c : text) {
        // Surrogates and values past U+10FFFF have no UTF-8 form; replacing them keeps the output
        // valid.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            c = U'\uFFFD';
        if (c < 0x80) {
            out.push_back(char(c));
        } else if (c < 0x800) {
            out.push_back(char(0xC0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(char(0xE0 | (c >> 12)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (c >> 18)));
            out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::u32string DecodeCp932(std::string_view bytes) {
    std::u32string out;
    out.reserve(bytes.size());
    // ASCII runs need no conversion; only the other bytes go through iconv.
    Iconv& cd = Cp932Decoder();
    size_t i = 0;
    while (i < bytes.size()) {
        unsigned char c = bytes[i];
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        size_t j = i;
        // The second byte of a pair may look like ASCII: ソ is 83 5C, and the 5C must stay with the
        // 83. An ASCII byte after a single-byte kana is taken along too, and iconv turns it into
        // itself.
        while (j < bytes.size() && (static_cast<unsigned char>(bytes[j]) >= 0x80 ||
                                    (j > i && static_cast<unsigned char>(bytes[j - 1]) >= 0x81)))
            ++j; // a non-ASCII run, including trail bytes that fall in the ASCII range
        char* in = const_cast<char*>(bytes.data() + i);
        size_t inLeft = j - i;
        // Each character uses at least one byte, so one slot per byte is enough.
        std::u32string chunk((j - i), U'\0');
        char* outp = reinterpret_cast<char*>(chunk.data());
        size_t outLeft = chunk.size() * sizeof(char32_t);
        cd.reset();
        while (inLeft > 0) {
            size_t r = iconv(cd.get(), &in, &inLeft, &outp, &outLeft);
            if (r != static_cast<size_t>(-1))
                break;
            // iconv has moved `in` and `outp` up to the offending byte, so what came before it is
            // kept. EINVAL is a lead byte cut off at the end of the run.
            if (errno == EILSEQ || errno == EINVAL) {
                // An undecodable byte: mark it and resume after it.
                char32_t bad = U'\uFFFD';
                if (outLeft < sizeof bad)
                    break;
                std::memcpy(outp, &bad, sizeof bad);
                outp += sizeof bad;
                outLeft -= sizeof bad;
                ++in;
                --inLeft;
                cd.reset();
            } else {
                break;
            }
        }
        // Cuts off the unused slots: 83 5C gets two slots, fills one, and (8 - 4) / 4 gives 1.
        size_t produced = (chunk.size() * sizeof(char32_t) - outLeft) / sizeof(char32_t);
        out.append(chunk.data(), produced);
        i = j;
    }
    return out;
}

std::string EncodeCp932(std::u32string_view text, size_t* unencodable) {
    std::string out;
    out.reserve(text.size() * 2);
    size_t bad = 0;
    Iconv& cd = Cp932Encoder();
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] < 0x80) {
            out.push_back(char(text[i]));
            ++i;
            continue;
        }
        size_t j = i;
        while (j < text.size() && text[j] >= 0x80)
            ++j;
        char* in = reinterpret_cast<char*>(const_cast<char32_t*>(text.data() + i));
        size_t inLeft = (j - i) * sizeof(char32_t);
        // A code page 932 character takes at most two bytes, so the buffer cannot run out.
        std::string chunk((j - i) * 2, '\0');
        char* outp = chunk.data();
        size_t outLeft = chunk.size();
        cd.reset();
        while (inLeft > 0) {
            size_t r = iconv(cd.get(), &in, &inLeft, &outp, &outLeft);
            if (r != static_cast<size_t>(-1))
                break;
            if (errno == EILSEQ || errno == EINVAL) {
                // The character is counted and stepped over whole, all four bytes, with nothing
                // written in its place.
                ++bad;
                in += sizeof(char32_t);
                inLeft -= sizeof(char32_t);
                cd.reset();
            } else {
                break;
            }
        }
        out.append(chunk.data(), chunk.size() - outLeft);
        i = j;
    }
    if (unencodable)
        *unencodable = bad;
    return out;
}

std::u32string DecodeFileText(std::string_view bytes) {
    // The mark settles the encoding without a validity check; broken bytes after it become U+FFFD.
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF")
        return FromUtf8(bytes.substr(3));
    bool ascii = true;
    for (unsigned char c : bytes)
        if (c >= 0x80) {
            ascii = false;
            break;
        }
    // Pure ASCII reads the same either way and goes on to DecodeCp932.
    if (!ascii && IsValidUtf8(bytes))
        return FromUtf8(bytes);
    return DecodeCp932(bytes);
}

namespace {

// UTF-16 code units to characters; an unpaired surrogate becomes U+FFFD, an odd last byte is dropped.
std::u32string FromUtf16(std::string_view bytes, bool bigEndian) {
    std::u32string out;
    out.reserve(bytes.size() / 2);
    auto unit = [&](size_t i) -> char32_t {
        const auto a = char32_t(static_cast<unsigned char>(bytes[i]));
        const auto b = char32_t(static_cast<unsigned char>(bytes[i + 1]));
        // Bytes 42 30 give 0x3042 in little-endian order and 0x4230 in big-endian order.
        return bigEndian ? (a << 8 | b) : (b << 8 | a);
    };
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const char32_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
            const char32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // Each half carries ten bits: D842 DFB7 gives 0x10000 + 0x10800 + 0x3B7 = U+20BB7.
                // The extra step below, with the loop's own, passes both units.
                out.push_back(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        out.push_back(u >= 0xD800 && u <= 0xDFFF ? U'\uFFFD' : u);
    }
    return out;
}

bool HasNonAscii(std::string_view bytes) {
    for (unsigned char c : bytes)
        if (c >= 0x80)
            return true;
    return false;
}

} // namespace

// The encoding is reported only along with a text; when nothing is returned, *encoding keeps its
// old value.
std::optional<std::u32string> DecodeListText(std::string_view bytes, ListEncoding* encoding) {
    auto said = [&](ListEncoding e) {
        if (encoding)
            *encoding = e;
    };
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        const bool bigEndian = bytes[0] == '\xFE';
        said(bigEndian ? ListEncoding::Utf16Be : ListEncoding::Utf16Le);
        return FromUtf16(bytes.substr(2), bigEndian);
    }
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        const std::string_view body = bytes.substr(3);
        if (IsValidUtf8(body)) {
            said(ListEncoding::Utf8Mark);
            return FromUtf8(body);
        }
        std::u32string text = DecodeCp932(body);
        // Code page 932 has no U+FFFD of its own, so finding one means that some byte did not
        // decode.
        if (text.find(U'\uFFFD') != std::u32string::npos)
            return std::nullopt;
        said(ListEncoding::Utf8MarkThenCp932);
        return text;
    }
    if (HasNonAscii(bytes) && IsValidUtf8(bytes)) {
        said(ListEncoding::Utf8);
        return FromUtf8(bytes);
    }
    // Plain ASCII without a mark is reported as code page 932 too.
    said(ListEncoding::Cp932);
    return DecodeCp932(bytes);
}

std::string EncodeForFile(std::u32string_view text) {
    // Code page 932 only when the bytes read back as exactly this text: not when a character is missing
    // from the code page or maps to it one way only (U+2212 comes back as U+FF0D), and not when the bytes
    // happen to form valid UTF-8, which the reader would take them for.
    size_t bad = 0;
    std::string bytes = EncodeCp932(text, &bad);
    // For example, ﾂｱ encodes to C2 B1, which is also valid UTF-8 for ±. The comparison fails, and
    // the text is written as UTF-8 with its mark.
    if (bad == 0 && DecodeFileText(bytes) == text)
        return bytes;
    return "\xEF\xBB\xBF" + ToUtf8(text);
}

} // namespace varnel
