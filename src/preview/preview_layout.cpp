#include "preview/preview_layout.h"

#include "card/card_geometry.h"
#include "data/address_book.h"
#include "data/joint_names.h"
#include "print/print_engine.h"
#include "settings/settings.h"
#include "text/conversion.h"
#include "text/number_text.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace varnel {

namespace {

// Lengths of the columns on the screen, in place of the printed AddrZencyo and NameZencyo.
constexpr double kAddrColumnLength = 4000;
constexpr double kNameColumnLength = 3800;
// A millimetre of fine offset on the screen.
constexpr double kTwipsPerOffsetMm = 20;
// The picture's cells are drawn small and grown once at start-up.
constexpr double kInitGrowth = 1.5;

// Tops of cell 1 in the picture; InitDisplay reads the bases from there.
constexpr double kPictureAddrTop1 = 1056;
constexpr double kPictureKinmuTop1 = 1056;
constexpr double kPictureNameTop1 = 1224;
// The picture spreads the other cells of a column evenly around cell 1; only cell 1 is ever read back,
// every other Top is replaced before its cell shows a character.
constexpr double kPictureAddrStep = 200;
constexpr double kPictureNameStep = 380;

// Lefts of the address columns and of the workplace in the picture, and the printed x of each.
constexpr double kAddrLefts[3] = {3216, 2880, 2568};
constexpr double kKinmuLeft = 2256;
constexpr double kColumnXs[4] = {80, 72, 64, 56};
constexpr double kColumnLefts[4] = {3216, 2880, 2568, 2256};

// Where the sender's lines end when they stand on the boxes: the picture's 3 mm above them.
constexpr double kPictureSasiBotomGap = 112;
// The picture's tops of the sender's address and name cells.
constexpr double kPictureSasiAddrTop = 2352;
constexpr double kPictureSasiNameTop = 2496;

const std::u32string kMincho = U"ＭＳ 明朝";
const std::u32string kGothic = U"ＭＳ ゴシック";

PreviewCell MakeCell(double left, double top, double width, double height, const std::u32string& face, double size,
                     bool bold) {
    PreviewCell c;
    c.left = left;
    c.top = top;
    c.width = width;
    c.height = height;
    c.face = face;
    c.size = size;
    c.bold = bold;
    return c;
}

// Character n (from 1) of a text, or nothing when the text is shorter.
void TakeCharacter(std::u32string& caption, const std::u32string& text, long long n) {
    caption.clear();
    if (n >= 1 && n <= static_cast<long long>(text.size()))
        caption.push_back(text[static_cast<size_t>(n - 1)]);
}

double Number(const std::u32string& text) {
    return NumberValue(text);
}

// A setting that counts cells; a fraction rounds like every other whole number, and the range keeps the
// loops short and the arithmetic in int.
int WholeSetting(const std::u32string& text) {
    double v = RoundHalfEven(NumberValue(text));
    return static_cast<int>(std::clamp(v, -100000.0, 100000.0));
}

int Clip(long long count, int cells) {
    return static_cast<int>(std::clamp<long long>(count, 0, cells));
}

} // namespace

double AddrColumnLeft(double x) {
    // Between two of the picture's columns (or beyond the outer ones) the nearest pair's scale holds.
    size_t i = 0;
    while (i + 2 < std::size(kColumnXs) && x < kColumnXs[i + 1])
        ++i;
    const double perMm = (kColumnLefts[i] - kColumnLefts[i + 1]) / (kColumnXs[i] - kColumnXs[i + 1]);
    return kColumnLefts[i] - (kColumnXs[i] - x) * perMm;
}

double PreviewFontSize(double points) {
    return IntFloor(points * 0.78 + 0.5);
}

int AddrPitch(int addrKeta) {
    if (addrKeta <= 0)
        return 0;
    return RoundToInt(kAddrColumnLength / addrKeta);
}

int NamePitch(std::size_t honorificLength, std::size_t nameLength) {
    const std::size_t positions = honorificLength + nameLength;
    if (positions == 0)
        return 0;
    return RoundToInt(kNameColumnLength / static_cast<double>(positions));
}

