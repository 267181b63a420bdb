#include "data/address_file.h"

#include "data/file_io.h"
#include "data/import_settings.h"
#include "data/joint_names.h"
#include "data/list_source.h"
#include "data/quoted_items.h"
#include "text/codec.h"
#include "text/conversion.h"
#include "text/number_text.h"
#include "text/postcode_text.h"

#include <algorithm>

namespace varnel {

namespace {

using Field = std::u32string AddressRecord::*;

constexpr Field kBaseFields[] = {&AddressRecord::Name, &AddressRecord::PostNo, &AddressRecord::Addr1,
                                 &AddressRecord::Addr2, &AddressRecord::Addr3};

// The sixth item of a six-item standard layout, or nullptr.
Field SixthField(std::u32string_view kind) {
    if (kind == file_kind::Renmei)
        return &AddressRecord::Renmei;
    if (kind == file_kind::Kinmu)
        return &AddressRecord::Kinmu;
    return nullptr;
}

// A line break inside a quoted item: an address line keeps it; in the name, postcode, workplace and joint name
// it would break the column, so it becomes one ideographic space.
void LineBreaksToSpace(std::u32string& text) {
    // Looked for with one comparison a character: every field of every record passes here.
    if (std::none_of(text.begin(), text.end(), [](char32_t c) { return c <= U'\r' && (c == U'\r' || c == U'\n'); }))
        return;
    std::u32string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c == U'\r' || c == U'\n') {
            if (c == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n')
                ++i;
            out.push_back(U'\u3000');
        } else {
            out.push_back(c);
        }
    }
    text = std::move(out);
}

// The widths a card needs: a half-width postcode, every other field full-width (fields a layout does not
// carry are empty and stay so).
void BringToCardWidths(AddressRecord& r) {
    for (std::u32string* f : {&r.Name, &r.PostNo, &r.Kinmu, &r.Renmei})
        LineBreaksToSpace(*f);
    r.PostNo = ZenToHan(r.PostNo);
    for (std::u32string* f : {&r.Name, &r.Addr1, &r.Addr2, &r.Addr3, &r.Kinmu, &r.Renmei})
        *f = HanToZen(*f);
}

} // namespace

void ConvertReadFields(std::vector<AddressRecord>& records, std::u32string (*convert)(std::u32string_view)) {
    for (AddressRecord& r : records)
        for (std::u32string* f : {&r.Name, &r.Addr1, &r.Addr2, &r.Addr3, &r.Kinmu, &r.Renmei})
            *f = convert(*f);
}

