// The quoted-item reader on any text: it always comes to an end, and the items it reads, written as one
// line, read back as the same items.
#include "data/quoted_items.h"
#include "fuzz_targets.h"
#include "text/codec.h"

#include <string>
#include <vector>

namespace varnel::fuzz {

namespace {

std::vector<std::u32string> ReadAll(std::u32string_view text, QuotedItemReader::Status& last) {
    QuotedItemReader reader(text);
    std::vector<std::u32string> items;
    std::u32string item;
    while (!reader.atEnd()) {
        last = reader.next(item);
        if (last != QuotedItemReader::Status::Item)
            return items;
        items.push_back(item);
        FUZZ_CHECK(items.size() <= text.size() + 1); // every item but an announced last one takes a character
    }
    last = QuotedItemReader::Status::End;
    return items;
}

} // namespace

int QuotedItems(const uint8_t* data, size_t size) {
    const std::u32string text = DecodeFileText(Bytes(data, size));
    QuotedItemReader::Status last = QuotedItemReader::Status::End;
    const std::vector<std::u32string> items = ReadAll(text, last);
    if (items.empty())
        return 0;
    std::vector<const std::u32string*> values;
    for (const std::u32string& item : items)
        values.push_back(&item);
    std::u32string line;
    AppendQuotedLine(line, values);
    QuotedItemReader::Status again = QuotedItemReader::Status::End;
    FUZZ_CHECK(ReadAll(line, again) == items);
    FUZZ_CHECK(again == QuotedItemReader::Status::End);
    return 0;
}

} // namespace varnel::fuzz

VARNEL_FUZZ_ENTRY(QuotedItems)