PreviewLayout::PreviewLayout() {
    constexpr double postNoLefts[kPostNoCells] = {1416, 1752, 2088, 2472, 2808, 3120, 3432};
    for (int i = 0; i < kPostNoCells; ++i) {
        double width = i == 1 ? 228 : 252;
        double height = i == 2 ? 348 : i == 5 ? 396 : 372;
        m_postNo[i] = MakeCell(postNoLefts[i], 456, width, height, kGothic, 13.8, false);
    }

    // Address, name and honorific cells are drawn at 2/3 of their working size; InitDisplay grows them.
    for (int line = 0; line < 3; ++line) {
        m_addr[line].resize(kAddrCells);
        for (int i = 0; i < kAddrCells; ++i) {
            double height = (i == 0 || i == 5) ? 300 : 276;
            m_addr[line][i] = MakeCell(kAddrLefts[line], kPictureAddrTop1 + (i - 1) * kPictureAddrStep, 300, height,
                                       kMincho, 13.8, true);
        }
    }
    m_kinmu.resize(kAddrCells);
    for (int i = 0; i < kAddrCells; ++i) {
        double height = (i == 0 || i == 5) ? 300 : 276;
        m_kinmu[i] =
            MakeCell(kKinmuLeft, kPictureKinmuTop1 + (i - 1) * kPictureAddrStep, 300, height, kMincho, 13.8, true);
    }
    for (int i = 0; i < kNameCells; ++i) {
        double top = kPictureNameTop1 + (i - 1) * kPictureNameStep;
        m_name[i] = MakeCell(1800, top, 420, 396, kMincho, 19.8, true);
        m_renmei[i] = MakeCell(1416, top, 420, 396, kMincho, 19.8, true);
        m_renmei2[i] = MakeCell(1032, top, 420, 396, kMincho, 19.8, true);
        m_renmei3[i] = MakeCell(648, top, 420, 396, kMincho, 19.8, true);
    }
    for (int i = 0; i < kKeisyouCells; ++i) {
        double top = kPictureNameTop1 + (kNameCells - 1 + i) * kPictureNameStep;
        m_nameKeisyou[i] = MakeCell(1800, top, 420, 396, kMincho, 19.8, true);
        m_renmeiKeisyou[i] = MakeCell(1416, top, 420, 396, kMincho, 19.8, true);
        m_renmei2Keisyou[i] = MakeCell(1032, top, 420, 396, kMincho, 19.8, true);
        m_renmei3Keisyou[i] = MakeCell(648, top, 420, 396, kMincho, 19.8, true);
    }

    m_sasiPostNo = MakeCell(192, 2088, 1236, 324, kGothic, 10.8, false);
    // A half-width digit of the sender postcode's face and size, its em square centred in its box (a point
    // is 20 twips); the cell ends with the box, so nothing shows outside it.
    for (int i = 0; i < kSasiPostNoBoxes; ++i) {
        constexpr double em = 10.8 * 20;
        const double left = kPictureSasiBoxLefts[i] + (kPictureSasiBoxWidth - em / 2) / 2;
        const double top = kPictureSasiBoxTop + (kPictureSasiBoxHeight - em) / 2;
        m_sasiPostNoBox[i] = MakeCell(left, top, kPictureSasiBoxLefts[i] + kPictureSasiBoxWidth - left,
                                      kPictureSasiBoxTop + kPictureSasiBoxHeight - top, kGothic, 10.8, false);
    }
    m_sasiAddr[0] = MakeCell(1080, kPictureSasiAddrTop, 300, 3204, kMincho, 10.2, true);
    m_sasiAddr[1] = MakeCell(864, kPictureSasiAddrTop, 300, 3252, kMincho, 10.2, true);
    m_sasiAddr[2] = MakeCell(672, kPictureSasiAddrTop, 324, 3252, kMincho, 10.2, true);
    m_sasiName[0] = MakeCell(432, kPictureSasiNameTop, 300, 2604, kMincho, 12, true);
    m_sasiName[1] = MakeCell(216, kPictureSasiNameTop, 300, 2580, kMincho, 12, true);
}

void PreviewLayout::InitDisplay() {
    ClearCard();
    auto grow = [](PreviewCell& c) {
        c.width *= kInitGrowth;
        c.height *= kInitGrowth;
    };
    for (auto& line : m_addr)
        std::for_each(line.begin(), line.end(), grow);
    std::for_each(m_name.begin(), m_name.end(), grow);
    std::for_each(m_renmei.begin(), m_renmei.end(), grow);
    std::for_each(m_nameKeisyou.begin(), m_nameKeisyou.end(), grow);
    std::for_each(m_renmeiKeisyou.begin(), m_renmeiKeisyou.end(), grow);
    for (auto* column : {&m_renmei2, &m_renmei3})
        std::for_each(column->begin(), column->end(), grow);
    for (auto* column : {&m_renmei2Keisyou, &m_renmei3Keisyou})
        std::for_each(column->begin(), column->end(), grow);

    m_addrTopBase = RoundToInt(m_addr[0][1].top);
    m_kinmuTopBase = RoundToInt(m_kinmu[1].top);
    m_nameTopBase = RoundToInt(m_name[1].top);
}

