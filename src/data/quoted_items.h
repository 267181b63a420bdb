// Reading and writing quoted-item files: the address lists and the settings file are one sequence of
// comma-separated items, optionally in double quotes, whatever the lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace varnel {

class QuotedItemReader {
public:
    enum class Status { Item, End, UnterminatedQuote };

    explicit QuotedItemReader(std::u32string_view text) : m_text(text) {}

    // True when no further item can be read. Blank lines and spaces between records do not count as items,
    // but an item that a comma has announced does.
    bool atEnd();
    // Reads the next item into `item`; End when the text is used up, UnterminatedQuote when a quoted item
    // runs to the end of the text without its closing quote.
    Status next(std::u32string& item);
    // After an item: true when a comma followed it, so its line holds another item.
    bool lineGoesOn() const { return m_afterComma; }
    // Reads every item up to the end of the next line that holds one (a line end inside quotes belongs to its
    // item); End when no item is left.
    Status nextLine(std::vector<std::u32string>& items);

private:
    void skipBlankLines();
    bool atLineEnd() const { return m_pos < m_text.size() && (m_text[m_pos] == U'\r' || m_text[m_pos] == U'\n'); }
    void consumeTerminator();

    std::u32string_view m_text;
    size_t m_pos = 0;
    bool m_afterComma = false;
};

// One line: every value in double quotes (a quote inside doubled), joined by commas, ended by CR LF.
void AppendQuotedLine(std::u32string& out, const std::vector<const std::u32string*>& values);

} // namespace varnel
