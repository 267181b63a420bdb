/*
 * Turns one address record and the settings into a flat list of placed texts, in millimetres, that
 * a page sink can draw. PrintCard runs the steps in order: postcode, address and workplace, names
 * with honorifics, then the sender's block. They share a PlacementList, which stamps each text
 * with the font and field last set, and a CardOrigin with the user's offsets. The address and the
 * joint names each have two layouts, chosen by a setting. The functions after the unnamed
 * namespace hold the arithmetic for pitches, sizes and tops that these steps use.
 */
#include "print/print_engine.h"

#include "data/address_book.h"
#include "data/joint_names.h"
#include "settings/settings.h"
#include "text/conversion.h"
#include "text/number_text.h"
#include "text/postcode_text.h"

#include <algorithm>
#include <cmath>

namespace varnel {

namespace {

// A column never holds more cells than this, however the settings file was edited by hand; the dialog
// offers 15 to 20.
constexpr int kMaxAddrCells = int(kMaxFieldCells);

constexpr std::array<double, 5> kFivePostX = {47, 56, 65, 76, 85};
constexpr std::array<size_t, 5> kFivePostChars = {0, 1, 2, 4, 5}; // the fourth is the hyphen
constexpr std::array<double, 3> kAddrLineX = {80, 72, 64};
constexpr double kKinmuX = 56;
constexpr double kAddrTop = 14;
constexpr double kNameX = 45;
constexpr double kJointX = 35;
constexpr double kNameTop = 17;
constexpr std::array<double, 3> kSasiAddrX = {26, 21, 15};
constexpr std::array<double, 2> kSasiNameX = {10, 4};
constexpr double kSasiPostX = 10;
constexpr double kSasiPostY = 44;
constexpr double kSasiTop = 50;
constexpr double kSasiAddrStep = 4;
constexpr double kSasiNameStep = 6;

// A point is 1/72 inch and an inch is 25.4 mm, so the em of an 18 pt character is 6.35 mm.
double EmMillimetres(double points) {
    return points * 25.4 / 72.0;
}

// A hand-edited file may hold a number of hundreds of digits; no position or size beyond a kilometre means
// anything on a card, and held there it stays finite through every sum and in single precision.
constexpr double kLargestNumber = 1e6;

// NaN and infinity become 0, so a setting read through here can be added and multiplied without a
// further check.
double Number(const std::u32string& text) {
    const double value = NumberValue(text);
    return std::isfinite(value) ? std::clamp(value, -kLargestNumber, kLargestNumber) : 0.0;
}

// Only "N" turns the vertical forms off; an empty or unknown value leaves them on.
bool VerticalFormsWanted(const Settings& s) {
    return s.TateGlyph != U"N";
}

// Where the card sits on the sheet and how far each element is moved from its place.
struct CardOrigin {
    double ch = 0;
    double cv = 0;
    std::array<double, 6> h{};
    std::array<double, 6> v{};

    explicit CardOrigin(const Settings& s) : ch(Number(s.CardPosH)), cv(Number(s.CardPosV)) {
        for (size_t e = 0; e < 6; ++e) {
            h[e] = Number(s.PrintPosH[e]);
            v[e] = Number(s.PrintPosV[e]);
        }
    }
};

// Collects placements under the font most recently set, as the printer keeps its font between texts.
class PlacementList {
public:
    PlacementList(std::vector<TextPlacement>& out, const Settings& s)
        : m_out(out), m_verticalForms(VerticalFormsWanted(s)) {}

    // The face and size stay in force until the next call, so each step sets its own font before
    // it places anything.
    void setFont(const std::u32string& face, double size) {
        m_face = face;
        m_size = float(size);
    }
    // The field the following placements print.
    void setField(PlacedField field) { m_field = field; }

    // A text read left to right: the postcodes.
    void put(double x, double y, std::u32string text) { add(x, y, std::move(text), false); }
    // A character that stands in a vertical column.
    void putInColumn(double x, double y, std::u32string text) { add(x, y, std::move(text), m_verticalForms); }