void PreviewLayout::ClearCard() {
    for (CellGroup g : {CellGroup::PostNo, CellGroup::Addr1, CellGroup::Addr2, CellGroup::Addr3, CellGroup::Kinmu,
                        CellGroup::Name, CellGroup::Renmei, CellGroup::NameKeisyou, CellGroup::RenmeiKeisyou,
                        CellGroup::Renmei2, CellGroup::Renmei3, CellGroup::Renmei2Keisyou, CellGroup::Renmei3Keisyou,
                        CellGroup::SasiPostNo, CellGroup::SasiPostNoBox, CellGroup::SasiAddr, CellGroup::SasiName}) {
        PreviewCell* cells = const_cast<PreviewCell*>(group(g));
        for (int i = 0, n = cellsIn(g); i < n; ++i)
            cells[i].caption.clear();
    }
}

void PreviewLayout::DisplayCard(int index, const AddressBook& book, const Settings& settings) {
    if (!AddressBook::isEntryIndex(index)) {
        ClearCard();
        return;
    }
    const AddressRecord& r = book.entry(index);

    DisplayPostNo(r.PostNo, settings);
    ResetAddrCells(settings);
    if (AddrFitWanted(settings)) {
        DisplayFitColumns(r, settings);
    } else {
        DisplayAddr(r.Addr1, r.Addr2, r.Addr3, settings);
        DisplayKinmu(r.Kinmu, settings);
    }

    const std::u32string& j = book.KaniRenmeiFlag == kKaniRenmeiOn ? book.KaniRenmeiText : r.Renmei;
    if (RenmeiPlusWanted(settings)) {
        // The record's own honorific stands in for the chosen one, and counts in the name's pitch.
        const OwnHonorific own = SplitOwnHonorific(r.Name);
        const std::u32string sN = TateHenkan(own.name, settings);
        const std::u32string hon(own.has ? own.text : KeisyouText(settings));
        const int namePitch = DisplayName(sN, hon.size(), settings);
        DisplayKeisyou(hon, sN.size(), namePitch, false, settings);
        DisplayJointNames(j, sN, hon, namePitch, settings);
    } else {
        const std::u32string sN = TateHenkan(r.Name, settings);
        const std::u32string hon(KeisyouText(settings));
        const int namePitch = DisplayName(sN, hon.size(), settings);
        const std::size_t shownRenmei = DisplayRenmei(j, r.Name.size(), namePitch, settings);
        DisplayKeisyou(hon, sN.size(), namePitch, shownRenmei > 0, settings);
    }
    DisplaySasi(settings);
    MarkVerticalForms(settings);
}

void PreviewLayout::MarkVerticalForms(const Settings& settings) {
    const bool wanted = settings.TateGlyph != U"N";
    for (CellGroup g :
         {CellGroup::Addr1, CellGroup::Addr2, CellGroup::Addr3, CellGroup::Kinmu, CellGroup::Name, CellGroup::Renmei,
          CellGroup::NameKeisyou, CellGroup::RenmeiKeisyou, CellGroup::Renmei2, CellGroup::Renmei3,
          CellGroup::Renmei2Keisyou, CellGroup::Renmei3Keisyou, CellGroup::SasiAddr, CellGroup::SasiName}) {
        PreviewCell* cells = const_cast<PreviewCell*>(group(g));
        for (int i = 0, n = cellsIn(g); i < n; ++i)
            cells[i].verticalForm = wanted;
    }
}

