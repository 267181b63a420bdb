// The print engine and the preview layout on fuzzed settings and records. The input is two parts split at
// the first NUL byte: pairs of quoted items (a field's position in the settings file, then its value) laid
// over the default settings, and an address list read in the kind that its first byte chooses. Every
// record is printed and shown; the sanitizers watch for overflow and out-of-range access. Every placement
// stands at a finite place in a finite size, and a card holds no more placements than its fields can.
#include "data/address_book.h"
#include "data/address_file.h"
#include "data/quoted_items.h"
#include "fuzz_targets.h"
#include "preview/preview_layout.h"
#include "print/print_engine.h"
#include "settings/settings.h"
#include "settings/settings_file.h"
#include "text/codec.h"
#include "text/number_text.h"

#include <cmath>
#include <memory>
#include <vector>

namespace varnel::fuzz {

namespace {

constexpr std::u32string_view kKinds[] = {file_kind::Kojin, file_kind::Renmei, file_kind::Kinmu, file_kind::Inport};
constexpr int kMostCards = 6;
// The postcode boxes; the address and workplace columns, at most seven address columns (AddrFit "Y") and the
// workplace of at most kMaxFieldCells + 2 characters each, as a column closes up; the name and up to three joint
// names (RenmeiPlus "Y") of at most kMaxFieldCells + 1, an honorific beside each and the sender block.
constexpr size_t kMostPlacements =
    7 + 8 * (kMaxFieldCells + 2) + 4 * (kMaxFieldCells + 1) + 4 * (kMaxFieldCells + 1) + 8 + 3 * 15 + 2 * 10;

std::vector<std::u32string> Items(std::u32string_view text) {
    QuotedItemReader reader(text);
    std::vector<std::u32string> items;
    std::u32string item;
    while (reader.next(item) == QuotedItemReader::Status::Item)
        items.push_back(item);
    return items;
}

// The default settings file's items with the pairs' values put in; the position one past the last item
// is the pending simple joint name.
Settings FuzzedSettings(std::u32string_view pairs, std::u32string& jointName) {
    Settings settings;
    SetDefaultSettings(settings, 1320, 2412);
    std::vector<std::u32string> fields = Items(DecodeFileText(SettingsFileBytes(settings)));
    const std::vector<std::u32string> given = Items(pairs);
    for (size_t i = 0; i + 1 < given.size(); i += 2) {
        const double at = NumberValue(given[i]);
        if (!(at >= 0) || at > double(fields.size()))
            continue;
        if (size_t(at) == fields.size())
            jointName = given[i + 1];
        else
            fields[size_t(at)] = given[i + 1];
    }
    std::vector<const std::u32string*> values;
    for (const std::u32string& f : fields)
        values.push_back(&f);
    std::u32string text;
    AppendQuotedLine(text, values);
    FUZZ_CHECK(ParseSettingsText(text, settings));
    return settings;
}

} // namespace

int Layouts(const uint8_t* data, size_t size) {
    const std::string_view input = Bytes(data, size);
    const size_t split = input.find('\0');
    if (split == std::string_view::npos || split + 1 >= input.size())
        return 0;
    std::u32string jointName;
    const Settings settings = FuzzedSettings(DecodeFileText(input.substr(0, split)), jointName);
    const std::u32string_view kind = kKinds[uint8_t(input[split + 1]) % 4];
    const ReadResult read = ReadAddressRecords(DecodeFileText(input.substr(split + 2)), kind, settings.InportCols);
    if (read.status != ReadStatus::Ok)
        return 0;
    auto book = std::make_unique<AddressBook>();
    book->FileKind = kind;
    StoreReadRecords(*book, read.records);
    book->KaniRenmeiFlag.clear();
    if (!jointName.empty())
        book->setSimpleJointName(jointName);
    auto preview = std::make_unique<PreviewLayout>();
    preview->InitDisplay();
    const int cards = std::min<int>(int(read.records.size()), kMostCards);
    for (int i = 0; i < cards; ++i) {
        const std::vector<TextPlacement> card = PrintCard(book->entry(i), book->pendingJointName(), settings);
        FUZZ_CHECK(card.size() <= kMostPlacements);
        for (const TextPlacement& p : card) {
            FUZZ_CHECK(!p.text.empty());
            FUZZ_CHECK(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.fontSize));
        }
        preview->DisplayCard(i, *book, settings);
    }
    return 0;
}

} // namespace varnel::fuzz

VARNEL_FUZZ_ENTRY(Layouts)
