// The item rules of quoted-item files.
#include "data/quoted_items.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

// Reads until next() gives anything but Item, so reaching the end and meeting an error both stop
// the loop. Items read before an error stay in the result, and only `last` tells the two endings
// apart.
std::vector<std::u32string> Items(std::u32string_view text, QuotedItemReader::Status* last = nullptr) {
    QuotedItemReader reader(text);
    std::vector<std::u32string> items;
    std::u32string item;
    QuotedItemReader::Status status;
    while ((status = reader.next(item)) == QuotedItemReader::Status::Item)
        items.push_back(item);
    if (last)
        *last = status;
    return items;
}

using V = std::vector<std::u32string>;

TEST(QuotedItemReader, ItemRules) {
    const struct {
        const char* name;
        std::u32string text;
        V items;
    } rows[] = {
        {"quoted line", U"\"a\",\"b\"\r\n", V{U"a", U"b"}},
        {"unquoted line", U"a,b\r\n", V{U"a", U"b"}},
        {"comma inside quotes", U"\"1,2\",x", V{U"1,2", U"x"}},
        {"spaces before an item skipped", U"  a,   \"b\"", V{U"a", U"b"}},
        {"blanks and tabs after an unquoted item kept", U"a \t,b", V{U"a \t", U"b"}},
        {"two commas give an empty item", U"a,,b", V{U"a", U"", U"b"}},
        {"comma before line end gives an empty item", U"a,\r\nb", V{U"a", U"", U"b"}},
        {"comma at the very end gives an empty item", U"a,", V{U"a", U""}},
        {"empty quoted items", U"\"\",\"\"\r\n", V{U"", U""}},
        {"LF and CR alone end lines", U"a\nb\rc\r\n", V{U"a", U"b", U"c"}},
        {"line end inside quotes belongs to the item", U"\"1\r\n2\",x", V{U"1\r\n2", U"x"}},
        {"doubled quote stands for one", U"\"a\"\"b\",c", V{U"a\"b", U"c"}},
        {"text after the closing quote is appended", U"\"ab\"cd,e", V{U"abcd", U"e"}},
        {"quote inside an unquoted item is kept", U"a\"b,c", V{U"a\"b", U"c"}},
        {"blank lines are no items", U"a\r\n\r\n\r\nb\r\n\r\n", V{U"a", U"b"}},
        {"no line end at the end", U"a,b", V{U"a", U"b"}},
        {"ideographic space is not skipped", U"\u3000a", V{U"\u3000a"}},
        {"empty text", U"", V{}},
    };
    for (const auto& r : rows)
        EXPECT_EQ(Items(r.text), r.items) << r.name;
}

// After `"a"` is read, a line end, a line of two blanks and another line end are still left, yet
// atEnd() must already be true. A caller can therefore loop on atEnd() without getting a stray
// empty item for the trailing blank line.
TEST(QuotedItemReader, EndIsReachedAfterTheLastLineEnd) {
    QuotedItemReader reader(U"\"a\"\r\n  \r\n");
    std::u32string item;
    EXPECT_FALSE(reader.atEnd());
    EXPECT_EQ(reader.next(item), QuotedItemReader::Status::Item);
    EXPECT_TRUE(reader.atEnd());
    EXPECT_EQ(reader.next(item), QuotedItemReader::Status::End);
}

// The quote before `bc` never closes, so `a` is returned and the half-read text is not handed out
// as an item.
TEST(QuotedItemReader, UnterminatedQuoteIsReported) {
    QuotedItemReader::Status last;
    EXPECT_EQ(Items(U"a,\"bc", &last), V{U"a"});
    EXPECT_EQ(last, QuotedItemReader::Status::UnterminatedQuote);
}

TEST(QuotedItemWriter, EveryValueReadsBackUnchanged) {
    const V values = {U"", U"plain", U"1,2", U"a\"b", U"\"", U"line\r\nbreak", U"  spaces  ", U"\u3000全角", U"x\ny"};
    std::u32string text;
    // Holds pointers into `values`, which must therefore outlive `line` and keep its elements in
    // place.
    std::vector<const std::u32string*> line;
    for (const auto& v : values)
        line.push_back(&v);
    AppendQuotedLine(text, line);
    // The second call must append to the text and not replace it: nine values written twice read
    // back as eighteen items.
    AppendQuotedLine(text, line);
    V twice = values;
    // Copies from `values` and not from `twice` itself, because inserting a vector's own range
    // into it is not allowed.
    twice.insert(twice.end(), values.begin(), values.end());
    EXPECT_EQ(Items(text), twice);
}

TEST(QuotedItemWriter, FormIsQuotedCommaSeparatedCrLf) {
    std::u32string a = U"山田", b = U"", c = U"a\"b";
    std::u32string text;
    // A null pointer is written as an empty quoted item, just like the pointer to the empty `b`,
    // so the line keeps its four columns.
    AppendQuotedLine(text, {&a, &b, &c, nullptr});
    EXPECT_EQ(text, U"\"山田\",\"\",\"a\"\"b\",\"\"\r\n");
}

} // namespace
} // namespace varnel