void PreviewLayout::DisplayPostNo(const std::u32string& postNo, const Settings& settings) {
    const double size = PreviewFontSize(Number(settings.FontSize[0]));
    for (PreviewCell& c : m_postNo) {
        c.caption.clear();
        c.face = settings.FontName[0];
        c.size = size;
    }
    const int keta = std::min(WholeSetting(settings.PostNoKeta), kPostNoCells);
    if (keta == kPostNoCells) {
        // All seven boxes show exactly the digits the printed card puts into its seven boxes, so a postcode
        // typed without its hyphen ("1000001") loses no digit on screen either.
        const std::u32string digits = SevenPostDigits(postNo);
        for (size_t i = 0; i < digits.size(); ++i)
            m_postNo[i].caption.assign(1, digits[i]);
        return;
    }
    for (int i = 0; i < 3; ++i)
        TakeCharacter(m_postNo[i].caption, postNo, i + 1);
    // Character 4 is the hyphen of "123-4567" and never shows.
    for (int k = 4; k <= keta; ++k)
        TakeCharacter(m_postNo[k - 1].caption, postNo, k + 1);
}

void PreviewLayout::DisplayAddr(const std::u32string& addr1, const std::u32string& addr2, const std::u32string& addr3,
                                const Settings& settings) {
    const double size = PreviewFontSize(Number(settings.FontSize[1]));
    for (auto& line : m_addr) {
        for (PreviewCell& c : line) {
            c.caption.clear();
            c.face = settings.FontName[1];
            c.size = size;
        }
    }
    std::u32string s[3] = {TateHenkan(addr1, settings), TateHenkan(addr2, settings), TateHenkan(addr3, settings)};
    // Only lines 2 and 3 end at the bottom of their columns; line 1 always starts at the top.
    if (settings.AddrBotom == U"Y") {
        s[1] = AddrBotomPad(s[1], settings);
        s[2] = AddrBotomPad(s[2], settings);
    }
    const int keta = WholeSetting(settings.AddrKeta);
    const int pitch = AddrPitch(keta);
    const double top0 = kTwipsPerOffsetMm * Number(settings.PrintPosV[kElemAddr]) + m_addrTopBase;
    for (int l = 0, n = Clip(keta, kAddrCells); l < n; ++l) {
        for (int line = 0; line < 3; ++line) {
            m_addr[line][l].top = top0 + double(l) * pitch;
            TakeCharacter(m_addr[line][l].caption, s[line], l + 1);
        }
    }
}

void PreviewLayout::DisplayKinmu(const std::u32string& kinmu, const Settings& settings) {
    // Each term is scaled and rounded down by itself; the face stays the picture's.
    const double size = PreviewFontSize(Number(settings.FontSize[1])) + PreviewFontSize(Number(settings.FontSizeKinmu));
    for (PreviewCell& c : m_kinmu) {
        c.caption.clear();
        c.size = size;
    }
    const std::u32string sK = TateHenkan(kinmu, settings);
    const int keta = WholeSetting(settings.AddrKeta);
    const int pitch = AddrPitch(keta);
    const double top0 = kTwipsPerOffsetMm * Number(settings.PrintPosV[kElemKinmu]) + m_kinmuTopBase;
    for (int l = 0, n = Clip(keta, kAddrCells); l < n; ++l) {
        m_kinmu[l].top = top0 + double(l) * pitch;
        TakeCharacter(m_kinmu[l].caption, sK, l + 1);
    }
}

void PreviewLayout::ResetAddrCells(const Settings& settings) {
    for (int line = 0; line < 3; ++line) {
        m_addr[line].resize(kAddrCells);
        for (PreviewCell& c : m_addr[line])
            c.left = kAddrLefts[line];
    }
    m_kinmu.resize(kAddrCells);
    for (PreviewCell& c : m_kinmu)
        c.left = kKinmuLeft;
    // Empty lines leave every cell as the cut layout has it: captions emptied, faces, sizes and tops set.
    DisplayAddr({}, {}, {}, settings);
    DisplayKinmu({}, settings);
    for (auto* cells : {&m_addr[0], &m_addr[1], &m_addr[2], &m_kinmu})
        for (PreviewCell& c : *cells)
            c.caption.clear(); // the padding of a bottom-aligned empty line
}