    // One character per cell downwards from y0; only the first `cells` characters of the text.
    void column(std::u32string_view text, double x, double y0, double step, size_t cells) {
        // A blank takes a cell and gets a placement like any other character, which is how leading
        // blanks push the rest of a column down.
        const size_t n = std::min(cells, text.size());
        for (size_t k = 0; k < n; ++k)
            putInColumn(x, y0 + double(k) * step, std::u32string(1, text[k]));
    }

private:
    void add(double x, double y, std::u32string text, bool verticalForm) {
        if (text.empty())
            return;
        m_out.push_back(
            TextPlacement{m_face, m_size, true, false, float(x), float(y), std::move(text), verticalForm, m_field});
    }

    std::vector<TextPlacement>& m_out;
    bool m_verticalForms = true;
    std::u32string m_face;
    float m_size = 0;
    PlacedField m_field = PlacedField::None;
};

bool IsPostHyphen(char32_t c) {
    return IsPostcodeDash(c);
}

// Any number other than 7 selects the five-character layout.
bool SevenDigitPostNo(const Settings& s) {
    return Number(s.PostNoKeta) == 7;
}

void AppendFivePostNo(PlacementList& list, const AddressRecord& r, const CardOrigin& o) {
    const double y = o.cv + o.v[kElemPostNo];
    for (size_t i = 0; i < kFivePostX.size(); ++i) {
        // For "123-45" the characters 0, 1, 2, 4 and 5 are placed and the one at index 3 is passed
        // over without being looked at. A shorter number such as "123" fills the first three
        // places and leaves the rest empty.
        const size_t at = kFivePostChars[i];
        if (at < r.PostNo.size())
            list.put(o.ch + kFivePostX[i] + o.h[kElemPostNo], y, std::u32string(1, r.PostNo[at]));
    }
}

void AppendSevenPostNo(PlacementList& list, const AddressRecord& r, const CardOrigin& o, float fontSize) {
    // SevenPostDigits returns at most one character per box, which keeps the index into
    // kSevenPostBoxLefts in range below.
    const std::u32string digits = SevenPostDigits(r.PostNo);
    const double inset = SevenPostDigitInset(fontSize);
    const double y = o.cv + SevenPostDigitDrop(fontSize) + o.v[kElemPostNo];
    for (size_t i = 0; i < digits.size(); ++i)
        list.put(o.ch + kSevenPostBoxLefts[i] + inset + o.h[kElemPostNo], y, std::u32string(1, digits[i]));
}

void AppendPostNo(PlacementList& list, const AddressRecord& r, const Settings& s, const CardOrigin& o) {
    list.setFont(s.FontName[0], Number(s.FontSize[0]));
    if (SevenDigitPostNo(s))
        AppendSevenPostNo(list, r, o, float(Number(s.FontSize[0])));
    else
        AppendFivePostNo(list, r, o);
}

void AppendAddress(PlacementList& list, const AddressRecord& r, const Settings& s, const CardOrigin& o, double g) {
    list.setFont(s.FontName[1], Number(s.FontSize[1]));
    const size_t cells = size_t(AddrCells(s));
    const std::u32string* raws[3] = {&r.Addr1, &r.Addr2, &r.Addr3};
    for (int line = 1; line <= 3; ++line) {
        const std::u32string text = AddrLineText(*raws[line - 1], line, s);
        list.setField(PlacedField(int(PlacedField::Addr1) + line - 1));
        list.column(text, o.ch + kAddrLineX[size_t(line - 1)] + o.h[kElemAddr], o.cv + kAddrTop + o.v[kElemAddr], g,
                    cells);
    }
    list.setField(PlacedField::None);
}

void AppendKinmu(PlacementList& list, const AddressRecord& r, const Settings& s, const CardOrigin& o, double g) {
    // The workplace uses the address font, and its own size setting is a difference added to the
    // address size.
    list.setFont(s.FontName[1], Number(s.FontSize[1]) + Number(s.FontSizeKinmu));
    list.setField(PlacedField::Kinmu);
    list.column(TateHenkan(r.Kinmu, s), o.ch + kKinmuX + o.h[kElemKinmu], o.cv + kAddrTop + o.v[kElemKinmu], g,
                size_t(AddrCells(s)));
    // The list keeps its field until it is set again; without this reset the names placed next
    // would be tagged as the workplace.
    list.setField(PlacedField::None);
}

// The address and workplace columns with AddrFit "Y": each column in its own place, pitch and size.
void AppendFitColumns(PlacementList& list, const AddressRecord& r, const Settings& s, const CardOrigin& o,
                      const PostcodeDictionary* postcodes) {
    // The loop runs over a member of the returned temporary, which keeps the whole set alive until
    // the loop ends.
    for (const AddrColumn& c : AddrFitColumns(r, s, postcodes).columns) {
        const size_t e = c.field == PlacedField::Kinmu ? kElemKinmu : kElemAddr;
        list.setFont(s.FontName[1], c.size);
        list.setField(c.field);
        const double x = o.ch + c.x + o.h[e];
        const double top = o.cv + kAddrTop + o.v[e];
        // The first cell moves a continued column down so that it ends at the bottom: with 20
        // cells and 5 characters it is 15, and the last character stands in cell 19, counted from
        // 0.
        for (size_t k = 0; k < c.text.size(); ++k)
            list.putInColumn(x, top + double(size_t(c.firstCell) + k) * c.pitch, std::u32string(1, c.text[k]));
    }
    list.setField(PlacedField::None);
}

// The honorific beside a name column that starts at columnX: shifted left by half a millimetre per point it
// grows, and placed after the name's nominal end with its own vertical offset.
void AppendKeisyou(PlacementList& list, std::u32string_view h, size_t nameLength, double w, double columnX,
                   const Settings& s, const CardOrigin& o) {
    const double delta = Number(s.FontSizeKeisyou);
    list.setFont(s.FontName[2], Number(s.FontSize[2]) + delta);
    // Sideways the honorific follows the name's offset as well as its own. Downwards only its own
    // offset counts, so moving the name down does not take the honorific along.
    const double x = o.ch + columnX + o.h[kElemName] - 0.5 * delta + o.h[kElemKeisyou];
    for (size_t k = 0, n = std::min(h.size(), kMaxFieldCells + 1); k < n; ++k)
        list.putInColumn(x, o.cv + kNameTop + double(nameLength + k) * w + o.v[kElemKeisyou], std::u32string(1, h[k]));
}

void AppendName(PlacementList& list, std::u32string_view n, double w, const Settings& s, const CardOrigin& o) {
    list.setFont(s.FontName[2], Number(s.FontSize[2]));
    list.column(n, o.ch + kNameX + o.h[kElemName], o.cv + kNameTop + o.v[kElemName], w, kMaxFieldCells + 1);
}

// The joint name goes beside the name: a pending simple joint name is used once instead of the record's.
// The characters that trimming removed are name positions to skip. False when there is no joint name.
bool AppendJointName(PlacementList& list, std::u32string_view pending, const AddressRecord& r, double w,
                     const Settings& s, const CardOrigin& o) {
    const std::u32string_view source = pending.empty() ? std::u32string_view(r.Renmei) : pending;
    const std::u32string j = TateHenkan(Trim(source), s);
    const int e = int(j.size());
    if (e == 0)
        return false;
    // With a 5-character name and a joint name of 3 blanks and 2 characters, t is 3 and f is 2. At
    // a name pitch of 8 mm the joint name starts 24 mm below the name's top with a pitch of 8 mm,
    // level with the name's last two characters.
    const int t = int(source.size()) - e;
    const int f = int(r.Name.size()) - t;

    list.setFont(s.FontName[2], Number(s.FontSize[2]));
    const double x = o.ch + kJointX + o.h[kElemName];
    const double top = o.cv + kNameTop + o.v[kElemName];
    if (e == 1) {
        list.putInColumn(x, top + JointNameSingleOffset(t, f, w), j);
    } else {
        const double p = JointNamePitch(f, w, e);
        for (int k = 0, n = std::min(e, int(kMaxFieldCells) + 1); k < n; ++k)
            list.putInColumn(x, top + double(t) * w + double(k) * p, std::u32string(1, j[size_t(k)]));
    }
    return true;
}

// The name, its honorific and up to three joint names with their own honorifics (RenmeiPlus "Y").
void AppendNamesPlus(PlacementList& list, std::u32string_view pending, const AddressRecord& r, const Settings& s,
                     const CardOrigin& o) {
    const OwnHonorific own = SplitOwnHonorific(r.Name);
    const std::u32string n = TateHenkan(own.name, s);
    const std::u32string_view common = KeisyouText(s);
    const std::u32string_view h = own.has ? own.text : common;
    // The name and its honorific share one length, so an honorific of the record's own with more
    // characters than the common one tightens the name's pitch too.
    const double w = NamePitch(s, n.size(), h.size());
    AppendName(list, n, w, s, o);
    AppendKeisyou(list, h, n.size(), w, kNameX, s, o);

    struct Joint {
        std::u32string text;
        std::size_t blanks = 0;
        std::u32string_view honorific;
        PlacedField field = PlacedField::Renmei;
    };
    std::vector<Joint> joints;
    const std::vector<std::u32string> parts =
        SplitJointNames(pending.empty() ? std::u32string_view(r.Renmei) : pending);
    for (std::size_t k = 0; k < parts.size(); ++k) {
        // The blanks are counted before trimming removes them, because their presence later
        // decides whether the joint name starts level with the given name.
        const OwnHonorific part = SplitOwnHonorific(PrintedJointPart(parts[k]));
        Joint j{TateHenkan(Trim(part.name), s), LeadingBlanks(part.name), part.has ? part.text : common,
                PlacedField(std::size_t(PlacedField::Renmei) + k)};
        // A part without text takes no column, so later names move up beside the name. Their field
        // still counts from the part's place in the split text, not from the column they end up
        // in.
        if (!j.text.empty())
            joints.push_back(std::move(j));
    }
    if (joints.empty())
        return;

    // The blanks of the first joint name that is kept stand in when the name itself has no gap to
    // show where the given name starts.
    const std::size_t g = GivenNameCell(n, joints.front().blanks);
    const double row = KeisyouRowTop(n.size(), w);
    const double step = JointColumnStep(s, joints.size());
    // The characters shrink with the columns: a step of 8 mm gives a scale of 0.8, so a 20 pt name
    // is set at 16 pt before its length is considered.
    const double scale = step / 10.0;
    const double points = Number(s.FontSize[2]);
    const double delta = Number(s.FontSizeKeisyou);
    for (std::size_t k = 0; k < joints.size(); ++k) {
        const Joint& j = joints[k];
        list.setField(j.field);
        const double x = o.ch + JointColumnX(k + 1, step) + o.h[kElemName];
        const double top = JointNameTop(g, j.blanks > 0, w);
        const double pitch = JointNameFitPitch(top, row, j.text.size(), w);
        const double scaled = points * scale;
        list.setFont(s.FontName[2], JointNameFitSize(scaled, pitch, w));
        const double y0 = o.cv + top + o.v[kElemName] + JointScaleDrop(points, scaled);
        // A joint name is placed for no more characters than a card can hold (and one more), as the name is.
        for (std::size_t i = 0, n = std::min(j.text.size(), kMaxFieldCells + 1); i < n; ++i)
            list.putInColumn(x, y0 + double(i) * pitch, std::u32string(1, j.text[i]));

        const double hScaled = (points + delta) * scale;
        // The honorific is scaled like its column but is not shrunk further for a long joint name.
        // It starts from the common row, so the honorifics stay in line however long each name is.
        list.setFont(s.FontName[2], hScaled);
        const double hx = x - 0.5 * delta * scale + o.h[kElemKeisyou];
        const double hy = o.cv + row + o.v[kElemKeisyou] + JointScaleDrop(points + delta, hScaled);
        for (std::size_t i = 0, n = std::min(j.honorific.size(), kMaxFieldCells + 1); i < n; ++i)
            list.putInColumn(hx, hy + double(i) * w, std::u32string(1, j.honorific[i]));
    }
    // Without the reset the sender's block would be tagged as the last joint name.
    list.setField(PlacedField::None);
}

void AppendSenderBlock(PlacementList& list, const Settings& s, const CardOrigin& o) {
    if (s.Sasidasi != U"Y")
        return;
    const double x0 = o.ch + o.h[kElemSasi];
    const double y0 = o.cv + o.v[kElemSasi];
    // The sender's size settings are differences from a base: 0 gives 11 pt here, 13 pt for the
    // address and 14 pt for the names. The 11 is repeated in the em below and must change with it.
    list.setFont(s.FontName[0], Number(s.FontSizeSasi[0]) + 11);
    const std::u32string boxed = SasiPostNoInBoxes(s) ? SasiPostBoxDigits(s.SasiPostNo) : std::u32string();
    // Empty covers both a setting that does not ask for the boxes and a number that cannot fill
    // them; either way the number is printed as one line of text.
    if (boxed.empty()) {
        list.put(x0 + kSasiPostX, y0 + kSasiPostY, U"〒" + s.SasiPostNo);
    } else {
        // Each digit's em square centred in its box; a digit is half an em wide.
        const double em = EmMillimetres(Number(s.FontSizeSasi[0]) + 11);
        for (size_t i = 0; i < boxed.size(); ++i)
            list.put(x0 + kSasiPostBoxCentres[i] - em / 4, y0 + kSasiPostBoxCentreY - em / 2,
                     std::u32string(1, boxed[i]));
    }
    // On a New-Year card each column ends just above the boxes, so the block does not run into them; the two
    // name columns move as one, so that a joint name aligned by its leading spaces stays level with the name.
    const bool onBoxes = SasiBotomInEffect(s);
    // Measured from the sender's own offset, so the columns move together with the boxes they
    // stand above.
    const double bottom = y0 + kSasiBotomLine;
    const double addrSize = Number(s.FontSizeSasi[1]) + 13;
    list.setFont(s.FontName[1], addrSize);
    for (size_t a = 1; a <= 3; ++a) {
        const std::u32string text = TateHenkan(s.SasiAddr[a], s);
        const double top = onBoxes
                               ? SasiColumnTop(bottom, addrSize, std::min(text.size(), kSasiAddrCells), kSasiAddrStep)
                               : y0 + kSasiTop;
        list.column(text, x0 + kSasiAddrX[a - 1], top, kSasiAddrStep, kSasiAddrCells);
    }
    const double nameSize = Number(s.FontSizeSasi[2]) + 14;
    list.setFont(s.FontName[2], nameSize);
    // The longer name, without its trailing blanks, sets the top for both columns. The length is
    // held to the cells that are printed, since counting characters that get cut would lift the
    // block too high.
    const size_t nameLength =
        std::min(std::max(RTrim(s.SasiName[1]).size(), RTrim(s.SasiName[2]).size()), kSasiNameCells);
    const double nameTop = onBoxes ? SasiColumnTop(bottom, nameSize, nameLength, kSasiNameStep) : y0 + kSasiTop;
    for (size_t b = 1; b <= 2; ++b)
        list.column(s.SasiName[b], x0 + kSasiNameX[b - 1], nameTop, kSasiNameStep, kSasiNameCells);
}

} // namespace

// A fraction is dropped, and a negative count becomes 0, with which the address and workplace
// columns place nothing.
int AddrCells(const Settings& s) {
    const double keta = IntFloor(Number(s.AddrKeta));
    return int(std::clamp(keta, 0.0, double(kMaxAddrCells)));
}

double AddrPitch(const Settings& s) {
    // This also covers a divisor of zero, below one or negative, so the division below is made
    // only with a setting of at least 1. A length of 120 over 20 cells gives 6 mm.
    if (AddrCells(s) == 0)
        return 0;
    return RoundHalfEven(Number(s.AddrZencyo) / Number(s.AddrKeta));
}

double NamePitch(const Settings& s, size_t nameLength, size_t keisyouLength) {
    const size_t count = nameLength + keisyouLength;
    if (count == 0)
        return 0;
    // A length of 72 shared by a 5-character name and a 1-character honorific gives 12 mm per
    // character.
    return RoundHalfEven(Number(s.NameZencyo) / double(count));
}

std::u32string AddrLineText(std::u32string_view raw, int line, const Settings& s) {
    std::u32string text = TateHenkan(raw, s);
    if (line == 1 || s.AddrBotom != U"Y")
        return text;
    const size_t cells = size_t(AddrCells(s));
    const size_t length = Trim(raw).size();
    // Returning here also keeps the unsigned subtraction below from wrapping round. With 20 cells
    // and 6 characters, 14 blanks go in front and the last character stands in the last cell.
    if (length >= cells)
        return text;
    return std::u32string(cells - length, U'\u3000') + text;
}

// Only dashes are dropped; anything else is kept as it is, digit or not. "123-4567" becomes
// "1234567", and characters beyond the last box are ignored.
std::u32string SevenPostDigits(std::u32string_view postNo) {
    std::u32string digits;
    for (char32_t c : postNo) {
        if (digits.size() == kSevenPostBoxLefts.size())
            break;
        if (!IsPostHyphen(c))
            digits.push_back(c);
    }
    return digits;
}

// A digit is taken as half an em wide and the rest of the box is split evenly on both sides. The
// inset turns negative when the digit is wider than the box, which keeps it centred.
double SevenPostDigitInset(float fontSize) {
    const double halfEmMm = 0.5 * EmMillimetres(fontSize);
    return (double(kPostBoxWidth) - halfEmMm) / 2.0;
}

double SevenPostDigitDrop(float fontSize) {
    return (kPostBoxHeightMm - EmMillimetres(fontSize)) / 2.0;
}

// The result is all the digits or nothing, so a number is never spread over only some of the
// boxes. One dash is accepted, as the fourth of eight characters: "123-4567" passes, while
// "1234-567" gives an empty text. Full-width digits count as digits and are kept as typed.
std::u32string SasiPostBoxDigits(std::u32string_view postNo) {
    auto digit = [](char32_t c) { return (c >= U'0' && c <= U'9') || (c >= U'０' && c <= U'９'); };
    std::u32string digits;
    for (size_t i = 0; i < postNo.size(); ++i) {
        const char32_t c = postNo[i];
        if (digit(c))
            digits.push_back(c);
        else if (!(i == 3 && postNo.size() == 8 && IsPostHyphen(c)))
            return {};
    }
    return digits.size() == kSasiPostBoxCentres.size() ? digits : std::u32string();
}

bool SasiPostNoInBoxes(const Settings& s) {
    return s.SasiPostNoWaku == U"Y" && !SasiPostBoxDigits(s.SasiPostNo).empty();
}

// The bottom alignment has a meaning only above the boxes, so it is ignored when the number is not
// printed in them.
bool SasiBotomInEffect(const Settings& s) {
    return s.SasiBotom == U"Y" && SasiPostNoInBoxes(s);
}

// The last character's em ends on the bottom line and the others stack above it. With a bottom of
// 100 mm, 13 pt, 5 characters and a step of 4 mm, the top is 100 - 4.59 - 16 = 79.41 mm. An empty
// text counts as one cell, which avoids an unsigned wrap.
double SasiColumnTop(double bottom, double fontSize, size_t length, double step) {
    const double cellsAbove = length > 0 ? double(length - 1) : 0.0;
    return bottom - EmMillimetres(fontSize) - cellsAbove * step;
}

// With 3 positions skipped, 2 covered and a pitch of 8 mm this gives 16 + 8 = 24 mm below the
// name's top.
double JointNameSingleOffset(int skipped, int covered, double namePitch) {
    return double(skipped - 1) * namePitch + RoundHalfEven(double(covered) * namePitch / 2.0);
}

// Spreads the joint name over the name positions it covers: 2 characters over 3 positions of 8 mm
// stand 12 mm apart.
double JointNamePitch(int covered, double namePitch, int length) {
    if (length <= 0)
        return 0;
    return RoundHalfEven(double(covered) * namePitch / double(length));
}

std::size_t GivenNameCell(std::u32string_view name, std::size_t firstJointBlanks) {
    const std::size_t lead = LeadingBlanks(name);
    std::size_t at = lead;
    while (at < name.size() && !IsSpace(name[at]))
        ++at;
    std::size_t after = at;
    while (after < name.size() && IsSpace(name[after]))
        ++after;
    // A name of two characters, a blank and two more gives cell 3. Without a gap, or with nothing
    // after it, the joint name's blanks decide, held to the last cell of the name so that the
    // result stays a valid index.
    std::size_t g = after > at && after < name.size() ? after : firstJointBlanks;
    return name.empty() ? 0 : std::min(g, name.size() - 1);
}

// The number of blanks does not matter here, only whether there are some: such a name starts level
// with the given name, any other at the top of the column.
double JointNameTop(std::size_t givenCell, bool leadingBlanks, double namePitch) {
    return kNameTop + (leadingBlanks ? double(givenCell) * namePitch : 0.0);
}

double KeisyouRowTop(std::size_t nameLength, double namePitch) {
    return kNameTop + double(nameLength) * namePitch;
}

double JointNameFitPitch(double top, double row, std::size_t length, double namePitch) {
    // The pitch changes only when the joint name would run into the honorific's row. From a top of
    // 41 mm to a row at 57 mm, 3 characters at 8 mm need 24 mm, so they close up to 16 / 3 = 5.33
    // mm. A row at or above the top would give a zero or negative pitch, so the name's pitch is
    // kept.
    if (length == 0 || top + double(length) * namePitch <= row + 1e-9 || row <= top)
        return namePitch;
    return (row - top) / double(length);
}

double JointNameFitSize(double points, double pitch, double namePitch) {
    // A column that was not closed up keeps its size, even if its characters are larger than the
    // pitch.
    if (pitch >= namePitch)
        return points;
    constexpr double kSmallest = 8;
    constexpr double kStep = 0.5;
    double size = points;
    // Goes down by half points until the em is at most 1.06 times the pitch: at 5.33 mm, 20 pt
    // becomes 16 pt, whose em is 5.64 mm against a limit of 5.65. It does not step below 8 pt, and
    // a size already smaller stays as it is.
    for (int k = 1; EmMillimetres(size) > 1.06 * pitch + 1e-9 && points - kStep * k >= kSmallest - 1e-9; ++k)
        size = points - kStep * k;
    return size;
}

double JointColumnStep(const Settings& s, std::size_t jointNames) {
    constexpr double kStep = 10;
    if (s.Sasidasi != U"Y" || jointNames < 2)
        return kStep;
    // The right edge of the sender's first address column, plus 1 mm of air. With no offsets and
    // 13 pt it is 26 + 4.59 + 1 = 31.59 mm.
    const double lastX =
        kSasiAddrX[0] + Number(s.PrintPosH[kElemSasi]) + EmMillimetres(13 + Number(s.FontSizeSasi[1])) + 1;
    // The room between that edge and the name is shared by the joint names: 13.41 mm gives about
    // 6.71 mm each for two and 4.47 mm for three. More room never widens the step past 10 mm.
    return std::min(kStep, (kNameX + Number(s.PrintPosH[kElemName]) - lastX) / double(jointNames));
}

// k counts from 1, as 0 is the name's own column. At the full step the first joint name stands at
// 35 mm, the same place as kJointX.
double JointColumnX(std::size_t k, double step) {
    return kNameX - double(k) * step;
}

// Half the difference of the two ems, so that a smaller character stays centred at the height of
// the full-size one: from 20 pt to 16 pt it moves down 0.71 mm.
double JointScaleDrop(double points, double scaled) {
    return (EmMillimetres(points) - EmMillimetres(scaled)) / 2.0;
}

std::vector<TextPlacement> PrintCard(const AddressRecord& r, std::u32string_view pendingJointName, const Settings& s,
                                     const PostcodeDictionary* postcodes) {
    std::vector<TextPlacement> out;
    out.reserve(128);
    const CardOrigin o(s);
    PlacementList list(out, s);

    // Step 1, opening the page and choosing millimetres, belongs to the page sink.
    AppendPostNo(list, r, s, o);
    // The fitted layout covers the workplace too, because its presence limits how far the address
    // columns may spread; the plain layout places the two independently.
    if (AddrFitWanted(s)) {
        AppendFitColumns(list, r, s, o, postcodes);
    } else {
        const double g = AddrPitch(s);
        AppendAddress(list, r, s, o, g);
        AppendKinmu(list, r, s, o, g);
    }

    if (RenmeiPlusWanted(s)) {
        AppendNamesPlus(list, pendingJointName, r, s, o);
    } else {
        const std::u32string n = TateHenkan(r.Name, s);
        const std::u32string_view h = KeisyouText(s);
        const double w = NamePitch(s, n.size(), h.size());
        AppendName(list, n, w, s, o);
        AppendKeisyou(list, h, n.size(), w, kNameX, s, o);
        // The common honorific is repeated beside the joint name only when there is one, with the
        // name's length and pitch, so both honorifics stand in the same row.
        if (AppendJointName(list, pendingJointName, r, w, s, o))
            AppendKeisyou(list, h, n.size(), w, kJointX, s, o);
    }
    AppendSenderBlock(list, s, o);
    // Step 10, ending the page, belongs to the page sink as well.
    return out;
}

} // namespace varnel
