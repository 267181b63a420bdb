#include "data/address_file.h"

#include "data/file_io.h"
#include "data/quoted_items.h"
#include "text/codec.h"
#include "text/conversion.h"
#include "text/number_text.h"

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

// The widths a card needs: a half-width postcode, every other field full-width (fields a layout does not
// carry are empty and stay so).
void BringToCardWidths(AddressRecord& r) {
    r.PostNo = ZenToHan(r.PostNo);
    for (std::u32string* f : {&r.Name, &r.Addr1, &r.Addr2, &r.Addr3, &r.Kinmu, &r.Renmei})
        *f = HanToZen(*f);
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

struct ImportMapping {
    // Item numbers in the order that decides which field gets an item claimed twice.
    std::array<int, 8> itemOf{};
    int itemsPerRecord = 0;
};

int ItemNumber(const std::u32string& text) {
    double v = RoundHalfEven(NumberValue(text));
    return v < 0 || v > 1e6 ? 0 : int(v);
}

ImportMapping MakeImportMapping(const std::array<std::u32string, 9>& cols) {
    ImportMapping m;
    // Name, PostNo, Addr1, Addr2, Addr3, Kinmu, Renmei, given name.
    static constexpr int kColumnOrder[] = {0, 1, 2, 3, 4, 5, 6, 8};
    for (size_t i = 0; i < 8; ++i)
        m.itemOf[i] = ItemNumber(cols[size_t(kColumnOrder[i])]);
    m.itemsPerRecord = ItemNumber(cols[7]);
    return m;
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

bool ReadImportRecord(QuotedItemReader& reader, const ImportMapping& m, AddressRecord& r, int& error) {
    r = AddressRecord{};
    std::u32string given;
    std::u32string* targets[] = {&r.Name, &r.PostNo, &r.Addr1, &r.Addr2, &r.Addr3, &r.Kinmu, &r.Renmei, &given};
    std::u32string item;
    for (int i = 1; i <= m.itemsPerRecord; ++i) {
        if (!ReadItem(reader, item, error))
            return false;
        for (size_t k = 0; k < 8; ++k) {
            if (m.itemOf[k] == i) {
                *targets[k] = item;
                break;
            }
        }
    }
    std::u32string t = Trim(given);
    const size_t surname = Trim(r.Name).size();
    if (t.size() == 1)
        r.Name += U"\u3000" + t;
    else if (t.size() >= 2)
        r.Name += t;
    AlignJointNameWithGivenName(r.Renmei, t.empty() ? 0 : surname);
    BringToCardWidths(r);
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
                              const std::array<std::u32string, 9>& inportCols) {
    ReadResult result;
    const bool isImport = kind == file_kind::Inport;
    const ImportMapping mapping = isImport ? MakeImportMapping(inportCols) : ImportMapping{};
    QuotedItemReader reader(text);
    AddressRecord record;
    int error = kAddrOk;
    while (!reader.atEnd()) {
        // An import that reads no items per record would never move on; it is a file of no records.
        if (isImport && mapping.itemsPerRecord <= 0)
            break;
        bool ok = isImport ? ReadImportRecord(reader, mapping, record, error)
                           : ReadStandardRecord(reader, kind, record, error);
        if (!ok) {
            result.status = ReadStatus::ReadError;
            result.error = error;
            result.records.clear();
            return result;
        }
        result.records.push_back(std::move(record));
        if (result.records.size() > size_t(AddressBook::kFileRecordLimit)) {
            result.status = ReadStatus::RecordLimit;
            result.records.clear();
            return result;
        }
    }
    return result;
}

ReadResult ReadAddressRecordsFromFile(const std::string& path, std::u32string_view kind,
                                      const std::array<std::u32string, 9>& inportCols) {
    std::string bytes;
    ReadResult failed;
    switch (ReadFileBytes(path, bytes)) {
    case ReadFileStatus::Ok:
        return ReadAddressRecords(DecodeFileText(bytes), kind, inportCols);
    case ReadFileStatus::TooLarge: {
        // A long list of ordinary records passes the record limit well inside the part that was read; say so
        // rather than call it unreadable.
        ReadResult head = ReadAddressRecords(DecodeFileText(bytes), kind, inportCols);
        if (head.status == ReadStatus::RecordLimit)
            return head;
        failed.status = ReadStatus::ReadError;
        failed.error = kAddrTooLarge;
        return failed;
    }
    case ReadFileStatus::ReadFailed:
        failed.status = ReadStatus::ReadError;
        failed.error = kAddrCannotRead;
        return failed;
    case ReadFileStatus::NotRegular:
        failed.status = ReadStatus::ReadError;
        failed.error = kAddrNotAFile;
        return failed;
    case ReadFileStatus::Missing:
    case ReadFileStatus::Failed:
        break;
    }
    failed.status = ReadStatus::OpenFailed;
    failed.error = kAddrCannotRead;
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
    return U"ファイルの読込みエラーが発生しました。ファイルのフォーマット等、内容を確認してください。" +
           PlainNumberText(error);
}

std::u32string WriteErrorMessage(int error) {
    return U"ファイルの出力エラーが発生しました。" + PlainNumberText(error);
}

} // namespace varnel