void PreviewLayout::DisplayFitColumns(const AddressRecord& r, const Settings& settings) {
    const AddrColumnSet set = AddrFitColumns(r, settings, m_postcodes);
    const int keta = WholeSetting(settings.AddrKeta);
    const int pitch = AddrPitch(keta);
    const double base = Number(settings.FontSize[1]);
    const double kinmuDelta = Number(settings.FontSizeKinmu);
    const double addrTop = kTwipsPerOffsetMm * Number(settings.PrintPosV[kElemAddr]) + m_addrTopBase;
    const double kinmuTop = kTwipsPerOffsetMm * Number(settings.PrintPosV[kElemKinmu]) + m_kinmuTopBase;
    std::array<size_t, 4> next{};
    for (const AddrColumn& column : set.columns) {
        const size_t slot = FieldSlot(column.field);
        const bool kinmu = column.field == PlacedField::Kinmu;
        std::vector<PreviewCell>& cells = kinmu ? m_kinmu : m_addr[slot];
        // A size the column keeps shows as the cut layout shows it; a smaller one is scaled by itself.
        double size = PreviewFontSize(column.size);
        if (!kinmu && column.size == base)
            size = cells[0].size;
        else if (kinmu && column.size == base + kinmuDelta)
            size = cells[0].size;
        const double step = AddrCloseUpPitch(keta, pitch, column.text.size());
        const double top = (kinmu ? kinmuTop : addrTop) + double(column.firstCell) * step;
        for (size_t k = 0; k < column.text.size(); ++k) {
            if (next[slot] == cells.size()) {
                PreviewCell more = cells[1];
                more.caption.clear();
                cells.push_back(std::move(more));
            }
            PreviewCell& c = cells[next[slot]++];
            c.left = AddrColumnLeft(column.x);
            c.top = top + double(k) * step;
            c.size = size;
            c.caption.assign(1, column.text[k]);
        }
    }
}

int PreviewLayout::DisplayName(const std::u32string& sN, std::size_t honLength, const Settings& settings) {
    const double size = PreviewFontSize(Number(settings.FontSize[2]));
    // The joint columns stand where the picture has them until a card of several joint names moves them.
    m_renmei[0].left = 1416;
    m_renmei2[0].left = 1032;
    m_renmei3[0].left = 648;
    for (auto* column : {&m_name, &m_renmei, &m_renmei2, &m_renmei3}) {
        const double left = (*column)[0].left;
        for (PreviewCell& c : *column) {
            c.caption.clear();
            c.size = size;
            c.face = settings.FontName[2];
            c.left = left;
        }
    }
    const int pitch = NamePitch(honLength, sN.size());
    const double top0 = kTwipsPerOffsetMm * Number(settings.PrintPosV[kElemName]) + m_nameTopBase;
    for (int m = 0, n = Clip(static_cast<long long>(sN.size()), kNameCells); m < n; ++m) {
        m_name[m].top = top0 + double(m) * pitch;
        TakeCharacter(m_name[m].caption, sN, m + 1);
    }
    return pitch;
}

std::size_t PreviewLayout::DisplayRenmei(const std::u32string& j, std::size_t storedNameLength, int namePitch,
                                         const Settings& settings) {
    const std::u32string sJ = TateHenkan(Trim(j), settings);
    const long long e = static_cast<long long>(sJ.size());
    // r: what trimming and substitution removed, normally the spaces typed for the family name; the joint
    // name covers the name positions after the first r.
    const long long r = static_cast<long long>(j.size()) - e;
    const long long l = static_cast<long long>(storedNameLength);
    const long long d = l - r;
    // Without name and honorific there are no name positions to line the joint name up with.
    if (e == 0 || namePitch == 0)
        return 0;
    const double top0 = kTwipsPerOffsetMm * Number(settings.PrintPosV[kElemName]) + m_nameTopBase;
    if (e == 1) {
        m_renmei[0].top = top0 + double(l - d - 1) * namePitch + RoundHalfEven(double(namePitch) * double(d) / 2);
        m_renmei[0].caption = sJ;
        return 1;
    }
    const float spread = static_cast<float>(namePitch) * static_cast<float>(d) / static_cast<float>(e);
    const double step = RoundHalfEven(spread);
    for (int o = 0, n = Clip(e, kNameCells); o < n; ++o) {
        m_renmei[o].top = top0 + double(l - d) * namePitch + double(o) * step;
        TakeCharacter(m_renmei[o].caption, sJ, o + 1);
    }
    return static_cast<std::size_t>(e);
}