namespace {

// Spreadsheets and address books leave postcodes with 〒 in front, another dash, or as a number that lost its
// leading 0; an import reads what was meant and remembers what the list holds.
void MendImportedPostNo(AddressRecord& r, const std::u32string& read) {
    std::u32string mended = CleanPostNo(r.PostNo);
    if (mended == r.PostNo)
        return;
    r.PostNo = std::move(mended);
    r.PostNoRead = read;
}

// Reads one item; an item missing in mid-record is the read error.
bool ReadItem(QuotedItemReader& reader, std::u32string& item, int& error) {
    switch (reader.next(item)) {
    case QuotedItemReader::Status::Item:
        return true;
    case QuotedItemReader::Status::End:
        error = kAddrEndOfFileInRecord;
        return false;
    case QuotedItemReader::Status::UnterminatedQuote:
        error = kAddrUnterminatedQuote;
        return false;
    }
    return false;
}

bool ReadStandardRecord(QuotedItemReader& reader, std::u32string_view kind, AddressRecord& r, int& error) {
    r = AddressRecord{};
    for (Field f : kBaseFields)
        if (!ReadItem(reader, r.*f, error))
            return false;
    if (Field sixth = SixthField(kind))
        if (!ReadItem(reader, r.*sixth, error))
            return false;
    BringToCardWidths(r);
    return true;
}

// The fields an import fills, in the order that decides which field gets an item claimed twice: Name, PostNo,
// Addr1, Addr2, Addr3, Kinmu, Renmei, given name.
constexpr int kColumnOrder[] = {0, 1, 2, 3, 4, 5, 6, 8};
constexpr size_t kTargets = std::size(kColumnOrder);
constexpr size_t kNameTarget = 0;
constexpr size_t kKinmuTarget = 5;
constexpr size_t kRenmeiTarget = 6;
constexpr size_t kGivenTarget = 7;

struct ImportMapping {
    // The slots each field joins, in order: one slot per item that some field reads.
    std::array<std::vector<int>, kTargets> slotsOf;
    // A name of several items is a surname and a given name: the name's items after the first, then the
    // given-name items, make the given name.
    std::vector<int> givenSlots;
    int itemsPerRecord = 0;
    std::vector<int> slotOfItem; // by item number, 1 to itemsPerRecord: the slot, or -1 when no field reads it
    int slots = 0;
    int notesSlot = -1; // the notes item's slot, shared with a field that reads the same item
    // Several joint names: the slots of the record's honorific, the second and third joint names and the three
    // joint names' honorifics; -1 where none is read.
    std::array<int, 6> jointSlots{-1, -1, -1, -1, -1, -1};
    bool jointItems = false;
};

constexpr size_t kKeisyouSlot = 0;
constexpr size_t kRenmei2Slot = 1;
constexpr size_t kRenmeiKeisyouSlot = 3;

// The slot of an item read beside the fields; an item a field reads already is read once for both.
int SharedSlot(ImportMapping& m, int item) {
    if (item < 1 || item > m.itemsPerRecord)
        return -1;
    if (m.slotOfItem[size_t(item)] < 0)
        m.slotOfItem[size_t(item)] = m.slots++;
    return m.slotOfItem[size_t(item)];
}

ImportMapping MakeImportMapping(const std::array<std::u32string, 9>& cols, std::u32string_view notesItem,
                                const InportJointItems& joint) {
    ImportMapping m;
    m.itemsPerRecord = InportFirstItem(cols[7]);
    m.slotOfItem.assign(size_t(std::max(m.itemsPerRecord, 0)) + 1, -1);
    for (size_t k = 0; k < kTargets; ++k) {
        for (int item : InportItemsOfText(cols[size_t(kColumnOrder[k])])) {
            // An item beyond the record leaves its field empty; one an earlier field took is that field's.
            if (item > m.itemsPerRecord || m.slotOfItem[size_t(item)] >= 0)
                continue;
            m.slotOfItem[size_t(item)] = m.slots;
            m.slotsOf[k].push_back(m.slots++);
        }
    }
    const std::vector<int>& name = m.slotsOf[kNameTarget];
    if (!name.empty())
        m.givenSlots.assign(name.begin() + 1, name.end());
    m.givenSlots.insert(m.givenSlots.end(), m.slotsOf[kGivenTarget].begin(), m.slotsOf[kGivenTarget].end());
    const int notes = InportFirstItem(notesItem);
    if (notes >= 1 && notes <= m.itemsPerRecord) {
        if (m.slotOfItem[size_t(notes)] < 0)
            m.slotOfItem[size_t(notes)] = m.slots++;
        m.notesSlot = m.slotOfItem[size_t(notes)];
    }
    m.jointItems = joint.any();
    m.jointSlots[kKeisyouSlot] = SharedSlot(m, InportFirstItem(joint.keisyou));
    m.jointSlots[kRenmei2Slot] = SharedSlot(m, InportFirstItem(joint.renmei2));
    m.jointSlots[kRenmei2Slot + 1] = SharedSlot(m, InportFirstItem(joint.renmei3));
    const InportRenmeiKeisyouItems honorifics = RenmeiKeisyouItemsOfText(joint.renmeiKeisyou);
    for (size_t k = 0; k < honorifics.size(); ++k)
        m.jointSlots[kRenmeiKeisyouSlot + k] = SharedSlot(m, honorifics[k]);
    return m;
}

// A field's value: a single item as it stands; several trimmed and joined by `separator`, empty ones left out.
void JoinSlots(const std::vector<int>& slots, const std::vector<std::u32string>& values, std::u32string_view separator,
               std::u32string& out, size_t from = 0) {
    out.clear();
    if (slots.size() == from + 1) {
        out = values[size_t(slots[from])];
        return;
    }
    for (size_t i = from; i < slots.size(); ++i) {
        const std::u32string part = Trim(values[size_t(slots[i])]);
        if (part.empty())
            continue;
        if (!out.empty())
            out += separator;
        out += part;
    }
}

// A list that keeps surname and given name apart (a spreadsheet's export) holds the joint name as a bare given
// name. On the card it belongs level with the addressee's given name, which the joint name says by leading
// ideographic spaces, one per character of the surname; a joint name that brings its own leading spaces keeps
// them.
void AlignJointNameWithGivenName(std::u32string& renmei, size_t surnameLength) {
    if (surnameLength == 0 || renmei.empty() || renmei.front() == U' ' || renmei.front() == U'\u3000')
        return;
    renmei.insert(0, surnameLength, U'\u3000');
}

// A joint name of its own column on a card of several: a bare given name goes level with the addressee's given
// name (a blank for each character of the surname); a whole name with the addressee's surname loses it for those
// blanks; another whole name (another surname, or a blank inside) is kept as it is and prints from the top.
std::u32string AlignJointPart(std::u32string part, std::u32string_view surname, bool namesApart) {
    LineBreaksToSpace(part);
    if (part.empty() || IsSpace(part.front()))
        return part;
    part = Trim(part);
    if (surname.empty())
        return part;
    if (part.size() > surname.size() && std::u32string_view(part).substr(0, surname.size()) == surname) {
        size_t rest = surname.size();
        while (rest < part.size() && IsSpace(part[rest]))
            ++rest;
        return std::u32string(surname.size(), U'\u3000') + part.substr(rest);
    }
    const bool wholeName = std::any_of(part.begin(), part.end(), [](char32_t c) { return IsSpace(c); });
    if (namesApart && !wholeName)
        return std::u32string(surname.size(), U'\u3000') + part;
    return part;
}

// The addressee's surname as the joint names repeat it: the surname item of a list with the names apart, else
// what stands before the blank inside the name.
std::u32string AddresseeSurname(std::u32string_view name) {
    const std::u32string t = Trim(name);
    const size_t blank = t.find_first_of(U" \u3000");
    return blank == std::u32string::npos ? std::u32string() : t.substr(0, blank);
}

// With the items of several joint names: the second and third joint names join the first with "／", and each
// honorific goes in brackets after its name.
void ComposeJointNames(const ImportMapping& m, const std::vector<std::u32string>& values, std::u32string_view surname,
                       bool namesApart, AddressRecord& r) {
    const auto value = [&](size_t k) {
        const int slot = m.jointSlots[k];
        std::u32string v = slot >= 0 ? values[size_t(slot)] : std::u32string();
        LineBreaksToSpace(v);
        return Trim(v);
    };
    std::vector<std::u32string> parts = SplitJointNames(r.Renmei);
    parts.resize(std::max<size_t>(parts.size(), kMaxJointNames));
    for (size_t k = 1; k < kMaxJointNames; ++k)
        if (m.jointSlots[kRenmei2Slot + k - 1] >= 0)
            parts[k] = values[size_t(m.jointSlots[kRenmei2Slot + k - 1])];
    for (size_t k = 0; k < kMaxJointNames; ++k) {
        parts[k] = AlignJointPart(parts[k], surname, namesApart);
        const std::u32string honorific = value(kRenmeiKeisyouSlot + k);
        if (!honorific.empty() && !Trim(parts[k]).empty())
            parts[k] = RTrim(parts[k]) + U"（" + honorific + U"）";
    }
    r.Renmei = JoinJointNames(parts);
    const std::u32string own = value(kKeisyouSlot);
    if (!own.empty() && !Trim(r.Name).empty())
        r.Name = RTrim(r.Name) + U"（" + own + U"）";
}

// One record from the values of the items its fields read.
void ComposeImportRecord(const ImportMapping& m, const std::vector<std::u32string>& values, AddressRecord& r) {
    r = AddressRecord{};
    std::u32string* targets[] = {&r.Name, &r.PostNo, &r.Addr1, &r.Addr2, &r.Addr3, &r.Kinmu, &r.Renmei};
    for (size_t k = 1; k < kGivenTarget; ++k)
        JoinSlots(m.slotsOf[k], values, k == kRenmeiTarget ? U"／" : k == kKinmuTarget ? U"\u3000" : U"", *targets[k]);
    const std::vector<int>& name = m.slotsOf[kNameTarget];
    if (!name.empty())
        r.Name = values[size_t(name.front())];
    std::u32string given;
    JoinSlots(m.givenSlots, values, U"", given);
    LineBreaksToSpace(given);
    const std::u32string t = Trim(given);
    const std::u32string surnameItem = Trim(r.Name);
    const size_t surname = surnameItem.size();
    if (t.size() == 1)
        r.Name += U"\u3000" + t;
    else if (t.size() >= 2)
        r.Name += t;
    if (m.jointItems)
        ComposeJointNames(m, values, t.empty() ? AddresseeSurname(r.Name) : surnameItem, !t.empty(), r);
    else
        AlignJointNameWithGivenName(r.Renmei, t.empty() ? 0 : surname);
    if (m.notesSlot >= 0)
        r.Bikou = values[size_t(m.notesSlot)];
    const std::u32string postNoRead = r.PostNo;
    BringToCardWidths(r);
    MendImportedPostNo(r, postNoRead);
}

bool ReadImportRecord(QuotedItemReader& reader, const ImportMapping& m, std::vector<std::u32string>& values,
                      std::u32string& scratch, AddressRecord& r, int& error) {
    for (int i = 1; i <= m.itemsPerRecord; ++i) {
        const int slot = m.slotOfItem[size_t(i)];
        if (!ReadItem(reader, slot >= 0 ? values[size_t(slot)] : scratch, error))
            return false;
    }
    ComposeImportRecord(m, values, r);
    return true;
}

// One record from the next line that holds an item: a short line is read as if its missing items were empty,
// the items past the record are passed over.
bool ReadImportLine(QuotedItemReader& reader, const ImportMapping& m, std::vector<std::u32string>& values,
                    std::u32string& scratch, AddressRecord& r, int& error) {
    int i = 1;
    for (;; ++i) {
        const int slot = i <= m.itemsPerRecord ? m.slotOfItem[size_t(i)] : -1;
        if (!ReadItem(reader, slot >= 0 ? values[size_t(slot)] : scratch, error))
            return false;
        if (!reader.lineGoesOn())
            break;
    }
    for (++i; i <= m.itemsPerRecord; ++i)
        if (const int slot = m.slotOfItem[size_t(i)]; slot >= 0)
            values[size_t(slot)].clear();
    ComposeImportRecord(m, values, r);
    return true;
}

} // namespace

