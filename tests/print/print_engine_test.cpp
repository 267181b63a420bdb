// The print engine against its placement lists: positions, pitches, fonts and order of one card.
#include "print/print_engine.h"

#include "data/address_book.h"
#include "print/page_sink.h"
#include "settings/settings.h"
#include "text/codec.h"
#include "text/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>

namespace varnel {
namespace {

// Each test gets its own copy to edit. Many expected values follow from the defaults: 15 address
// cells over 90 mm give a pitch of 6, and the name shares 90 mm with its honorific.
Settings DefaultSettings() {
    Settings s;
    SetDefaultSettings(s, 0, 0);
    return s;
}

AddressRecord SampleRecord() {
    AddressRecord r;
    r.Name = U"山田太郎";
    r.PostNo = U"123-4567";
    // Longer than the 15 default cells and shorter than 20, so the same text shows both the cut
    // and a line that fits whole.
    r.Addr1 = U"東京都千代田区千代田一丁目一番一号"; // 17 characters
    return r;
}

// "y:text" (or "x:text" for a row) per placement, in list order.
std::string Describe(const std::vector<TextPlacement>& list, std::optional<float> x, std::optional<float> y) {
    std::string out;
    for (const TextPlacement& p : list) {
        // The comparison is exact, so a selected coordinate must be the very float the engine
        // produces. Whatever else stands at the same x or y is listed too, which is why some cases
        // clear the postcode first.
        if ((x && p.x != *x) || (y && p.y != *y))
            continue;
        if (!out.empty())
            out += ' ';
        out += ShortFloatText(x ? p.y : p.x) + ":" + ToUtf8(p.text);
    }
    return out;
}

// The expected column: the characters of `text` from y0 downwards, one every `step` millimetres.
std::string Steps(float y0, float step, std::u32string_view text) {
    std::string out;
    for (size_t k = 0; k < text.size(); ++k) {
        if (k)
            out += ' ';
        // Multiplying from y0 keeps rounding errors from adding up over a long column, so the text
        // matches positions that the engine works out per cell.
        out += ShortFloatText(y0 + float(k) * step) + ":" + ToUtf8(text.substr(k, 1));
    }
    return out;
}

// Bottom alignment fills the cells above a line with ideographic spaces that are placements of
// their own, so the expected columns must contain them.
std::u32string Spaces(size_t n) {
    return std::u32string(n, U'\u3000');
}

// One table row: setup edits the default settings and the sample record, then one column or one
// row of the card is read back. Exactly one of x and y is set in each case, because Describe
// prints the other coordinate.
struct CardCase {
    const char* name;
    std::function<void(Settings&, AddressRecord&)> setup;
    std::optional<float> x; // the column at this x ...
    std::optional<float> y; // ... or the row at this y
    std::string expected;
    float size = 0; // when set, every selected placement has this point size
};

std::ostream& operator<<(std::ostream& os, const CardCase& c) {
    return os << c.name;
}

// Must stay above kCardCases: both are initialised at run time in order of definition, and the
// table takes substrings of this text.
const std::u32string kLongAddr = U"東京都千代田区千代田一丁目一番一号";
// The seven-box row at 16 points: the em square centred in the 8 mm boxes.
const double kSevenRowDrop16 = (8.0 - 16 * 25.4 / 72) / 2;

// Columns stand at fixed x values: address lines at 80, 72 and 64, workplace at 56, name at 45,
// joint name at 35, and the sender at 26, 21, 15, 10 and 4. Offsets from the settings are added to
// these.
const CardCase kCardCases[] = {
    // Postcode
    {"postcode 123-4567 prints five digits",
     [](Settings& s, AddressRecord&) { s.PostNoKeta = U"5"; },
     {},
     0.f,
     "47:1 56:2 65:3 76:4 85:5",
     16},
    {"postcode 123 fills the first three boxes",
     [](Settings& s, AddressRecord& r) {
         // A short code fills the boxes from the left and leaves the remaining ones empty.
         s.PostNoKeta = U"5";
         r.PostNo = U"123";
     },
     {},
     0.f,
     "47:1 56:2 65:3"},
    {"postcode 1234567 with five boxes skips the fourth character",
     [](Settings& s, AddressRecord& r) {
         // With five boxes the fourth character is passed over whatever it is, since that is where
         // the hyphen stands in 123-4567. Without a hyphen the digit 4 is lost and 5 and 6 move
         // into the last two boxes.
         s.PostNoKeta = U"5";
         r.PostNo = U"1234567";
     },
     {},
     0.f,
     "47:1 56:2 65:3 76:5 85:6"},
    {"postcode PostNoKeta 7 fills the seven boxes",
     [](Settings& s, AddressRecord&) { s.PostNoKeta = U"7"; },
     {},
     float(kSevenRowDrop16),
     "45.738888:1 52.738888:2 59.738888:3 67.33889:4 74.138885:5 80.93889:6 87.73889:7"},
    {"postcode PostNoKeta 7 without hyphen prints the same",
     [](Settings& s, AddressRecord& r) {
         // The seven-box form works on the digits, so a hyphen makes no difference here, unlike in
         // the five-box form above.
         s.PostNoKeta = U"7";
         r.PostNo = U"1234567";
     },
     {},
     float(kSevenRowDrop16),
     "45.738888:1 52.738888:2 59.738888:3 67.33889:4 74.138885:5 80.93889:6 87.73889:7"},
    {"postcode PostNoKeta 7 with an old five-digit code fills five boxes",
     [](Settings& s, AddressRecord& r) {
         // Five digits remain once the hyphen is gone, and they take the first five of the seven
         // positions; the last two boxes stay blank.
         s.PostNoKeta = U"7";
         r.PostNo = U"123-45";
     },
     {},
     float(kSevenRowDrop16),
     "45.738888:1 52.738888:2 59.738888:3 67.33889:4 74.138885:5"},
    {"postcode PostNoKeta 7 keeps its fine offsets",
     [](Settings& s, AddressRecord&) {
         // Index 0 of the offset arrays belongs to the postcode. The 2 mm move every digit to the
         // right, 45.7389 to 47.7389, and the -1 is added to the centring drop instead of
         // replacing it.
         s.PostNoKeta = U"7";
         s.PrintPosH[0] = U"2";
         s.PrintPosV[0] = U"-1";
     },
     {},
     float(kSevenRowDrop16 - 1),
     "47.738888:1 54.738888:2 61.738888:3 69.33889:4 76.138885:5 82.93889:6 89.73889:7"},
    {"postcode PrintPosV[0] 3 and PrintPosH[0] -2",
     [](Settings& s, AddressRecord&) {
         s.PostNoKeta = U"5";
         s.PrintPosV[0] = U"3";
         s.PrintPosH[0] = U"-2";
     },
     {},
     3.f,
     "45:1 54:2 63:3 74:4 83:5"},
    {"postcode empty prints nothing", [](Settings&, AddressRecord& r) { r.PostNo.clear(); }, {}, 0.f, ""},

    // Address columns and pitch
    {"address default: 15 cells at pitch 6 from 14",
     [](Settings&, AddressRecord&) {},
     80.f,
     {},
     Steps(14, 6, kLongAddr.substr(0, 15)),
     18},
    {"address AddrZencyo 130 AddrKeta 20: pitch 6.5 rounds to 6",
     [](Settings& s, AddressRecord&) {
         // 130 / 20 is 6.5 and goes down to 6, while the 5.5 of the next case goes up to 6.
         // Together they pin rounding to the nearest even number: rounding halves up would give 7
         // here.
         s.AddrZencyo = U"130";
         s.AddrKeta = U"20";
     },
     80.f,
     {},
     Steps(14, 6, kLongAddr)},
    {"address AddrZencyo 110 AddrKeta 20: pitch 5.5 rounds to 6",
     [](Settings& s, AddressRecord&) {
         // Rounding halves down would give 5. All 17 characters show because 20 cells are allowed.
         s.AddrZencyo = U"110";
         s.AddrKeta = U"20";
     },
     80.f,
     {},
     Steps(14, 6, kLongAddr)},
    {"address AddrZencyo 90 AddrKeta 20: pitch 4.5 rounds to 4",
     [](Settings& s, AddressRecord&) { s.AddrKeta = U"20"; },
     80.f,
     {},
     Steps(14, 4, kLongAddr)},
    {"address AddrZencyo 100 AddrKeta 15: pitch 6.67 rounds to 7",
     [](Settings& s, AddressRecord&) { s.AddrZencyo = U"100"; },
     80.f,
     {},
     Steps(14, 7, kLongAddr.substr(0, 15))},
    {"address AddrKeta 0 prints no cells", [](Settings& s, AddressRecord&) { s.AddrKeta = U"0"; }, 80.f, {}, ""},
    {"address AddrKeta not a number reads as 0",
     [](Settings& s, AddressRecord&) { s.AddrKeta = U"abc"; },
     80.f,
     {},
     ""},
    {"address AddrKeta in sign-place form",
     [](Settings& s, AddressRecord&) { s.AddrKeta = U" 16"; },
     80.f,
     {},
     Steps(14, 6, kLongAddr.substr(0, 16))},
    {"address CardPosV in sign-place form",
     [](Settings& s, AddressRecord&) { s.CardPosV = U" 5"; },
     80.f,
     {},
     Steps(19, 6, kLongAddr.substr(0, 15))},
    {"address PrintPosV[1] and PrintPosH[1] move every line",
     [](Settings& s, AddressRecord& r) {
         s.PrintPosV[1] = U"-2";
         s.PrintPosH[1] = U"1";
         r.PostNo.clear(); // its third digit shares the column
         r.Addr3 = U"三階";
     },
     65.f,
     {},
     "12:三 18:階"},
    {"address line 2 at x 72 and line 3 at x 64",
     [](Settings&, AddressRecord& r) {
         r.Addr2 = U"二丁目";
         r.Addr3 = U"三階";
     },
     72.f,
     {},
     "14:二 20:丁 26:目"},
    {"address vertical substitution with kanji digits",
     [](Settings& s, AddressRecord& r) {
         // The conversion works character by character: full-width digits become kanji, and both －
         // and ー become the upright bar, so the text still fills five cells.
         s.SuujiHenkan = U"Y";
         r.Addr2 = U"１－２ー３";
     },
     72.f,
     {},
     "14:一 20:｜ 26:二 32:｜ 38:三"},
    {"address EijiYoko empty drops the dash",
     [](Settings& s, AddressRecord& r) {
         // A character whose replacement is empty takes no cell: ２ moves up to the second cell at
         // 20 and leaves no gap.
         s.EijiYoko.clear();
         r.Addr2 = U"１－２";
     },
     72.f,
     {},
     "14:１ 20:２"},

    // Bottom alignment of lines 2 and 3
    {"AddrBotom Y: line 2 of 5 characters ends in the last cell",
     [](Settings& s, AddressRecord& r) {
         // Five characters in 15 cells need ten leading spaces. The first inked character then
         // stands at 14 + 10 * 6 = 74 and the last at 98, the row of the fifteenth cell.
         s.AddrBotom = U"Y";
         r.Addr2 = U"一丁目二番";
     },
     72.f,
     {},
     Steps(14, 6, Spaces(10) + U"一丁目二番")},
    {"AddrBotom Y: line 3 is aligned too",
     [](Settings& s, AddressRecord& r) {
         s.AddrBotom = U"Y";
         r.Addr3 = U"三階";
     },
     64.f,
     {},
     Steps(14, 6, Spaces(13) + U"三階")},
    {"AddrBotom Y: trailing spaces do not count",
     [](Settings& s, AddressRecord& r) {
         // Both the ideographic and the ordinary space at the end are removed before the padding
         // is counted. If they counted, only 11 spaces would go in front and 階 would end two cells
         // too high.
         s.AddrBotom = U"Y";
         r.Addr3 = U"三階　 ";
     },
     64.f,
     {},
     Steps(14, 6, Spaces(13) + U"三階")},
    {"AddrBotom Y: line 1 stays at the top",
     [](Settings& s, AddressRecord& r) {
         s.AddrBotom = U"Y";
         r.Addr1 = U"東京都";
     },
     80.f,
     {},
     "14:東 20:京 26:都"},
    {"AddrBotom Y: a line of exactly AddrKeta characters is not padded",
     [](Settings& s, AddressRecord& r) {
         s.AddrBotom = U"Y";
         r.Addr2 = kLongAddr.substr(0, 15);
     },
     72.f,
     {},
     Steps(14, 6, kLongAddr.substr(0, 15))},
    {"AddrBotom Y: a longer line is cut after AddrKeta characters",
     [](Settings& s, AddressRecord& r) {
         // The padding count must not go below zero for a line longer than the column. The excess
         // is cut from the end, as it is without alignment.
         s.AddrBotom = U"Y";
         r.Addr2 = kLongAddr;
     },
     72.f,
     {},
     Steps(14, 6, kLongAddr.substr(0, 15))},
    {"AddrBotom Y with AddrKeta 20 pads to 20 cells",
     [](Settings& s, AddressRecord& r) {
         // AddrKeta sets both the pitch and the cell count: 90 / 20 = 4.5 rounds to 4, and 20 - 5
         // gives 15 spaces, so the text begins at 14 + 15 * 4 = 74.
         s.AddrBotom = U"Y";
         s.AddrKeta = U"20";
         r.Addr2 = U"一丁目二番";
     },
     72.f,
     {},
     Steps(14, 4, Spaces(15) + U"一丁目二番")},
    {"AddrBotom N: line 2 stays at the top",
     [](Settings&, AddressRecord& r) { r.Addr2 = U"一丁目二番"; },
     72.f,
     {},
     "14:一 20:丁 26:目 32:二 38:番"},

    // Workplace
    {"workplace at x 56 with the address pitch and font",
     [](Settings&, AddressRecord& r) {
         r.PostNo.clear(); // its second digit shares the column
         r.Kinmu = U"株式会社ー";
     },
     56.f,
     {},
     "14:株 20:式 26:会 32:社 38:｜",
     18},
    {"workplace FontSizeKinmu -2 and its own offsets",
     [](Settings& s, AddressRecord& r) {
         // The size is relative to the address size, 18 - 2 = 16 points, and index 4 holds the
         // workplace's own offsets, which move 56 to 55 and 14 to 15. The pitch stays at the
         // address's 6 mm.
         s.FontSizeKinmu = U"-2";
         s.PrintPosV[4] = U"1";
         s.PrintPosH[4] = U"-1";
         r.Kinmu = U"営業部";
     },
     55.f,
     {},
     "15:営 21:業 27:部",
     16},

    // Name and honorific
    {"name of four characters with 様: pitch 18",
     [](Settings&, AddressRecord&) {},
     45.f,
     {},
     "17:山 35:田 53:太 71:郎 89:様",
     28},
    {"name of three characters with 様: pitch 22.5 rounds to 22",
     [](Settings&, AddressRecord& r) { r.Name = U"山田花"; },
     45.f,
     {},
     "17:山 39:田 61:花 83:様"},
    {"name with Keisyou 8: no honorific, pitch 22",
     [](Settings& s, AddressRecord&) { s.Keisyou = U"8"; },
     45.f,
     {},
     "17:山 39:田 61:太 83:郎"},
    {"name with 先生: pitch 15",
     [](Settings& s, AddressRecord&) { s.Keisyou = U"3"; },
     45.f,
     {},
     "17:山 32:田 47:太 62:郎 77:先 92:生"},
    {"name NameZencyo 60: pitch 12",
     [](Settings& s, AddressRecord&) { s.NameZencyo = U"60"; },
     45.f,
     {},
     "17:山 29:田 41:太 53:郎 65:様"},
    {"name empty: the honorific alone at the top",
     [](Settings& s, AddressRecord& r) {
         // With no name the honorific moves up to the name's first row, 17, and its own vertical
         // offset still applies: 17 + 2 = 19.
         r.Name.clear();
         s.PrintPosV[5] = U"2";
     },
     45.f,
     {},
     "19:様"},
    {"name and honorific empty: nothing in the name column",
     [](Settings& s, AddressRecord& r) {
         // Keisyou 8 means no honorific, so with the name gone as well the column has to be empty.
         r.Name.clear();
         s.Keisyou = U"8";
     },
     45.f,
     {},
     ""},
    {"name PrintPosV[2] moves the name, not the honorific",
     [](Settings& s, AddressRecord&) { s.PrintPosV[2] = U"2"; },
     45.f,
     {},
     "19:山 37:田 55:太 73:郎 89:様"},
    {"name PrintPosV[5] moves the honorific only",
     [](Settings& s, AddressRecord&) { s.PrintPosV[5] = U"3"; },
     45.f,
     {},
     "17:山 35:田 53:太 71:郎 92:様"},
    {"name trailing spaces are not name positions",
     [](Settings&, AddressRecord& r) { r.Name = U"山田花　"; },
     45.f,
     {},
     "17:山 39:田 61:花 83:様"},
    {"honorific FontSizeKeisyou 4: name column keeps the name",
     [](Settings& s, AddressRecord&) { s.FontSizeKeisyou = U"4"; },
     45.f,
     {},
     "17:山 35:田 53:太 71:郎",
     28},
    {"honorific FontSizeKeisyou 4: 32 points, 2 mm to the left",
     [](Settings& s, AddressRecord&) { s.FontSizeKeisyou = U"4"; },
     43.f,
     {},
     "89:様",
     32},
    {"honorific FontSizeKeisyou -2: 26 points, 1 mm to the right",
     [](Settings& s, AddressRecord&) { s.FontSizeKeisyou = U"-2"; },
     46.f,
     {},
     "89:様",
     26},
    {"honorific PrintPosH[5] adds to PrintPosH[2]",
     [](Settings& s, AddressRecord&) {
         // Sideways the honorific takes the name's offset plus its own, 45 + 1 + 2 = 48. Downwards
         // it takes its own alone, as the two PrintPosV cases above show.
         s.PrintPosH[2] = U"1";
         s.PrintPosH[5] = U"2";
     },
     48.f,
     {},
     "89:様"},

    // Joint name
    {"joint name E 2: two spaces and 花子 cover two positions",
     [](Settings&, AddressRecord& r) { r.Renmei = U"　　花子"; },
     35.f,
     {},
     "53:花 71:子 89:様",
     28},
    {"joint name E 3: 奈緒美 at pitch 12",
     [](Settings&, AddressRecord& r) { r.Renmei = U"　　奈緒美"; },
     35.f,
     {},
     "53:奈 65:緒 77:美 89:様"},
    {"joint name E 1: 花 centred on two positions",
     [](Settings&, AddressRecord& r) { r.Renmei = U"　　花"; },
     35.f,
     {},
     "53:花 89:様"},
    {"joint name E 1 with a half position rounding to even",
     [](Settings& s, AddressRecord& r) {
         // 先生 takes two cells, so the pitch is 90 / 6 = 15. The half position lies 2.5 steps down,
         // 37.5 mm, which rounds to 38 and gives 17 + 38 = 55.
         s.Keisyou = U"3";
         r.Renmei = U"　　　花";
     },
     35.f,
     {},
     "55:花 77:先 92:生"},
    {"joint name E 2 with pitch 22.5 rounding to 22",
     [](Settings& s, AddressRecord& r) {
         // One blank starts the joint name at 17 + 15 = 32. Two characters then share the three
         // remaining name positions, 45 / 2 = 22.5, which rounds to the even 22 and puts 子 at 54.
         s.Keisyou = U"3";
         r.Renmei = U"　花子";
     },
     35.f,
     {},
     "32:花 54:子 77:先 92:生"},
    {"joint name without spaces spreads over the whole name",
     [](Settings&, AddressRecord& r) { r.Renmei = U"花子"; },
     35.f,
     {},
     "17:花 53:子 89:様"},
    {"joint name with half-width spaces",
     [](Settings&, AddressRecord& r) { r.Renmei = U"  花子"; },
     35.f,
     {},
     "53:花 71:子 89:様"},
    {"joint name with Keisyou 8: no joint honorific",
     [](Settings& s, AddressRecord& r) {
         // Without an honorific the four name characters share 90 mm at 22.5, rounded to 22, so
         // the two blanks lead to 17 + 44 = 61.
         s.Keisyou = U"8";
         r.Renmei = U"　　花子";
     },
     35.f,
     {},
     "61:花 83:子"},
    {"joint name with FontSizeKeisyou 4: joint honorific 2 mm left",
     [](Settings& s, AddressRecord& r) {
         // Each point added to the honorific moves it half a millimetre to the left: 4 points take
         // the joint honorific from x 35 to 33, just as they take the name's from 45 to 43.
         s.FontSizeKeisyou = U"4";
         r.Renmei = U"　　花子";
     },
     33.f,
     {},
     "89:様",
     32},
    {"joint name follows the name's offsets",
     [](Settings& s, AddressRecord& r) {
         // The joint name has no offsets of its own and uses those of index 2. The vertical one
         // moves 花子 but leaves the honorific on row 89.
         s.PrintPosH[2] = U"-1";
         s.PrintPosV[2] = U"1";
         r.Renmei = U"　　花子";
     },
     34.f,
     {},
     "54:花 72:子 89:様"},
    {"joint name empty prints no joint honorific", [](Settings&, AddressRecord& r) { r.Renmei.clear(); }, 35.f, {}, ""},
    {"joint name of spaces only prints nothing",
     [](Settings&, AddressRecord& r) { r.Renmei = U"　 　"; },
     35.f,
     {},
     ""},

    // Sender block
    {"sender Sasidasi N prints nothing",
     [](Settings& s, AddressRecord&) {
         // The sender's texts are filled in on purpose: it is the Sasidasi default that must keep
         // them off the card.
         s.SasiName[1] = U"鈴木一郎";
         s.SasiAddr[1] = U"大阪府";
     },
     10.f,
     {},
     ""},
    {"sender Sasidasi must be exactly Y",
     [](Settings& s, AddressRecord&) {
         s.Sasidasi = U"y";
         s.SasiName[1] = U"鈴木一郎";
     },
     10.f,
     {},
     ""},
    {"sender postcode as one text above the first name column",
     [](Settings& s, AddressRecord&) {
         // The sender's postcode is a single placement of the whole text at y 44, while the name
         // below it is set one character per placement from y 50 in steps of 6.
         s.Sasidasi = U"Y";
         s.SasiName[1] = U"鈴木一郎";
     },
     10.f,
     {},
     "44:〒123-4567 50:鈴 56:木 62:一 68:郎"},
    {"sender address cut at 15 characters",
     [](Settings& s, AddressRecord&) {
         s.Sasidasi = U"Y";
         s.SasiAddr[1] = kLongAddr;
     },
     26.f,
     {},
     Steps(50, 4, kLongAddr.substr(0, 15)),
     13},
    {"sender address lines 2 and 3 at x 21 and 15",
     [](Settings& s, AddressRecord&) {
         // The sender's lines are stored from index 1 upwards. Row 50 also crosses the recipient's
         // address, whose seventh character stands at 14 + 6 * 6 = 50, hence the 区 at the front.
         s.Sasidasi = U"Y";
         s.SasiAddr[2] = U"二";
         s.SasiAddr[3] = U"三";
     },
     {},
     50.f,
     "80:区 21:二 15:三"},
    {"sender address is converted",
     [](Settings& s, AddressRecord&) {
         // Sender addresses go through the same dash replacement as the recipient's, and the digit
         // stays as it is because kanji digits were not asked for.
         s.Sasidasi = U"Y";
         s.SasiAddr[1] = U"１－ー";
     },
     26.f,
     {},
     "50:１ 54:｜ 58:｜"},
    {"sender second name at x 4 as stored",
     [](Settings& s, AddressRecord&) {
         // Names are not converted: ー stays as typed here, while the sender's address turns it
         // into the upright bar.
         s.Sasidasi = U"Y";
         s.SasiName[2] = U"ルー";
     },
     4.f,
     {},
     "50:ル 56:ー",
     14},
    {"sender name cut at 10 characters",
     [](Settings& s, AddressRecord&) {
         s.Sasidasi = U"Y";
         // An empty postcode still prints the 〒 sign on its own. The space after it in the
         // expected text is only the separator that Describe writes.
         s.SasiPostNo.clear();
         s.SasiName[1] = U"一二三四五六七八九十百千";
     },
     10.f,
     {},
     "44:〒 " + Steps(50, 6, U"一二三四五六七八九十")},
    {"sender offsets and sizes",
     [](Settings& s, AddressRecord&) {
         // Index 3 moves the sender block, x 10 to 12 and y 44 to 40. FontSizeSasi is relative: -1
         // gives 10 points, so the sender postcode's base size is 11.
         s.Sasidasi = U"Y";
         s.PrintPosH[3] = U"2";
         s.PrintPosV[3] = U"-4";
         s.FontSizeSasi[0] = U"-1";
     },
     12.f,
     {},
     "40:〒123-4567",
     10},
};

class CardLayout : public testing::TestWithParam<CardCase> {};

TEST_P(CardLayout, Placements) {
    const CardCase& c = GetParam();
    Settings s = DefaultSettings();
    AddressBook book;
    // A reference into the book, so what setup changes in r is what PrintCard reads from entry 0
    // below.
    AddressRecord& r = book.entry(0);
    r = SampleRecord();
    c.setup(s, r);
    const std::vector<TextPlacement> list = PrintCard(book.entry(0), {}, s);
    EXPECT_EQ(c.expected, Describe(list, c.x, c.y));
    // A size of 0 means the case makes no claim about sizes. Otherwise the same filter as in
    // Describe is repeated, so the check covers exactly the placements listed in the expected
    // text.
    if (c.size != 0) {
        for (const TextPlacement& p : list) {
            if ((c.x && p.x == *c.x) || (c.y && p.y == *c.y)) {
                EXPECT_EQ(c.size, p.fontSize) << ToUtf8(p.text);
            }
        }
    }
}

// GoogleTest wants unique names of letters, digits and underscores. Case names containing Japanese
// text are walked byte by byte, which makes the cast necessary: such bytes are negative where char
// is signed, and isalnum is undefined for them.
INSTANTIATE_TEST_SUITE_P(PrintCard, CardLayout, testing::ValuesIn(kCardCases), [](const auto& info) {
    std::string name;
    for (char ch : std::string(info.param.name))
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
});

AddressBook BookWith(const AddressRecord& r) {
    AddressBook book;
    book.entry(0) = r;
    return book;
}

Settings SettingsWithSender() {
    Settings s = DefaultSettings();
    s.Sasidasi = U"Y";
    s.SasiAddr[1] = U"大阪府大阪市";
    s.SasiName[1] = U"鈴木一郎";
    return s;
}

// Gives every element of the recipient's side something to print, so tests on order, fonts and
// offsets see the whole card. The two blanks before 花子 put it level with 太郎.
AddressRecord FullRecord() {
    AddressRecord r = SampleRecord();
    r.Addr2 = U"二丁目";
    r.Addr3 = U"三階";
    r.Kinmu = U"株式会社";
    r.Renmei = U"　　花子";
    return r;
}

TEST(PrintCard, CardPositionMovesEveryElementIncludingTheSender) {
    struct Row {
        const char* cardPosH;
        const char* cardPosV;
        float dx;
        float dy;
    };
    // The third row has a blank in the place of the sign, a form the settings must read as plain
    // 20.
    for (const Row& row : {Row{"0", "10", 0, 10}, Row{"-5", "0", -5, 0}, Row{" 20", "-3", 20, -3}}) {
        SCOPED_TRACE(std::string(row.cardPosH) + "," + row.cardPosV);
        const Settings base = SettingsWithSender();
        Settings moved = base;
        moved.CardPosH = FromUtf8(row.cardPosH);
        moved.CardPosV = FromUtf8(row.cardPosV);
        AddressBook a = BookWith(FullRecord());
        AddressBook b = BookWith(FullRecord());
        // The expected list is the unmoved card with the offset added to every placement.
        // Comparing whole lists also catches an element that is dropped, added or reordered by the
        // move.
        std::vector<TextPlacement> expected = PrintCard(a.entry(0), {}, base);
        for (TextPlacement& p : expected) {
            p.x += row.dx;
            p.y += row.dy;
        }
        EXPECT_EQ(expected, PrintCard(b.entry(0), {}, moved));
    }
}

TEST(PrintCard, FontsPerElement) {
    Settings s = SettingsWithSender();
    // The three faces and sizes belong to the postcode, the address and the name. The workplace
    // borrows the second pair, the honorifics and the joint name the third.
    s.FontName = {U"ＭＳ ゴシック", U"ＭＳ 明朝", U"ＭＳ Ｐ明朝"};
    s.FontSize = {U"10.5", U"18", U"28"};
    // These three are added to the sender's own base sizes 11, 13 and 14, not to FontSize: the
    // result is 12, 11 and 17 points. The two settings below do build on FontSize, 18 - 3 = 15 and
    // 28 + 2 = 30.
    s.FontSizeSasi = {U"1", U"-2", U"3"};
    s.FontSizeKinmu = U"-3";
    s.FontSizeKeisyou = U"2";
    AddressBook book = BookWith(FullRecord());
    std::string got;
    std::string previous;
    // One line per run of placements in the same font, in list order.
    for (const TextPlacement& p : PrintCard(book.entry(0), {}, s)) {
        std::string font = ToUtf8(p.fontName) + " " + ShortFloatText(p.fontSize) + (p.bold ? " bold" : "") +
                           (p.italic ? " italic" : "");
        if (font != previous)
            got += font + "\n";
        previous = font;
    }
    EXPECT_EQ("ＭＳ ゴシック 10.5 bold\n" // postcode
              "ＭＳ 明朝 18 bold\n"       // address
              "ＭＳ 明朝 15 bold\n"       // workplace
              "ＭＳ Ｐ明朝 28 bold\n"     // name
              "ＭＳ Ｐ明朝 30 bold\n"     // honorific
              "ＭＳ Ｐ明朝 28 bold\n"     // joint name
              "ＭＳ Ｐ明朝 30 bold\n"     // joint honorific
              "ＭＳ ゴシック 12 bold\n"   // sender postcode
              "ＭＳ 明朝 11 bold\n"       // sender address
              "ＭＳ Ｐ明朝 17 bold\n",    // sender name
              got);
}

// The order of the list is the order in which the card is drawn: postcode, address lines 1 to 3,
// workplace, name, honorific, joint name, joint honorific, sender.
TEST(PrintCard, PlacementOrderFollowsTheSteps) {
    Settings s = SettingsWithSender();
    // The five-box form has whole-millimetre positions, which keeps the expected list of columns
    // readable.
    s.PostNoKeta = U"5";
    AddressBook book = BookWith(FullRecord());
    std::string columns;
    float previousX = -1;
    for (const TextPlacement& p : PrintCard(book.entry(0), {}, s)) {
        // Only a change of x starts a new entry, so an honorific merges with the name above it and
        // 45 and 35 appear once each. The sender gives 10 twice, because its address at 26 comes
        // between its postcode and its name.
        if (p.x != previousX) {
            if (!columns.empty())
                columns += ' ';
            columns += ShortFloatText(p.x);
        }
        previousX = p.x;
    }
    EXPECT_EQ("47 56 65 76 85 80 72 64 56 45 35 10 26 10", columns);
}

TEST(PrintCard, PendingSimpleJointNameStandsInForTheRecordsOwn) {
    Settings s = DefaultSettings();
    AddressRecord hanako = FullRecord();
    AddressRecord ichiro = FullRecord();
    ichiro.Renmei = U"　　一郎";

    // The pending name applies to one call and leaves the record alone. The later calls without it
    // show each record's own joint name again, so nothing carries over from card to card.
    EXPECT_EQ("53:奈 65:緒 77:美 89:様", Describe(PrintCard(hanako, U"　　奈緒美", s), 35.f, {}));
    EXPECT_EQ("53:奈 65:緒 77:美 89:様", Describe(PrintCard(ichiro, U"　　奈緒美", s), 35.f, {}));
    EXPECT_EQ("53:一 71:郎 89:様", Describe(PrintCard(ichiro, {}, s), 35.f, {}));
    EXPECT_EQ("53:花 71:子 89:様", Describe(PrintCard(hanako, {}, s), 35.f, {}));
}

TEST(PrintCard, PendingSimpleJointNameReplacesAnEmptyRenmei) {
    Settings s = DefaultSettings();
    EXPECT_EQ("53:花 89:様", Describe(PrintCard(SampleRecord(), U"　　花", s), 35.f, {}));
    // The same record without a pending name has an empty joint column, which shows that the
    // characters above came from the argument.
    EXPECT_EQ("", Describe(PrintCard(SampleRecord(), {}, s), 35.f, {}));
}

TEST(PrintCard, AnEmptyRecordShowsOnlyTheHonorific) {
    Settings s = DefaultSettings();
    AddressBook book = BookWith(FullRecord());
    // The last entry is still an entry: empty, so only the honorific shows.
    EXPECT_EQ("17:様", Describe(PrintCard(book.entry(1000), {}, s), 45.f, {}));
    // The column check alone would miss stray output elsewhere; the count shows that the empty
    // postcode, address and joint name add nothing.
    EXPECT_EQ(1u, PrintCard(book.entry(1000), {}, s).size());
}

TEST(PrintCard, NoPlacementHasEmptyTextAndEveryOneIsBoldUpright) {
    Settings s = SettingsWithSender();
    AddressBook book = BookWith(FullRecord());
    const auto list = PrintCard(book.entry(0), {}, s);
    // Without this the loop would pass on an empty list.
    ASSERT_FALSE(list.empty());
    for (const TextPlacement& p : list) {
        EXPECT_FALSE(p.text.empty());
        EXPECT_TRUE(p.bold);
        EXPECT_FALSE(p.italic);
    }
}

TEST(PrintCard, SettingsFromAHandEditedFileDoNotBreakIt) {
    struct Row {
        const char* name;
        std::function<void(Settings&)> setup;
    };
    // The rows need not give a sensible card. They have to return a list that is neither empty nor
    // out of proportion to a card.
    const Row rows[] = {
        {"every number empty",
         [](Settings& s) {
             s.CardPosV.clear();
             s.CardPosH.clear();
             s.AddrKeta.clear();
             s.AddrZencyo.clear();
             s.NameZencyo.clear();
             s.FontSize = {};
             s.FontSizeKeisyou.clear();
         }},
        {"huge numbers",
         [](Settings& s) {
             // Twenty digits exceed a 64-bit integer, and the 400 nines below exceed the largest
             // double, so both the integer and the floating-point readings are pushed past their
             // range.
             s.AddrKeta = U"99999999999999999999";
             s.AddrZencyo = std::u32string(400, U'9');
             s.CardPosV = std::u32string(400, U'9');
             s.FontSize[2] = std::u32string(400, U'9');
         }},
        {"negative counts",
         [](Settings& s) {
             // Negative values reach both the number of cells and the length that is divided among
             // the characters.
             s.AddrKeta = U"-15";
             s.NameZencyo = U"-90";
         }},
        {"Keisyou out of range", [](Settings& s) { s.Keisyou = U"12"; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Settings s = SettingsWithSender();
        row.setup(s);
        AddressBook book = BookWith(FullRecord());
        const auto list = PrintCard(book.entry(0), {}, s);
        EXPECT_FALSE(list.empty());
        // The upper limit keeps a huge AddrKeta from being taken at its word as a number of cells
        // to fill.
        EXPECT_LE(list.size(), size_t(3 * 1000 + 200));
    }
}

TEST(PrintCard, SevenDigitsAreCentredInTheirBoxes) {
    for (const char* size : {"12", "16", "20", "10.5"}) {
        SCOPED_TRACE(size);
        Settings s = DefaultSettings();
        s.PostNoKeta = U"7";
        s.FontSize[0] = FromUtf8(size);
        s.CardPosV = U"3";
        s.PrintPosV[kElemPostNo] = U"-1";
        AddressBook book = BookWith(SampleRecord());
        const auto list = PrintCard(book.entry(0), {}, s);
        // One point is 1/72 inch, so 16 points give an em of 5.6444 mm.
        const double em = NumberValue(s.FontSize[0]) * 25.4 / 72;
        for (size_t i = 0; i < kSevenPostBoxLefts.size(); ++i) {
            // Relies on the postcode being placed first, one placement per digit; at() throws if
            // the list is shorter.
            const TextPlacement& p = list.at(i);
            EXPECT_EQ(std::u32string(1, U"1234567"[i]), p.text);
            const double left = p.x - kSevenPostBoxLefts[i];
            // A digit is taken as half an em wide, so its right edge is p.x + em / 2. Equal gaps
            // on both sides mean that it is centred in its box.
            const double right = kSevenPostBoxLefts[i] + kPostBoxWidth - (p.x + em / 2);
            EXPECT_NEAR(left, right, 1e-4);
            EXPECT_GT(left, 0);
            // The em square's middle at the middle of the 8 mm box, after the card and postcode offsets.
            EXPECT_NEAR(3 - 1 + 4.0, p.y + em / 2, 0.1);
            // The exact form of the check above. At 16 points it expects 1.1778 + 3 - 1 = 3.1778,
            // and half the em, 2.8222, brings the middle to 6, which is 4 mm below the shifted top
            // of the box.
            EXPECT_NEAR((8.0 - em) / 2 + 3 - 1, p.y, 1e-5);
        }
    }
}

// The five-box row gets no centring drop: its y stays at 0, where the seven-box row would start
// 1.1778 mm lower at 16 points.
TEST(PrintCard, FiveDigitPostcodeStaysOnTheBoxesTopLine) {
    Settings s = DefaultSettings();
    s.PostNoKeta = U"5";
    AddressBook book = BookWith(SampleRecord());
    EXPECT_EQ("47:1 56:2 65:3 76:4 85:5", Describe(PrintCard(book.entry(0), {}, s), {}, 0.f));
}

TEST(PrintCard, SenderPostcodeGoesIntoTheSevenSenderBoxes) {
    struct Row {
        const char* name;
        std::u32string postNo;
        std::u32string waku;
        std::u32string boxed; // empty: one line "〒" + postcode as before
    };
    // The boxes are used when the option is Y and the text is seven digits, plain or hyphenated
    // after the third. In the other rows the postcode must fall back to a single line rather than
    // fill some of the boxes.
    const Row rows[] = {
        {"hyphenated", U"987-6543", U"Y", U"9876543"},
        {"seven digits", U"9876543", U"Y", U"9876543"},
        {"full-width", U"９８７－６５４３", U"Y", U"９８７６５４３"},
        {"option off", U"987-6543", U"", U""},
        {"six digits", U"987-654", U"Y", U""},
        {"letters", U"98A-6543", U"Y", U""},
        {"hyphen misplaced", U"9876-543", U"Y", U""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Settings s = SettingsWithSender();
        s.SasiPostNo = row.postNo;
        s.SasiPostNoWaku = row.waku;
        s.FontSizeSasi[0] = U"2.5"; // 13.5 points, a size no other element has here
        s.CardPosH = U"2";
        s.CardPosV = U"1";
        s.PrintPosH[kElemSasi] = U"-1";
        s.PrintPosV[kElemSasi] = U"3";
        AddressBook book = BookWith(FullRecord());
        std::vector<TextPlacement> sender;
        // The unusual size is what picks the sender's postcode out of the list, in both its forms.
        for (const TextPlacement& p : PrintCard(book.entry(0), {}, s))
            if (p.fontSize == 13.5f)
                sender.push_back(p);
        if (row.boxed.empty()) {
            ASSERT_EQ(1u, sender.size());
            EXPECT_EQ(U"〒" + row.postNo, sender[0].text);
            // The card offset 2 and the sender offset -1 are added to the usual x of 10. Below, 1
            // + 3 is added to the usual y of 44.
            EXPECT_EQ(2 - 1 + 10.f, sender[0].x);
            EXPECT_EQ(1 + 3 + 44.f, sender[0].y);
            continue;
        }
        ASSERT_EQ(7u, sender.size());
        const double em = 13.5 * 25.4 / 72;
        for (size_t i = 0; i < 7; ++i) {
            // The digits are printed as typed, so full-width ones stay full-width.
            EXPECT_EQ(std::u32string(1, row.boxed[i]), sender[i].text);
            EXPECT_EQ(s.FontName[0], sender[i].fontName);
            // A digit is half an em wide; its middle at the box's centre, moved like the sender block.
            EXPECT_NEAR(2 - 1 + kSasiPostBoxCentres[i], sender[i].x + em / 4, 0.1);
            EXPECT_NEAR(1 + 3 + 113.75, sender[i].y + em / 2, 0.1);
            EXPECT_FALSE(sender[i].verticalForm);
        }
    }
}

// A New-Year card: the sender's seven boxes filled, the sender block ending 3 mm above them.
Settings NewYearSender() {
    Settings s = DefaultSettings();
    s.Sasidasi = U"Y";
    s.SasiPostNo = U"100-0001";
    s.SasiPostNoWaku = U"Y";
    s.SasiBotom = U"Y";
    s.SasiAddr[1] = U"東京都千代田区千代田一丁目";
    s.SasiAddr[2] = U"二番三号";
    s.SasiName[1] = U"山田太郎";
    s.SasiName[2] = U"　　花子";
    return s;
}

// The sender's characters that print ink, "x:y:text" with y to four places, in list order.
std::string SenderColumns(const std::vector<TextPlacement>& list) {
    std::string out;
    for (const TextPlacement& p : list) {
        // Leaves the sender's columns: the recipient's side lies beyond x 30, a postcode on one
        // line is longer than one character, and a postcode in boxes consists of plain digits.
        if (p.x > 30 || p.text == U"　" || p.text.size() != 1 || (p.text[0] >= U'0' && p.text[0] <= U'9'))
            continue;
        char y[32];
        // Four places hide the noise of float arithmetic, so these strings can be compared with
        // positions worked out in double.
        std::snprintf(y, sizeof y, "%.4f", double(p.y));
        out += (out.empty() ? "" : " ") + ShortFloatText(p.x) + ":" + y + ":" + ToUtf8(p.text);
    }
    return out;
}

// "x:y:text" for the characters of `text` from y0 downwards, leaving out the ideographic spaces.
std::string SenderSteps(float x, double y0, double step, std::u32string_view text) {
    std::string out;
    for (size_t k = 0; k < text.size(); ++k) {
        if (text[k] == U'　')
            continue;
        char y[32];
        std::snprintf(y, sizeof y, "%.4f", y0 + double(k) * step);
        out += (out.empty() ? "" : " ") + ShortFloatText(x) + ":" + y + ":" + ToUtf8(text.substr(k, 1));
    }
    return out;
}

std::string Joined(std::initializer_list<std::string> parts) {
    std::string out;
    for (const std::string& part : parts)
        if (!part.empty())
            out += (out.empty() ? "" : " ") + part;
    return out;
}

// 13 pt is an em of 4.5861 mm, 14 pt one of 4.9389 mm; the bottom line lies at 107.5.
TEST(PrintCard, NewYearSenderEndsThreeMillimetresAboveItsBoxes) {
    struct Row {
        const char* name;
        std::function<void(Settings&)> change;
        std::string expected;
    };
    const std::u32string fifteen = U"東京都千代田区千代田一丁目二番";
    // The last em ends on the line, so a column starts at 107.5 less one em less the steps between
    // its cells. Thirteen address characters give 107.5 - 4.5861 - 12 * 4 = 54.9139, and four name
    // characters 107.5 - 4.9389 - 3 * 6 = 84.5611.
    const Row rows[] = {
        {"address lines and names end on the bottom line", [](Settings&) {},
         Joined({SenderSteps(26, 54.9139, 4, U"東京都千代田区千代田一丁目"), SenderSteps(21, 90.9139, 4, U"二番三号"),
                 SenderSteps(10, 84.5611, 6, U"山田太郎"), SenderSteps(4, 84.5611, 6, U"　　花子")})},
        {"a short joint name stays level with the given name", [](Settings& s) { s.SasiName[2] = U"　　恵"; },
         Joined({SenderSteps(26, 54.9139, 4, U"東京都千代田区千代田一丁目"), SenderSteps(21, 90.9139, 4, U"二番三号"),
                 SenderSteps(10, 84.5611, 6, U"山田太郎"), "4:96.5611:恵"})},
        {"the longer joint name ends on the line, the name level with it",
         [](Settings& s) {
             s.SasiName[1] = U"山田　　";
             s.SasiName[2] = U"　　花子";
         },
         Joined({SenderSteps(26, 54.9139, 4, U"東京都千代田区千代田一丁目"), SenderSteps(21, 90.9139, 4, U"二番三号"),
                 SenderSteps(10, 84.5611, 6, U"山田"), SenderSteps(4, 84.5611, 6, U"　　花子")})},
        {"fifteen characters and more start at 46.9139",
         [fifteen](Settings& s) {
             // Seventeen characters are cut to fifteen before the top is worked out: 107.5 -
             // 4.5861 - 14 * 4 = 46.9139.
             s.SasiAddr[1] = fifteen + U"三号";
             s.SasiAddr[2].clear();
             s.SasiName = {};
         },
         SenderSteps(26, 46.9139, 4, fifteen)},
        {"the converted line counts, trailing spaces and all",
         [](Settings& s) {
             // The length is taken after conversion: － becomes の, ー vanishes, and the blanks at
             // the end are not counted. Four cells remain, so the first stands at 107.5 - 4.5861 -
             // 12 = 90.9139.
             s.SasiAddr[1] = U"一－二ー三　 ";
             s.EijiYoko = U"の";
             s.KanaCyo = U"";
             s.SasiAddr[2].clear();
             s.SasiName = {};
         },
         SenderSteps(26, 107.5 - 4.5861 - 12, 4, U"一の二三")},
        {"a larger address size ends on the line too",
         [](Settings& s) {
             // The base of 13 points grows to 18. The larger em raises the last cell, while the
             // pitch stays at 4 mm.
             s.FontSizeSasi[1] = U"5"; // 18 pt, 6.35 mm
             s.SasiAddr[1].clear();
             s.SasiName = {};
         },
         SenderSteps(21, 107.5 - 6.35 - 12, 4, U"二番三号")},
        {"the card and the sender's offset move the whole block",
         [](Settings& s) {
             // The bottom line moves along with the card and the sender block, so every y shifts
             // by 10 - 2 = 8.
             s.CardPosV = U"10";
             s.PrintPosV[kElemSasi] = U"-2";
         },
         Joined({SenderSteps(26, 62.9139, 4, U"東京都千代田区千代田一丁目"), SenderSteps(21, 98.9139, 4, U"二番三号"),
                 SenderSteps(10, 92.5611, 6, U"山田太郎"), SenderSteps(4, 92.5611, 6, U"　　花子")})},
        {"boxes off: the block hangs from 50 as before", [](Settings& s) { s.SasiPostNoWaku.clear(); },
         Joined({SenderSteps(26, 50, 4, U"東京都千代田区千代田一丁目"), SenderSteps(21, 50, 4, U"二番三号"),
                 SenderSteps(10, 50, 6, U"山田太郎"), SenderSteps(4, 50, 6, U"　　花子")})},
        {"a postcode the boxes do not take: as before", [](Settings& s) { s.SasiPostNo = U"100-001"; },
         Joined({SenderSteps(26, 50, 4, U"東京都千代田区千代田一丁目"), SenderSteps(21, 50, 4, U"二番三号"),
                 SenderSteps(10, 50, 6, U"山田太郎"), SenderSteps(4, 50, 6, U"　　花子")})},
        {"setting empty: as before", [](Settings& s) { s.SasiBotom.clear(); },
         Joined({SenderSteps(26, 50, 4, U"東京都千代田区千代田一丁目"), SenderSteps(21, 50, 4, U"二番三号"),
                 SenderSteps(10, 50, 6, U"山田太郎"), SenderSteps(4, 50, 6, U"　　花子")})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Settings s = NewYearSender();
        row.change(s);
        EXPECT_EQ(row.expected, SenderColumns(PrintCard(FullRecord(), {}, s)));
    }
}

TEST(PrintCard, NewYearSenderSettingChangesNothingWithoutTheBoxes) {
    for (const char* waku : {"", "N"}) {
        SCOPED_TRACE(waku);
        Settings before = NewYearSender();
        before.SasiPostNoWaku = FromUtf8(waku);
        before.SasiBotom.clear();
        // The two settings differ in SasiBotom alone. Equal lists show that it has no effect while
        // the boxes are off, whether that is stored as empty or as N.
        Settings after = before;
        after.SasiBotom = U"Y";
        EXPECT_EQ(PrintCard(FullRecord(), {}, before), PrintCard(FullRecord(), {}, after));
    }
}

TEST(SasiColumnTop, LastCellEndsOnTheLine) {
    EXPECT_FLOAT_EQ(107.5f, kSasiBotomLine);
    // Thirteen cells at pitch 4 have twelve steps between them: 107.5 - 4.5861 - 48 = 54.9139.
    EXPECT_NEAR(54.9139, SasiColumnTop(107.5, 13, 13, 4), 1e-4);
    EXPECT_NEAR(107.5 - 4.9389, SasiColumnTop(107.5, 14, 1, 6), 1e-4);
    EXPECT_NEAR(107.5 - 4.9389, SasiColumnTop(107.5, 14, 0, 6), 1e-4); // nothing printed: as for one cell
}

TEST(PrintCard, ColumnCharactersAskForVerticalFormsUnlessTateGlyphIsN) {
    for (const char* tate : {"", "Y", "N"}) {
        SCOPED_TRACE(tate);
        Settings s = SettingsWithSender();
        s.TateGlyph = FromUtf8(tate);
        AddressBook book = BookWith(FullRecord());
        // Only N turns the vertical forms off; an empty value counts as on.
        const bool wanted = std::string(tate) != "N";
        for (const TextPlacement& p : PrintCard(book.entry(0), {}, s)) {
            // Only the postcode and the sender postcode are set in the postcode face, and they read across.
            const bool inColumn = p.fontName != s.FontName[0];
            EXPECT_EQ(wanted && inColumn, p.verticalForm) << ToUtf8(p.text);
        }
    }
}

TEST(PrintCard, RecordingSinkKeepsOnePagePerCard) {
    Settings s = DefaultSettings();
    AddressBook book = BookWith(SampleRecord());
    RecordingSink sink;
    // Each drawPage call adds one page and endDocument counts one document; the page must hold the
    // placement list unchanged.
    ASSERT_TRUE(sink.drawPage(PrintCard(book.entry(0), {}, s)));
    ASSERT_TRUE(sink.endDocument());
    ASSERT_EQ(1u, sink.pages.size());
    EXPECT_EQ(1, sink.documentsEnded);
    EXPECT_EQ(PrintCard(book.entry(0), {}, s), sink.pages[0]);
}

// One huge item costs no more than a card can show: each field gets at most kMaxFieldCells + 1 placements,
// and the ones it gets stand exactly where they stand for the item cut to that length.
TEST(PrintCardBound, AHugeFieldIsPlacedOnlyAsFarAsACardCanHold) {
    const struct {
        const char* name;
        // A pointer to member lets the same loop body fill a different field of the record in each
        // row.
        std::u32string AddressRecord::*field;
    } rows[] = {{"name", &AddressRecord::Name},
                {"joint name", &AddressRecord::Renmei},
                {"address 1", &AddressRecord::Addr1},
                {"address 3", &AddressRecord::Addr3},
                {"workplace", &AddressRecord::Kinmu}};
    Settings s = DefaultSettings();
    s.AddrKeta = U"5000"; // a hand-edited file asking for more cells than any column has
    constexpr size_t kHuge = 200000;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        AddressRecord huge = SampleRecord(), cut = SampleRecord();
        huge.*row.field = std::u32string(kHuge, U'字');
        // One cell beyond the limit, so the shortened item reaches the bound as well and has to
        // give the same number of placements.
        cut.*row.field = std::u32string(kMaxFieldCells + 1, U'字');
        const std::vector<TextPlacement> placed = PrintCard(huge, {}, s);
        size_t ofField = 0;
        for (const TextPlacement& p : placed)
            ofField += p.text == U"字";
        EXPECT_LE(ofField, kMaxFieldCells + 1);
        EXPECT_GT(ofField, 0u);
        for (const TextPlacement& p : placed) {
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
            // One report is enough: the same bad position would probably repeat for each placement
            // after it.
            if (!std::isfinite(p.x) || !std::isfinite(p.y))
                break;
        }
        // The name's and the joint name's pitches follow their whole length, so only the fields placed at a
        // fixed pitch compare with the cut item.
        if (row.field != &AddressRecord::Name && row.field != &AddressRecord::Renmei) {
            const std::vector<TextPlacement> short_ = PrintCard(cut, {}, s);
            // Must stop the test on a mismatch, because the loop below indexes both lists with the
            // same i.
            ASSERT_EQ(placed.size(), short_.size());
            for (size_t i = 0; i < placed.size(); ++i)
                EXPECT_TRUE(placed[i] == short_[i]) << i;
        }
    }
}

} // namespace
} // namespace varnel