void PreviewLayout::DisplayKeisyou(const std::u32string& hon, std::size_t nameLength, int namePitch, bool withRenmei,
                                   const Settings& settings) {
    // The honorific's size delta is added as it is, not scaled like the base size.
    const double delta = Number(settings.FontSizeKeisyou);
    const double size = PreviewFontSize(Number(settings.FontSize[2])) + delta;
    const double shift = -10 * delta + kTwipsPerOffsetMm * Number(settings.PrintPosH[kElemKeisyou]);
    for (int f = 0; f < kKeisyouCells; ++f) {
        for (PreviewCell* c : {&m_nameKeisyou[f], &m_renmeiKeisyou[f], &m_renmei2Keisyou[f], &m_renmei3Keisyou[f]}) {
            c->caption.clear();
            c->face = settings.FontName[2];
            c->size = size;
        }
        m_nameKeisyou[f].left = m_name[0].left + shift;
        m_renmeiKeisyou[f].left = m_renmei[0].left + shift;
        m_renmei2Keisyou[f].left = m_renmei2[0].left + shift;
        m_renmei3Keisyou[f].left = m_renmei3[0].left + shift;
    }
    const double top0 =
        kTwipsPerOffsetMm * Number(settings.PrintPosV[kElemKeisyou]) + m_nameTopBase + double(nameLength) * namePitch;
    for (int g = 0, n = Clip(static_cast<long long>(hon.size()), kKeisyouCells); g < n; ++g) {
        const double top = top0 + double(g) * namePitch;
        m_nameKeisyou[g].top = top;
        m_renmeiKeisyou[g].top = top;
        TakeCharacter(m_nameKeisyou[g].caption, hon, g + 1);
        if (withRenmei)
            m_renmeiKeisyou[g].caption = m_nameKeisyou[g].caption;
    }
}

void PreviewLayout::DisplayJointNames(const std::u32string& source, const std::u32string& sN, std::u32string_view hon,
                                      int namePitch, const Settings& settings) {
    struct Joint {
        std::u32string text;
        std::size_t blanks = 0;
        std::u32string_view honorific;
    };
    const std::u32string_view common = KeisyouText(settings);
    const std::vector<std::u32string> parts = SplitJointNames(source);
    std::vector<Joint> joints;
    for (const std::u32string& raw : parts) {
        const OwnHonorific part = SplitOwnHonorific(PrintedJointPart(raw));
        Joint j{TateHenkan(Trim(part.name), settings), LeadingBlanks(part.name), part.has ? part.text : common};
        if (!j.text.empty())
            joints.push_back(std::move(j));
    }
    // Without name and honorific there are no name positions to line the joint names up with.
    if (joints.empty() || namePitch == 0)
        return;

    // The printed card's measures decide the step between the columns and the sizes; the picture shows them
    // in its own scale.
    const double w = varnel::NamePitch(settings, sN.size(), hon.size());
    const std::size_t g = GivenNameCell(sN, joints.front().blanks);
    const double step = JointColumnStep(settings, joints.size());
    const double scale = step / 10.0;
    const double points = Number(settings.FontSize[2]);
    const double delta = Number(settings.FontSizeKeisyou);
    const double nameTop = kTwipsPerOffsetMm * Number(settings.PrintPosV[kElemName]) + m_nameTopBase;
    const double row = double(sN.size()) * namePitch;
    const double keisyouTop = kTwipsPerOffsetMm * Number(settings.PrintPosV[kElemKeisyou]) + m_nameTopBase + row;
    const double keisyouShift = -10 * delta * scale + kTwipsPerOffsetMm * Number(settings.PrintPosH[kElemKeisyou]);
    // Half the difference of the two ems, a point being 20 twips, keeps a smaller character centred on its row.
    const auto drop = [](double full, double scaled) { return (full - scaled) * 20 / 2; };
    std::array<PreviewCell*, 3> columns = {m_renmei.data(), m_renmei2.data(), m_renmei3.data()};
    std::array<PreviewCell*, 3> keisyou = {m_renmeiKeisyou.data(), m_renmei2Keisyou.data(), m_renmei3Keisyou.data()};
    for (std::size_t k = 0; k < joints.size(); ++k) {
        const Joint& j = joints[k];
        const double left = RoundHalfEven(1800 - 384 * scale * double(k + 1));
        const double start = j.blanks > 0 ? double(g) * namePitch : 0.0;
        const double pitch = JointNameFitPitch(start, row, j.text.size(), namePitch);
        // The size as printed: the scaled one, smaller still where the joint name closes up.
        const double printTop = JointNameTop(g, j.blanks > 0, w);
        const double printPitch = JointNameFitPitch(printTop, KeisyouRowTop(sN.size(), w), j.text.size(), w);
        const double size = PreviewFontSize(JointNameFitSize(points * scale, printPitch, w));
        const double top = nameTop + start + drop(PreviewFontSize(points), PreviewFontSize(points * scale));
        for (int o = 0, n = Clip(static_cast<long long>(j.text.size()), kNameCells); o < n; ++o) {
            PreviewCell& c = columns[k][o];
            c.left = left;
            c.top = top + double(o) * pitch;
            c.size = size;
            TakeCharacter(c.caption, j.text, o + 1);
        }
        for (int o = Clip(static_cast<long long>(j.text.size()), kNameCells); o < kNameCells; ++o)
            columns[k][o].left = left;
        const double keisyouSize = PreviewFontSize(points * scale) + delta * scale;
        const std::u32string h(j.honorific);
        for (int f = 0; f < kKeisyouCells; ++f) {
            PreviewCell& c = keisyou[k][f];
            c.left = left + keisyouShift;
            c.size = keisyouSize;
            c.top = keisyouTop + double(f) * namePitch +
                    drop(PreviewFontSize(points) + delta, PreviewFontSize(points * scale) + delta * scale);
            TakeCharacter(c.caption, h, f + 1);
        }
    }
}