int StandardItemCount(std::u32string_view kind) {
    if (kind == file_kind::Kojin)
        return 5;
    if (kind == file_kind::Renmei || kind == file_kind::Kinmu)
        return 6;
    return 0;
}

ReadResult ReadAddressRecords(std::u32string_view text, std::u32string_view kind,
                              const std::array<std::u32string, 9>& inportCols, bool recordPerLine,
                              std::u32string_view notesItem, const InportJointItems& joint) {
    ReadResult result;
    const bool isImport = kind == file_kind::Inport;
    const ImportMapping mapping = isImport ? MakeImportMapping(inportCols, notesItem, joint) : ImportMapping{};
    std::vector<std::u32string> values(size_t(mapping.slots));
    std::u32string scratch;
    QuotedItemReader reader(text);
    AddressRecord record;
    int error = kAddrOk;
    auto fail = [&](ReadStatus status, int code) {
        result.status = status;
        result.error = code;
        result.records.clear();
        return result;
    };
    while (!reader.atEnd()) {
        // An import that reads no items per record would never move on; it is a file of no records.
        if (isImport && mapping.itemsPerRecord <= 0)
            break;
        const bool ok = !isImport       ? ReadStandardRecord(reader, kind, record, error)
                        : recordPerLine ? ReadImportLine(reader, mapping, values, scratch, record, error)
                                        : ReadImportRecord(reader, mapping, values, scratch, record, error);
        if (!ok)
            return fail(ReadStatus::ReadError, error);
        result.records.push_back(std::move(record));
        if (result.records.size() > size_t(AddressBook::kFileRecordLimit))
            return fail(ReadStatus::RecordLimit, kAddrOk);
    }
    return result;
}

