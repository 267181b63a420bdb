#include "check/list_check.h"

#include "check/card_area.h"
#include "data/address_book.h"
#include "data/import_settings.h"
#include "data/joint_names.h"
#include "postcode/postcode_check.h"
#include "postcode/postcode_dictionary.h"
#include "preview/preview_layout.h"
#include "print/print_engine.h"
#include "settings/settings.h"
#include "text/conversion.h"
#include "text/number_text.h"
#include "text/postcode_text.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace varnel {

namespace {

struct KindRow {
    ProblemKind kind;
    std::string_view code;
};
constexpr KindRow kKindCodes[] = {
    {ProblemKind::Cut, "cut"},
    {ProblemKind::OffCard, "off-card"},
    {ProblemKind::OnPostBoxes, "on-postcode-boxes"},
    {ProblemKind::OnStamp, "on-stamp"},
    {ProblemKind::PostNoEmpty, "postcode-empty"},
    {ProblemKind::PostNoCharacters, "postcode-characters"},
    {ProblemKind::PostNoForm, "postcode-form"},
    {ProblemKind::PostNoDigitsLost, "postcode-digits-lost"},
    {ProblemKind::Empty, "empty"},
    {ProblemKind::HalfWidthKana, "halfwidth-kana"},
    {ProblemKind::MissingGlyph, "missing-glyph"},
    {ProblemKind::WrongLayout, "layout"},
    {ProblemKind::HeaderRow, "header"},
    {ProblemKind::PostNoDictionary, "postcode-dictionary"},
    {ProblemKind::Overlap, "overlap"},
    {ProblemKind::OnSasiPostBoxes, "on-sender-boxes"},
    {ProblemKind::PostNoMended, "postcode-mended"},
    {ProblemKind::JointCount, "joint-count"},
    {ProblemKind::HonorificUnknown, "honorific-unknown"},
    {ProblemKind::OnSender, "on-sender"},
};

struct FieldRow {
    ProblemField field;
    std::string_view name;
    std::u32string_view label;
};
constexpr FieldRow kFields[] = {
    {ProblemField::None, "-", U"一覧"},
    {ProblemField::Name, "Name", U"氏名"},
    {ProblemField::PostNo, "PostNo", U"郵便番号"},
    {ProblemField::Addr1, "Addr1", U"住所１"},
    {ProblemField::Addr2, "Addr2", U"住所２"},
    {ProblemField::Addr3, "Addr3", U"住所３"},
    {ProblemField::Kinmu, "Kinmu", U"勤務先"},
    {ProblemField::Renmei, "Renmei", U"連名"},
    {ProblemField::Keisyou, "Keisyou", U"敬称"},
    {ProblemField::Sasi, "Sasi", U"差出人"},
    {ProblemField::Renmei2, "Renmei2", U"連名２"},
    {ProblemField::Renmei3, "Renmei3", U"連名３"},
};

bool IsJointField(ProblemField field) {
    return field == ProblemField::Renmei || field == ProblemField::Renmei2 || field == ProblemField::Renmei3;
}

ProblemField JointField(size_t k) {
    return k == 0 ? ProblemField::Renmei : k == 1 ? ProblemField::Renmei2 : ProblemField::Renmei3;
}

bool Overlaps(const GlyphBox& a, const GlyphBox& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::u32string_view RTrimView(std::u32string_view text) {
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// The printed text of joint name `field`, empty when the record has no such joint name.
const std::u32string& JointPrinted(const std::vector<std::u32string>& joints, ProblemField field) {
    static const std::u32string none;
    const size_t k = field == ProblemField::Renmei ? 0 : field == ProblemField::Renmei2 ? 1 : 2;
    return k < joints.size() ? joints[k] : none;
}

// The bracket at the end of a name or joint name that is no honorific the card knows: one of kana only always
// ("（さんさま）"), and with honorific items imported any short one, since those brackets came from the items.
std::u32string_view StrangeHonorific(std::u32string_view text, bool imported) {
    const std::u32string_view kana = UnknownHonorificBracket(text);
    if (!kana.empty() || !imported)
        return kana;
    const std::u32string_view end = RTrimView(text);
    if (end.empty() || (end.back() != U'）' && end.back() != U')') || SplitOwnHonorific(text).has)
        return {};
    const size_t open = end.find_last_of(U"（(");
    if (open == std::u32string_view::npos || end.size() - open - 2 == 0 || end.size() - open - 2 > 4)
        return {};
    return end.substr(open + 1, end.size() - open - 2);
}

const FieldRow& Row(ProblemField field) {
    for (const FieldRow& row : kFields)
        if (row.field == field)
            return row;
    return kFields[0];
}

std::u32string Quoted(std::u32string_view text) {
    return U"「" + std::u32string(text) + U"」";
}

bool IsHalfWidthKana(char32_t c) {
    return c >= 0xFF61 && c <= 0xFF9F;
}

bool IsPostDigit(char32_t c) {
    return (c >= U'0' && c <= U'9') || (c >= U'０' && c <= U'９');
}

bool IsPostHyphenChar(char32_t c) {
    return c == U'-' || c == U'－';
}

bool NeedsNoGlyph(char32_t c) {
    return IsSpace(c) || c < 0x20;
}

// One field's share of the printed card: where its placements start in the card's list and how many.
struct Segment {
    ProblemField field;
    size_t begin = 0;
    size_t end = 0;
};

// What a field adds to the card: the placements of `full` that `without` (the same card with that field
// emptied) lacks. Emptying a field moves nothing else, so they form one run between a common head and tail.
Segment Difference(ProblemField field, const std::vector<TextPlacement>& full,
                   const std::vector<TextPlacement>& without) {
    size_t head = 0;
    while (head < full.size() && head < without.size() && full[head] == without[head])
        ++head;
    size_t tail = 0;
    while (tail < full.size() - head && tail < without.size() - head &&
           full[full.size() - 1 - tail] == without[without.size() - 1 - tail])
        ++tail;
    return {field, head, full.size() - tail};
}

ListProblem MakeProblem(int record, ProblemField field, ProblemKind kind, std::u32string value, int count, int limit,
                        std::u32string message) {
    ListProblem p;
    p.record = record;
    p.field = field;
    p.kind = kind;
    p.value = std::move(value);
    p.count = count;
    p.limit = limit;
    p.message = std::move(message);
    return p;
}

// What a message calls the field: its own label unless a line of it is meant ("差出人の住所１").
std::u32string LabelOf(ProblemField field, std::u32string_view label) {
    return label.empty() ? std::u32string(ProblemFieldLabel(field)) : std::u32string(label);
}

ListProblem CutProblem(int record, ProblemField field, std::u32string_view text, int limit,
                       std::u32string_view label = {}) {
    const int length = int(text.size());
    // What is cut, as far as a card could ever show it; a huge item is not copied whole into its problem.
    const std::u32string_view cut = text.substr(size_t(limit), kMaxFieldCells);
    return MakeProblem(record, field, ProblemKind::Cut, std::u32string(cut), length, limit,
                       LabelOf(field, label) + U"が" + FullWidthNumber(limit) + U"文字を超えています（" +
                           FullWidthNumber(length) + U"文字）");
}

// What of a field no column takes with AddrFit "Y": the columns past the card's last one.
ListProblem FitCutProblem(int record, ProblemField field, const std::u32string& cut, int length) {
    const int placed = length - int(cut.size());
    return MakeProblem(record, field, ProblemKind::Cut, cut.substr(0, kMaxFieldCells), length, placed,
                       std::u32string(ProblemFieldLabel(field)) + U"が" + FullWidthNumber(placed) +
                           U"文字を超えています（" + FullWidthNumber(length) + U"文字）");
}

// A number of millimetres or points as the messages write it, in full width: "４．０", "１６．５".
std::u32string FullWidthDecimal(double value, bool oneDecimal) {
    if (!oneDecimal)
        return HanToZen(PlainNumberText(value));
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return HanToZen(std::u32string(text, text + std::strlen(text)));
}

double EmMillimetres(double points) {
    return points * 25.4 / 72.0;
}

// Columns whose pitch is below 0.9 of their em: without AddrFit the settings alone decide it for every card.
std::vector<ListProblem> OverlapProblems(const Settings& s) {
    if (AddrFitWanted(s) || AddrCells(s) == 0)
        return {};
    const double g = AddrPitch(s);
    struct Column {
        ProblemField field;
        std::u32string_view label;
        double size;
    };
    const double size = NumberValue(s.FontSize[1]);
    for (const Column& c : {Column{ProblemField::Addr1, U"住所", size},
                            Column{ProblemField::Kinmu, U"勤務先", size + NumberValue(s.FontSizeKinmu)}}) {
        if (g >= 0.9 * EmMillimetres(c.size))
            continue;
        // One problem says it: the workplace only when the address columns themselves do not overlap.
        return {MakeProblem(0, c.field, ProblemKind::Overlap, {}, int(g), 0,
                            std::u32string(c.label) + U"の文字が重なります（" + FullWidthDecimal(g, true) +
                                U"mm間隔に" + FullWidthDecimal(c.size, false) + U"ポイント）")};
    }
    return {};
}

// "住所１の１５文字目「号」" or, for a placement that is not one cell of a column, "差出人の「〒123」".
std::u32string PlacedWhat(ProblemField field, int cell, std::u32string_view text, std::u32string_view label = {}) {
    std::u32string what = LabelOf(field, label) + U"の";
    if (cell > 0)
        what += FullWidthNumber(cell) + U"文字目";
    return what + Quoted(text);
}

} // namespace

std::string_view ProblemCode(ProblemKind kind) {
    for (const KindRow& row : kKindCodes)
        if (row.kind == kind)
            return row.code;
    return "unknown";
}

std::string_view ProblemFieldName(ProblemField field) {
    return Row(field).name;
}

std::u32string_view ProblemFieldLabel(ProblemField field) {
    return Row(field).label;
}

std::u32string FullWidthNumber(int value) {
    return HanToZen(PlainNumberText(value));
}

struct ListChecker::Impl {
    Settings withSender;
    Settings withoutSender; // the record's own part of the card
    GlyphCoverage* glyphs = nullptr;
    bool importedHonorifics = false;
    const PostcodeDictionary* postcodes = nullptr;
    CardArea area;
    // A record's card; a joint name given to the check already stands in the record's own.
    std::vector<TextPlacement> card(const AddressRecord& r, const Settings& s) {
        return PrintCard(r, {}, s, postcodes);
    }

    // Off the card, on the postcode boxes or the stamp, and characters the font lacks, for the placements of
    // one field; `firstCell` numbers the first of them (0: not cells of a column). `label` names a line of the
    // field in the messages; the sender's postcode digits (`intoSenderBoxes`) belong in the sender boxes.
    void checkPlaced(std::vector<ListProblem>& out, int record, ProblemField field,
                     const std::vector<TextPlacement>& placements, size_t begin, size_t end, int firstCell,
                     std::u32string_view label = {}, bool intoSenderBoxes = false) {
        const bool recipientText = field != ProblemField::PostNo && field != ProblemField::Sasi;
        bool offCard = false, onBoxes = false, onStamp = false, onSenderBoxes = false;
        std::u32string missing;
        std::u32string missingFace;
        for (size_t i = begin; i < end; ++i) {
            const TextPlacement& p = placements[i];
            const int cell = firstCell > 0 ? firstCell + int(i - begin) : 0;
            // Spaces (the padding of a bottom-aligned line among them) print nothing wherever they stand.
            if (std::all_of(p.text.begin(), p.text.end(), NeedsNoGlyph))
                continue;
            const GlyphBox box = BoxOf(p);
            if (!offCard && !area.holds(box)) {
                offCard = true;
                out.push_back(MakeProblem(record, field, ProblemKind::OffCard, p.text, cell, 0,
                                          PlacedWhat(field, cell, p.text, label) + U"がはがきの外に出ます"));
            }
            if (!intoSenderBoxes && !onSenderBoxes && area.onSasiPostBoxes(box)) {
                onSenderBoxes = true;
                out.push_back(
                    MakeProblem(record, field, ProblemKind::OnSasiPostBoxes, p.text, cell, 0,
                                PlacedWhat(field, cell, p.text, label) + U"が差出人の郵便番号の枠に重なります"));
            }
            if (recipientText && !onBoxes && area.onPostBoxes(box)) {
                onBoxes = true;
                out.push_back(MakeProblem(record, field, ProblemKind::OnPostBoxes, p.text, cell, 0,
                                          PlacedWhat(field, cell, p.text) + U"が郵便番号の枠に重なります"));
            }
            if (recipientText && !onStamp && area.onStamp(box)) {
                onStamp = true;
                out.push_back(MakeProblem(record, field, ProblemKind::OnStamp, p.text, cell, 0,
                                          PlacedWhat(field, cell, p.text) + U"が切手の位置に重なります"));
            }
            if (!glyphs)
                continue;
            for (char32_t c : p.text) {
                if (NeedsNoGlyph(c) || missing.find(c) != std::u32string::npos || glyphs->canDraw(p.fontName, c))
                    continue;
                if (missing.empty())
                    missingFace = p.fontName;
                missing.push_back(c);
            }
        }
        if (!missing.empty()) {
            std::u32string listed;
            for (char32_t c : missing)
                listed += Quoted(std::u32string(1, c));
            out.push_back(MakeProblem(record, field, ProblemKind::MissingGlyph, missing, int(missing.size()), 0,
                                      std::u32string(ProblemFieldLabel(field)) + U"の" + listed + U"は" +
                                          Quoted(missingFace) + U"で印字できません"));
        }
    }
};

ListChecker::ListChecker(const Settings& settings, GlyphCoverage* glyphs) : m(std::make_unique<Impl>()) {
    m->withSender = settings;
    m->withoutSender = settings;
    m->withoutSender.Sasidasi = U"N";
    m->glyphs = glyphs;
    m->area = CardArea(settings);
}

ListChecker::~ListChecker() = default;

void ListChecker::setImportedHonorifics(bool imported) {
    m->importedHonorifics = imported;
}

void ListChecker::setPostcodes(const PostcodeDictionary* postcodes) {
    m->postcodes = postcodes && postcodes->loaded() ? postcodes : nullptr;
}

std::vector<ListProblem> ListChecker::checkRecord(const AddressRecord& record, int n, const std::u32string* jointName) {
    std::vector<ListProblem> out;
    const Settings& s = m->withoutSender;
    AddressRecord r = record;
    if (jointName)
        r.Renmei = *jointName;

    // Empty fields first: a card without a name or an address is no card at all.
    if (Trim(r.Name).empty())
        out.push_back(MakeProblem(n, ProblemField::Name, ProblemKind::Empty, {}, 0, 0, U"氏名がありません"));
    if (Trim(r.Addr1).empty())
        out.push_back(MakeProblem(n, ProblemField::Addr1, ProblemKind::Empty, {}, 0, 0, U"住所１がありません"));

    // What the columns cut; with AddrFit "Y" only what no column can take.
    constexpr ProblemField columnFields[4] = {ProblemField::Addr1, ProblemField::Addr2, ProblemField::Addr3,
                                              ProblemField::Kinmu};
    if (AddrFitWanted(s)) {
        const AddrColumnSet columns = AddrFitColumns(r, s, m->postcodes);
        for (size_t slot = 0; slot < 4; ++slot)
            if (!columns.cut[slot].empty())
                out.push_back(FitCutProblem(n, columnFields[slot], columns.cut[slot], columns.length[slot]));
    } else {
        const int cells = AddrCells(s);
        const std::u32string* lines[3] = {&r.Addr1, &r.Addr2, &r.Addr3};
        for (int line = 1; line <= 3; ++line) {
            const std::u32string text = AddrLineText(*lines[line - 1], line, s);
            if (int(text.size()) > cells)
                out.push_back(CutProblem(n, columnFields[line - 1], text, cells));
        }
        const std::u32string kinmu = TateHenkan(r.Kinmu, s);
        if (int(kinmu.size()) > cells)
            out.push_back(CutProblem(n, ProblemField::Kinmu, kinmu, cells));
    }
    // With several joint names each is a column of its own, and a bracket at a name's end is its honorific.
    const bool plus = RenmeiPlusWanted(s);
    const std::u32string name = TateHenkan(plus ? SplitOwnHonorific(r.Name).name : std::u32string_view(r.Name), s);
    if (int(name.size()) > PreviewLayout::kNameCells)
        out.push_back(CutProblem(n, ProblemField::Name, name, PreviewLayout::kNameCells));
    std::vector<std::u32string> joints; // the printed joint names: one, or up to three with RenmeiPlus
    if (plus) {
        for (const std::u32string& part : SplitJointNames(r.Renmei))
            joints.push_back(TateHenkan(Trim(SplitOwnHonorific(PrintedJointPart(part)).name), s));
    } else {
        joints.push_back(TateHenkan(Trim(r.Renmei), s));
    }
    for (size_t k = 0; k < joints.size(); ++k)
        if (int(joints[k].size()) > PreviewLayout::kNameCells)
            out.push_back(CutProblem(n, JointField(k), joints[k], PreviewLayout::kNameCells));
    const std::u32string joint = joints.empty() ? std::u32string() : joints.front();
    if (plus) {
        const size_t count = JointNameParts(r.Renmei);
        if (count > kMaxJointNames) {
            const std::vector<std::u32string> parts = SplitJointNames(r.Renmei);
            const std::u32string_view third = parts.back();
            const std::u32string_view more = third.substr(PrintedJointPart(third).size() + 1);
            out.push_back(MakeProblem(n, ProblemField::Renmei, ProblemKind::JointCount,
                                      std::u32string(more.substr(0, kMaxFieldCells)), int(count), int(kMaxJointNames),
                                      U"連名が" + FullWidthNumber(int(std::min<size_t>(count, 1000000))) +
                                          U"名あります。印刷するのは" + FullWidthNumber(int(kMaxJointNames)) +
                                          U"名までです"));
        }
        std::vector<std::pair<ProblemField, std::u32string>> named = {{ProblemField::Name, r.Name}};
        const std::vector<std::u32string> parts = SplitJointNames(r.Renmei);
        for (size_t k = 0; k < parts.size(); ++k)
            named.emplace_back(JointField(k), std::u32string(PrintedJointPart(parts[k])));
        for (const auto& [field, text] : named) {
            const std::u32string_view strange = StrangeHonorific(text, m->importedHonorifics);
            if (!strange.empty())
                out.push_back(MakeProblem(n, field, ProblemKind::HonorificUnknown, std::u32string(strange), 0, 0,
                                          std::u32string(ProblemFieldLabel(field)) + U"の" +
                                              Quoted(U"（" + std::u32string(strange) + U"）") +
                                              U"は敬称として印刷されません"));
        }
    }

    // A postcode that reading mended, so the user sees what the list holds and what the card prints.
    if (!r.PostNoRead.empty() && CleanPostNo(ZenToHan(r.PostNoRead)) == r.PostNo)
        out.push_back(MakeProblem(n, ProblemField::PostNo, ProblemKind::PostNoMended, r.PostNoRead, 0, 0,
                                  U"郵便番号" + Quoted(r.PostNoRead) + U"を" + Quoted(r.PostNo) + U"として読みました"));
    // The postcode, as the boxes will take it.
    if (Trim(r.PostNo).empty()) {
        out.push_back(
            MakeProblem(n, ProblemField::PostNo, ProblemKind::PostNoEmpty, {}, 0, 0, U"郵便番号がありません"));
    } else {
        std::u32string strange;
        std::u32string digits;
        for (char32_t c : r.PostNo) {
            if (IsPostDigit(c))
                digits.push_back(c);
            else if (!IsPostHyphenChar(c) && strange.find(c) == std::u32string::npos)
                strange.push_back(c);
        }
        const std::u32string& p = r.PostNo;
        const bool hyphenForm = p.size() == 8 && IsPostHyphenChar(p[3]) && digits.size() == 7;
        const bool digitForm = p.size() == 7 && digits.size() == 7;
        if (!strange.empty()) {
            std::u32string listed;
            for (char32_t c : strange)
                listed += Quoted(std::u32string(1, c));
            out.push_back(MakeProblem(n, ProblemField::PostNo, ProblemKind::PostNoCharacters, strange,
                                      int(strange.size()), 0,
                                      U"郵便番号に数字とハイフン以外の文字があります（" + listed + U"）"));
        } else if (!hyphenForm && !digitForm) {
            out.push_back(MakeProblem(n, ProblemField::PostNo, ProblemKind::PostNoForm, p, int(digits.size()), 7,
                                      U"郵便番号が「１２３－４５６７」の形ではありません（" + p + U"）"));
        } else if (NumberValue(s.PostNoKeta) != 7) {
            // The five boxes take characters 1, 2, 3, 5 and 6; whatever digit stands elsewhere is lost.
            std::u32string lost;
            for (size_t i = 0; i < p.size(); ++i)
                if (i != 0 && i != 1 && i != 2 && i != 4 && i != 5 && IsPostDigit(p[i]))
                    lost.push_back(p[i]);
            out.push_back(MakeProblem(n, ProblemField::PostNo, ProblemKind::PostNoDigitsLost, lost, int(lost.size()), 5,
                                      U"郵便番号の" + Quoted(lost) + U"は印刷されません（郵便番号５桁の設定）"));
        }
    }
    // Whether the list knows the postcode and puts it where the address is.
    if (m->postcodes) {
        if (const auto problem = CheckPostcode(*m->postcodes, r))
            out.push_back(
                MakeProblem(n, ProblemField::PostNo, ProblemKind::PostNoDictionary, r.PostNo, 0, 0, problem->message));
    }

    // Half-width katakana stay as they came and print narrow.
    struct Kept {
        ProblemField field;
        const std::u32string* text;
    };
    for (const Kept& k : {Kept{ProblemField::Name, &r.Name}, Kept{ProblemField::Addr1, &r.Addr1},
                          Kept{ProblemField::Addr2, &r.Addr2}, Kept{ProblemField::Addr3, &r.Addr3},
                          Kept{ProblemField::Kinmu, &r.Kinmu}, Kept{ProblemField::Renmei, &r.Renmei}}) {
        const auto first = std::find_if(k.text->begin(), k.text->end(), IsHalfWidthKana);
        if (first == k.text->end())
            continue;
        const auto last = std::find_if_not(first, k.text->end(), IsHalfWidthKana);
        const std::u32string run(first, last);
        out.push_back(
            MakeProblem(n, k.field, ProblemKind::HalfWidthKana, run, int(run.size()), 0,
                        std::u32string(ProblemFieldLabel(k.field)) + U"に半角カナがあります（" + Quoted(run) + U"）"));
    }

    // Where every printed character lands. The address and workplace columns carry their field; the postcode
    // and the joint name are told apart by printing the card once more without them (emptying either moves
    // nothing else).
    const std::vector<TextPlacement> full = m->card(r, s);
    std::vector<Segment> segments;
    std::vector<bool> claimed(full.size(), false);
    using Member = std::u32string AddressRecord::*;
    struct Part {
        ProblemField field;
        Member member;
        PlacedField tag;
    };
    // With several joint names each carries its field as the address columns do.
    std::vector<Part> parts = {Part{ProblemField::PostNo, &AddressRecord::PostNo, PlacedField::None},
                               Part{ProblemField::Addr1, &AddressRecord::Addr1, PlacedField::Addr1},
                               Part{ProblemField::Addr2, &AddressRecord::Addr2, PlacedField::Addr2},
                               Part{ProblemField::Addr3, &AddressRecord::Addr3, PlacedField::Addr3},
                               Part{ProblemField::Kinmu, &AddressRecord::Kinmu, PlacedField::Kinmu}};
    if (plus) {
        for (size_t k = 0; k < kMaxJointNames; ++k)
            parts.push_back(Part{JointField(k), &AddressRecord::Renmei, PlacedField(size_t(PlacedField::Renmei) + k)});
    } else {
        parts.push_back(Part{ProblemField::Renmei, &AddressRecord::Renmei, PlacedField::None});
    }
    for (const Part& part : parts) {
        if ((r.*part.member).empty())
            continue;
        Segment seg{part.field, 0, 0};
        if (part.tag != PlacedField::None) {
            const auto tagged = [&](const TextPlacement& p) { return p.field == part.tag; };
            seg.begin = size_t(std::find_if(full.begin(), full.end(), tagged) - full.begin());
            seg.end = seg.begin;
            while (seg.end < full.size() && tagged(full[seg.end]))
                ++seg.end;
            if (seg.begin == full.size())
                continue;
        } else {
            // The field taken out and put back, so a huge item is not copied for every field.
            std::u32string taken = std::move(r.*part.member);
            (r.*part.member).clear();
            seg = Difference(part.field, full, m->card(r, s));
            r.*part.member = std::move(taken);
        }
        segments.push_back(seg);
        for (size_t i = seg.begin; i < seg.end; ++i)
            claimed[i] = true;
    }
    // What is left is the name and its honorific; the joint name's run ends in the joint honorific.
    const auto unclaimed = std::find(claimed.begin(), claimed.end(), false);
    Segment nameSeg{ProblemField::Name, size_t(unclaimed - claimed.begin()), size_t(unclaimed - claimed.begin())};
    while (nameSeg.end < full.size() && !claimed[nameSeg.end])
        ++nameSeg.end;
    segments.push_back(nameSeg);

    for (const Segment& seg : segments) {
        size_t split = seg.end;
        // A field is placed for no more characters than a card can hold (and one more).
        if (seg.field == ProblemField::Name)
            split = std::min(seg.end, seg.begin + std::min(name.size(), kMaxFieldCells + 1));
        else if (IsJointField(seg.field))
            split = std::min(seg.end, seg.begin + std::min(JointPrinted(joints, seg.field).size(), kMaxFieldCells + 1));
        const bool column = !IsJointField(seg.field) || plus || joint.size() != 1;
        m->checkPlaced(out, n, seg.field, full, seg.begin, split, column ? 1 : 0);
        if (split < seg.end)
            m->checkPlaced(out, n, ProblemField::Keisyou, full, split, seg.end, 1);
    }
    // Laid out with the sender, as the card prints: a recipient character on a sender character, once per field.
    // The sender block comes last in the list, after as many placements as the card has without it.
    if (m->withSender.Sasidasi == U"Y") {
        const std::vector<TextPlacement> card = m->card(r, m->withSender);
        std::vector<GlyphBox> sender;
        for (size_t i = std::min(full.size(), card.size()); i < card.size(); ++i)
            if (!std::all_of(card[i].text.begin(), card[i].text.end(), NeedsNoGlyph))
                sender.push_back(BoxOf(card[i]));
        for (const Segment& seg : segments) {
            for (size_t i = seg.begin; i < seg.end && !sender.empty() && i < card.size(); ++i) {
                const TextPlacement& p = card[i];
                if (std::all_of(p.text.begin(), p.text.end(), NeedsNoGlyph))
                    continue;
                const GlyphBox box = BoxOf(p);
                if (std::none_of(sender.begin(), sender.end(), [&](const GlyphBox& b) { return Overlaps(box, b); }))
                    continue;
                const int cell = int(i - seg.begin) + 1;
                out.push_back(MakeProblem(n, seg.field, ProblemKind::OnSender, p.text, cell, 0,
                                          PlacedWhat(seg.field, cell, p.text) + U"が差出人に重なります"));
                break;
            }
        }
    }
    return out;
}

std::vector<ListProblem> ListChecker::checkSender() {
    std::vector<ListProblem> out = OverlapProblems(m->withSender);
    const Settings& s = m->withSender;
    if (s.Sasidasi != U"Y")
        return out;
    // The sender's lines as they print: each a column of its own, named in the messages.
    struct Line {
        std::u32string label;
        std::u32string text;   // what the column prints from, converted where the card converts it
        std::u32string length; // what counts for its length
        size_t cells;
    };
    const std::u32string sasi = std::u32string(ProblemFieldLabel(ProblemField::Sasi)) + U"の";
    std::vector<Line> lines;
    constexpr ProblemField addrLabels[3] = {ProblemField::Addr1, ProblemField::Addr2, ProblemField::Addr3};
    for (size_t a = 1; a <= 3; ++a) {
        const std::u32string text = TateHenkan(s.SasiAddr[a], s);
        lines.push_back({sasi + std::u32string(ProblemFieldLabel(addrLabels[a - 1])), text, text, kSasiAddrCells});
    }
    lines.push_back({sasi + std::u32string(ProblemFieldLabel(ProblemField::Name)), s.SasiName[1], RTrim(s.SasiName[1]),
                     kSasiNameCells});
    lines.push_back({sasi + std::u32string(ProblemFieldLabel(ProblemField::Renmei)), s.SasiName[2],
                     RTrim(s.SasiName[2]), kSasiNameCells});
    for (const Line& line : lines)
        if (line.length.size() > line.cells)
            out.push_back(CutProblem(0, ProblemField::Sasi, line.length, int(line.cells), line.label));

    const AddressRecord none;
    const std::vector<TextPlacement> full = m->card(none, s);
    const Segment seg = Difference(ProblemField::Sasi, full, m->card(none, m->withoutSender));
    // The block prints its postcode first (one line, or a digit in each box), then each line's cells.
    const size_t postcode = SasiPostNoInBoxes(s) ? kSasiPostBoxCentres.size() : 1;
    size_t placed = postcode;
    for (const Line& line : lines)
        placed += std::min(line.text.size(), line.cells);
    if (placed != seg.end - seg.begin) {
        m->checkPlaced(out, 0, ProblemField::Sasi, full, seg.begin, seg.end, 0); // as one, should they part
        return out;
    }
    size_t at = seg.begin;
    m->checkPlaced(out, 0, ProblemField::Sasi, full, at, at + postcode, 0, {}, SasiPostNoInBoxes(s));
    at += postcode;
    for (const Line& line : lines) {
        const size_t n = std::min(line.text.size(), line.cells);
        m->checkPlaced(out, 0, ProblemField::Sasi, full, at, at + n, 1, line.label);
        at += n;
    }
    return out;
}

namespace {

bool ImportedHonorifics(const AddressBook& book, const Settings& settings) {
    const InportJointItems items = InportJointItemsOf(settings);
    return book.FileKind == file_kind::Inport && (!items.keisyou.empty() || !items.renmeiKeisyou.empty());
}

} // namespace

RecordProblemCache::RecordProblemCache(GlyphCoverage* glyphs, const PostcodeDictionary* postcodes)
    : m_glyphs(glyphs), m_postcodes(postcodes) {}

RecordProblemCache::~RecordProblemCache() = default;

const std::vector<ListProblem>& RecordProblemCache::problems(const AddressBook& book, int index,
                                                             const Settings& settings) {
    if (index < 0 || index >= book.RecordCount.value() || !AddressBook::isEntryIndex(index))
        return m_none;
    if (!m_settings || !(*m_settings == settings)) {
        m_settings = std::make_unique<Settings>(settings);
        m_checker = std::make_unique<ListChecker>(settings, m_glyphs);
        m_checker->setPostcodes(m_postcodes);
        m_records.clear();
        m_problems.clear();
    }
    if (m_records.size() <= size_t(index)) {
        m_records.resize(size_t(index) + 1);
        m_problems.resize(size_t(index) + 1);
    }
    const AddressRecord& record = book.entry(index);
    m_checker->setImportedHonorifics(ImportedHonorifics(book, settings));
    std::unique_ptr<AddressRecord>& known = m_records[size_t(index)];
    if (!known || !(*known == record)) {
        known = std::make_unique<AddressRecord>(record);
        m_problems[size_t(index)] = m_checker->checkRecord(record, index + 1);
    }
    return m_problems[size_t(index)];
}

std::vector<ListProblem> CheckBook(const AddressBook& book, const Settings& settings, GlyphCoverage* glyphs,
                                   const PostcodeDictionary* postcodes) {
    ListChecker checker(settings, glyphs);
    checker.setPostcodes(postcodes);
    checker.setImportedHonorifics(ImportedHonorifics(book, settings));
    std::vector<ListProblem> all = checker.checkSender();
    for (int i = 0; i < book.RecordCount.value() && AddressBook::isEntryIndex(i); ++i) {
        std::vector<ListProblem> found = checker.checkRecord(book.entry(i), i + 1);
        all.insert(all.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
    }
    return all;
}

std::vector<int> ProblemCounts(const AddressBook& book, const Settings& settings, GlyphCoverage* glyphs,
                               const PostcodeDictionary* postcodes) {
    ListChecker checker(settings, glyphs);
    checker.setPostcodes(postcodes);
    checker.setImportedHonorifics(ImportedHonorifics(book, settings));
    std::vector<int> counts;
    for (int i = 0; i < book.RecordCount.value() && AddressBook::isEntryIndex(i); ++i)
        counts.push_back(int(checker.checkRecord(book.entry(i), i + 1).size()));
    return counts;
}

std::u32string ProblemSummary(const std::vector<ListProblem>& problems) {
    if (problems.empty())
        return {};
    std::u32string text = problems.front().message;
    if (problems.size() > 1)
        text += U"ほか" + FullWidthNumber(int(problems.size() - 1)) + U"件";
    return text;
}

} // namespace varnel