void PreviewLayout::DisplaySasi(const Settings& settings) {
    for (PreviewCell& c : m_sasiPostNoBox)
        c.caption.clear();
    // On a New-Year card the lines end above the sender boxes, as the card prints them; else the cells
    // stand where the picture has them.
    const bool onBoxes = settings.Sasidasi == U"Y" && SasiBotomInEffect(settings);
    const double bottom = kPictureSasiBoxTop - kPictureSasiBotomGap;
    for (PreviewCell& c : m_sasiAddr) {
        c.top = onBoxes ? bottom - c.height : kPictureSasiAddrTop;
        c.bottomAligned = onBoxes;
    }
    for (PreviewCell& c : m_sasiName) {
        c.top = onBoxes ? bottom - c.height : kPictureSasiNameTop;
        c.bottomAligned = onBoxes;
    }
    if (settings.Sasidasi != U"Y") {
        m_sasiPostNo.caption.clear();
        for (PreviewCell& c : m_sasiAddr)
            c.caption.clear();
        for (PreviewCell& c : m_sasiName)
            c.caption.clear();
        return;
    }
    m_sasiPostNo.face = settings.FontName[0];
    m_sasiPostNo.caption = U"〒" + settings.SasiPostNo;
    if (SasiPostNoInBoxes(settings)) {
        const std::u32string digits = SasiPostBoxDigits(settings.SasiPostNo);
        m_sasiPostNo.caption.clear();
        for (int i = 0; i < kSasiPostNoBoxes; ++i) {
            m_sasiPostNoBox[i].face = settings.FontName[0];
            m_sasiPostNoBox[i].caption = std::u32string(1, digits[size_t(i)]);
        }
    }
    // The lines show as stored: the sender window converted them when they were typed. Lines that end above
    // the boxes show as the card prints them, converted and cut, since their length places them.
    for (int i = 0; i < kSasiAddrLines; ++i) {
        m_sasiAddr[i].face = settings.FontName[1];
        m_sasiAddr[i].caption = settings.SasiAddr[i + 1];
        if (onBoxes) {
            m_sasiAddr[i].caption = TateHenkan(m_sasiAddr[i].caption, settings);
            m_sasiAddr[i].caption.resize(std::min(m_sasiAddr[i].caption.size(), kSasiAddrCells));
        }
    }
    for (int i = 0; i < kSasiNameLines; ++i) {
        m_sasiName[i].face = settings.FontName[2];
        m_sasiName[i].caption = settings.SasiName[i + 1];
    }
    if (onBoxes) {
        // The printed names end with the longer of the two and keep level with each other: the shorter is
        // filled out with spaces so that both end on the cells' common bottom.
        size_t longer = 0;
        for (PreviewCell& c : m_sasiName) {
            c.caption = RTrim(c.caption);
            c.caption.resize(std::min(c.caption.size(), kSasiNameCells));
            longer = std::max(longer, c.caption.size());
        }
        for (PreviewCell& c : m_sasiName)
            if (!c.caption.empty())
                c.caption.resize(longer, U'\u3000');
    }
}

