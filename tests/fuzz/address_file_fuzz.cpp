// The address-file reader of every kind on any bytes, with the import mapping taken from the input too.
// A good read holds at most 999 records brought to the card's widths; a standard list, written and read
// again, gives the same records.
#include "data/address_book.h"
#include "data/address_file.h"
#include "fuzz_targets.h"
#include "text/codec.h"
#include "text/conversion.h"

#include <array>
#include <memory>

namespace varnel::fuzz {

namespace {

constexpr std::u32string_view kKinds[] = {file_kind::Kojin, file_kind::Renmei, file_kind::Kinmu, file_kind::Inport};

// Byte 0 chooses the kind, and for an import whether it reads one record per line (as under a header); for an
// import the first line is the mapping, its nine columns separated by '|' (each may join items: "4+5+6").
std::string_view TakeMapping(std::string_view input, std::array<std::u32string, 9>& cols) {
    const size_t end = input.find('\n');
    std::string_view mapping = input.substr(0, end);
    for (std::u32string& col : cols) {
        const size_t bar = mapping.find('|');
        col = FromUtf8(mapping.substr(0, bar));
        if (bar == std::string_view::npos)
            break;
        mapping.remove_prefix(bar + 1);
    }
    return end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
}

} // namespace

int AddressFile(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const std::u32string_view kind = kKinds[data[0] % 4];
    std::string_view list = Bytes(data + 1, size - 1);
    std::array<std::u32string, 9> cols;
    if (kind == file_kind::Inport)
        list = TakeMapping(list, cols);
    const bool perLine = kind == file_kind::Inport && (data[0] / 4) % 2 == 1;
    const ReadResult read = ReadAddressRecords(DecodeFileText(list), kind, cols, perLine);
    if (read.status != ReadStatus::Ok) {
        FUZZ_CHECK(read.records.empty());
        return 0;
    }
    FUZZ_CHECK(read.records.size() <= size_t(AddressBook::kFileRecordLimit));
    for (const AddressRecord& r : read.records) {
        FUZZ_CHECK(ZenToHan(r.PostNo) == r.PostNo);
        for (const std::u32string* f : {&r.Name, &r.Addr1, &r.Addr2, &r.Addr3, &r.Kinmu, &r.Renmei})
            FUZZ_CHECK(HanToZen(*f) == *f);
    }
    if (kind == file_kind::Inport)
        return 0;
    auto book = std::make_unique<AddressBook>();
    book->FileKind = kind;
    StoreReadRecords(*book, read.records);
    const std::string written = EncodeForFile(AddressFileText(*book, int(read.records.size())));
    const ReadResult again = ReadAddressRecords(DecodeFileText(written), kind, cols);
    FUZZ_CHECK(again.status == ReadStatus::Ok);
    FUZZ_CHECK(again.records == read.records);
    return 0;
}

} // namespace varnel::fuzz

VARNEL_FUZZ_ENTRY(AddressFile)