ReadResult ReadAddressRecordsFromFile(const std::string& path, std::u32string_view kind,
                                      const std::array<std::u32string, 9>& inportCols, bool recordPerLine,
                                      std::u32string_view notesItem, const InportJointItems& joint) {
    return ReadAddressRecordsFromSource(ReadListSource(path), kind, inportCols, recordPerLine, notesItem, joint);
}

ReadResult ReadAddressRecordsFromSource(const ListSource& source, std::u32string_view kind,
                                        const std::array<std::u32string, 9>& inportCols, bool recordPerLine,
                                        std::u32string_view notesItem, const InportJointItems& joint) {
    if (source.error == kAddrOk)
        return ReadAddressRecords(source.text, kind, inportCols, recordPerLine, notesItem, joint);
    if (source.truncated) {
        // A long list of ordinary records passes the record limit well inside the part that was read; say so
        // rather than call it unreadable.
        ReadResult head = ReadAddressRecords(source.text, kind, inportCols, recordPerLine, notesItem, joint);
        if (head.status == ReadStatus::RecordLimit)
            return head;
    }
    ReadResult failed;
    failed.status = source.opened ? ReadStatus::ReadError : ReadStatus::OpenFailed;
    failed.error = source.error;
    return failed;
}

void StoreReadRecords(AddressBook& book, const std::vector<AddressRecord>& records) {
    for (size_t i = 0; i < records.size() && AddressBook::isEntryIndex(int(i)); ++i)
        book.entry(int(i)) = records[i];
    book.RecordCount.setSignPlace(int(records.size()));
    book.NowCount.setPlain(1);
    book.PrintCount.setPlain(0);
    book.SkipCount.setPlain(0);
    // The edits the flag guarded have just been read over.
    book.SyuseiFlag.clear();
    // An import's file is kept by the caller that read it; any other list is written in its layout.
    book.Source.reset();
}