const PreviewCell* PreviewLayout::group(CellGroup g) const {
    switch (g) {
    case CellGroup::PostNo:
        return m_postNo.data();
    case CellGroup::Addr1:
        return m_addr[0].data();
    case CellGroup::Addr2:
        return m_addr[1].data();
    case CellGroup::Addr3:
        return m_addr[2].data();
    case CellGroup::Kinmu:
        return m_kinmu.data();
    case CellGroup::Name:
        return m_name.data();
    case CellGroup::Renmei:
        return m_renmei.data();
    case CellGroup::NameKeisyou:
        return m_nameKeisyou.data();
    case CellGroup::RenmeiKeisyou:
        return m_renmeiKeisyou.data();
    case CellGroup::Renmei2:
        return m_renmei2.data();
    case CellGroup::Renmei3:
        return m_renmei3.data();
    case CellGroup::Renmei2Keisyou:
        return m_renmei2Keisyou.data();
    case CellGroup::Renmei3Keisyou:
        return m_renmei3Keisyou.data();
    case CellGroup::SasiPostNo:
        return &m_sasiPostNo;
    case CellGroup::SasiPostNoBox:
        return m_sasiPostNoBox.data();
    case CellGroup::SasiAddr:
        return m_sasiAddr.data();
    case CellGroup::SasiName:
        return m_sasiName.data();
    }
    throw std::out_of_range("preview cell group");
}

int PreviewLayout::cellCount(CellGroup g) {
    switch (g) {
    case CellGroup::PostNo:
        return kPostNoCells;
    case CellGroup::Addr1:
    case CellGroup::Addr2:
    case CellGroup::Addr3:
    case CellGroup::Kinmu:
        return kAddrCells;
    case CellGroup::Name:
    case CellGroup::Renmei:
    case CellGroup::Renmei2:
    case CellGroup::Renmei3:
        return kNameCells;
    case CellGroup::NameKeisyou:
    case CellGroup::RenmeiKeisyou:
    case CellGroup::Renmei2Keisyou:
    case CellGroup::Renmei3Keisyou:
        return kKeisyouCells;
    case CellGroup::SasiPostNo:
        return 1;
    case CellGroup::SasiPostNoBox:
        return kSasiPostNoBoxes;
    case CellGroup::SasiAddr:
        return kSasiAddrLines;
    case CellGroup::SasiName:
        return kSasiNameLines;
    }
    return 0;
}

int PreviewLayout::cellsIn(CellGroup g) const {
    switch (g) {
    case CellGroup::Addr1:
    case CellGroup::Addr2:
    case CellGroup::Addr3:
        return int(m_addr[size_t(g) - size_t(CellGroup::Addr1)].size());
    case CellGroup::Kinmu:
        return int(m_kinmu.size());
    default:
        return cellCount(g);
    }
}

const PreviewCell& PreviewLayout::cell(CellGroup g, int i) const {
    if (i < 0 || i >= cellsIn(g))
        throw std::out_of_range("preview cell " + std::to_string(i));
    return group(g)[i];
}

std::vector<PreviewLayout::NamedCell> PreviewLayout::cells() const {
    struct GroupName {
        CellGroup group;
        const char* name;
        bool indexed;
    };
    static constexpr GroupName kGroups[] = {
        {CellGroup::PostNo, "txtPostNo", true},
        {CellGroup::Addr1, "txtAddr1", true},
        {CellGroup::Addr2, "txtAddr2", true},
        {CellGroup::Addr3, "txtAddr3", true},
        {CellGroup::Kinmu, "txtKinmu", true},
        {CellGroup::Name, "txtName", true},
        {CellGroup::Renmei, "txtRenmei", true},
        {CellGroup::NameKeisyou, "txtNameKeisyou", true},
        {CellGroup::RenmeiKeisyou, "txtRenmeiKeisyou", true},
        {CellGroup::Renmei2, "txtRenmei2", true},
        {CellGroup::Renmei3, "txtRenmei3", true},
        {CellGroup::Renmei2Keisyou, "txtRenmei2Keisyou", true},
        {CellGroup::Renmei3Keisyou, "txtRenmei3Keisyou", true},
        {CellGroup::SasiPostNo, "txtSasiPostNo", false},
        {CellGroup::SasiPostNoBox, "txtSasiPostNoBox", true},
        {CellGroup::SasiAddr, "txtSasiAddr", true},
        {CellGroup::SasiName, "txtSasiName", true},
    };
    std::vector<NamedCell> out;
    out.reserve(130);
    for (const GroupName& g : kGroups) {
        for (int i = 0, n = cellsIn(g.group); i < n; ++i) {
            std::string name = g.name;
            if (g.indexed) {
                name += '(';
                name += std::to_string(i);
                name += ')';
            }
            out.push_back({std::move(name), &cell(g.group, i)});
        }
    }
    return out;
}

} // namespace varnel
