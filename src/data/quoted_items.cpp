#include "data/quoted_items.h"

namespace varnel {

void QuotedItemReader::skipBlankLines() {
    // Spaces before an item are never part of it; a line that holds nothing is no item at all, unless a
    // comma before it said an item follows.
    for (;;) {
        while (m_pos < m_text.size() && m_text[m_pos] == U' ')
            ++m_pos;
        if (m_afterComma || !atLineEnd())
            return;
        consumeTerminator();
    }
}

void QuotedItemReader::consumeTerminator() {
    if (m_pos >= m_text.size())
        return;
    if (m_text[m_pos] == U',') {
        ++m_pos;
        m_afterComma = true;
        return;
    }
    m_afterComma = false;
    if (m_text[m_pos] == U'\r') {
        ++m_pos;
        if (m_pos < m_text.size() && m_text[m_pos] == U'\n')
            ++m_pos;
    } else if (m_text[m_pos] == U'\n') {
        ++m_pos;
    }
}

bool QuotedItemReader::atEnd() {
    if (m_afterComma)
        return false;
    size_t save = m_pos;
    skipBlankLines();
    bool end = m_pos >= m_text.size();
    if (!end)
        m_pos = save;
    return end;
}

QuotedItemReader::Status QuotedItemReader::next(std::u32string& item) {
    item.clear();
    skipBlankLines();
    if (m_pos >= m_text.size()) {
        if (!m_afterComma)
            return Status::End;
        m_afterComma = false; // "a," at the very end: the announced item is empty
        return Status::Item;
    }
    if (m_text[m_pos] == U'"') {
        ++m_pos;
        for (;;) {
            if (m_pos >= m_text.size())
                return Status::UnterminatedQuote;
            char32_t c = m_text[m_pos++];
            if (c != U'"') {
                item.push_back(c);
                continue;
            }
            if (m_pos < m_text.size() && m_text[m_pos] == U'"') {
                item.push_back(U'"'); // "" inside quotes stands for one quote
                ++m_pos;
                continue;
            }
            break;
        }
    }
    // Unquoted text, or whatever follows a closing quote, runs to the next comma or line end.
    while (m_pos < m_text.size() && m_text[m_pos] != U',' && !atLineEnd())
        item.push_back(m_text[m_pos++]);
    m_afterComma = false;
    consumeTerminator();
    return Status::Item;
}

QuotedItemReader::Status QuotedItemReader::nextLine(std::vector<std::u32string>& items) {
    items.clear();
    std::u32string item;
    for (;;) {
        const Status status = next(item);
        if (status != Status::Item)
            return items.empty() || status == Status::UnterminatedQuote ? status : Status::Item;
        items.push_back(std::move(item));
        // Without a comma after it, the item ended its line (or the text).
        if (!m_afterComma)
            return Status::Item;
    }
}

void AppendQuotedLine(std::u32string& out, const std::vector<const std::u32string*>& values) {
    bool first = true;
    for (const std::u32string* v : values) {
        if (!first)
            out.push_back(U',');
        first = false;
        out.push_back(U'"');
        if (v) {
            for (char32_t c : *v) {
                if (c == U'"')
                    out.push_back(U'"');
                out.push_back(c);
            }
        }
        out.push_back(U'"');
    }
    out += U"\r\n";
}

} // namespace varnel