bool ImportSettingsUsable(const std::array<std::u32string, 9>& cols) {
    // Only the address-1 column is rounded before the test; an item count that rounds to 0 reads no records.
    return NumberValue(cols[0]) != 0 && NumberValue(cols[1]) != 0 && NumberValue(cols[7]) != 0 &&
           RoundHalfEven(NumberValue(cols[2])) != 0;
}

std::u32string AddressFileText(const AddressBook& book, int count) {
    std::u32string text;
    const int items = StandardItemCount(book.FileKind);
    if (items == 0)
        return text;
    const Field sixth = SixthField(book.FileKind);
    std::vector<const std::u32string*> values;
    for (int i = 0; i < count && AddressBook::isEntryIndex(i); ++i) {
        const AddressRecord& r = book.entry(i);
        values.clear();
        for (Field f : kBaseFields)
            values.push_back(&(r.*f));
        if (sixth)
            values.push_back(&(r.*sixth));
        AppendQuotedLine(text, values);
    }
    return text;
}

WriteStatus WriteAddressFile(const AddressBook& book, int count, const std::string& path, bool* asUtf8) {
    if (StandardItemCount(book.FileKind) == 0)
        return WriteStatus::NotStandardKind;
    const std::string bytes = EncodeForFile(AddressFileText(book, count));
    if (asUtf8)
        *asUtf8 = bytes.starts_with("\xEF\xBB\xBF"); // the byte-order mark only UTF-8 files get
    switch (WriteFileAtomically(path, bytes)) {
    case WriteFileStatus::Ok:
        return WriteStatus::Ok;
    case WriteFileStatus::OpenFailed:
        return WriteStatus::OpenFailed;
    case WriteFileStatus::WriteFailed:
        break;
    }
    return WriteStatus::WriteFailed;
}

std::u32string ReadErrorMessage(int error) {
    switch (error) {
    case kAddrNotText:
        return U"ファイルの文字コードを読み取れませんでした。UTF-8の印の後に、UTF-8でもShift-"
               U"JISでもない文字があります。" +
               PlainNumberText(error);
    case kAddrWorkbookTooLarge:
        return U"表計算ファイルが大きすぎます。" + PlainNumberText(error);
    case kAddrWorkbookDamaged:
        return U"表計算ファイルを読み込めませんでした。" + PlainNumberText(error);
    case kAddrWorkbookReaderMissing:
        return U"表計算ファイルを読むためのライブラリ（libzip4、libfreexl1）が見つかりません。" + PlainNumberText(error);
    default:
        return U"ファイルの読込みエラーが発生しました。ファイルのフォーマット等、内容を確認してください。" +
               PlainNumberText(error);
    }
}

std::u32string WriteErrorMessage(int error) {
    return U"ファイルの出力エラーが発生しました。" + PlainNumberText(error);
}

} // namespace varnel
