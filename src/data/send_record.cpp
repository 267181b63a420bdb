/*
 * Keeps the marks of each person and season in one sorted map, and turns that map into a
 * quoted-item file and back. The SendKey constructors normalise a name and postcode, and IdOf
 * joins such a key to a season for lookups and changes. Reading runs from ReadFileBytes through
 * DecodeFileText to parse, writing from fileText through EncodeForFile to WriteFileAtomically.
 * Where two lines meet under one id, in parse or moveKey, merge combines them. The path and notes
 * helpers at the end work on plain text and touch no record.
 */
#include "data/send_record.h"

#include "data/quoted_items.h"
#include "text/codec.h"
#include "text/conversion.h"

#include <cctype>
#include <ctime>

namespace varnel {

namespace {

bool IsBlank(char32_t c) {
    return c == U' ' || c == U'\u3000' || c == U'\t';
}

// Folding to half width first lets full-width digits pass the ASCII range test; the rest drops
// out, so "123-4567" gives "1234567".
std::u32string Digits(std::u32string_view text) {
    std::u32string out;
    for (char32_t c : ZenToHan(text))
        if (c >= U'0' && c <= U'9')
            out.push_back(c);
    return out;
}

// Keeps the last two digits: 7 gives "07" and 123 gives "23". `n` must not be negative, or the
// remainders would fall below '0'.
std::u32string TwoDigits(int n) {
    return std::u32string(1, char32_t(U'0' + n / 10 % 10)) + char32_t(U'0' + n % 10);
}

} // namespace

CalendarDay Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    // The C library counts years from 1900 and months from 0.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::u32string DayText(const CalendarDay& day) {
    return SeasonText(day.year) + U"-" + TwoDigits(day.month) + U"-" + TwoDigits(day.day);
}

int SendSeason(const CalendarDay& day) {
    return day.month >= 10 ? day.year + 1 : day.year;
}

std::u32string SeasonText(int season) {
    std::u32string out;
    for (char c : std::to_string(season))
        out.push_back(char32_t(c));
    return out;
}

SendKey::SendKey(const AddressRecord& record) : SendKey(record.Name, record.PostNo) {}

// The name is widened before its blanks are dropped, so spellings that differ in width or spacing
// meet in one key. The parameter hides the member, hence `this->name`.
SendKey::SendKey(std::u32string_view name, std::u32string_view postNo) : postNo(Digits(postNo)) {
    for (char32_t c : HanToZen(name))
        if (!IsBlank(c))
            this->name.push_back(c);
}

std::u32string SendRecords::marks(const SendKey& key, std::u32string_view season) const {
    auto it = m_lines.find(IdOf(key, season));
    return it == m_lines.end() ? std::u32string() : it->second.marks;
}

std::u32string SendRecords::day(const SendKey& key, std::u32string_view season) const {
    auto it = m_lines.find(IdOf(key, season));
    return it == m_lines.end() ? std::u32string() : it->second.day;
}

bool SendRecords::hasMark(const SendKey& key, std::u32string_view season, char32_t mark) const {
    return marks(key, season).find(mark) != std::u32string::npos;
}

void SendRecords::addMark(const SendKey& key, std::u32string_view season, char32_t mark, std::u32string_view day) {
    // Creates the line when there is none yet.
    SendLine& line = m_lines[IdOf(key, season)];
    if (line.marks.find(mark) == std::u32string::npos)
        line.marks.push_back(mark);
    // Without a day the earlier one stays, so adding 受 does not wipe the day of 出.
    if (!day.empty())
        line.day = day;
}

void SendRecords::removeMark(const SendKey& key, std::u32string_view season, char32_t mark) {
    auto it = m_lines.find(IdOf(key, season));
    if (it == m_lines.end())
        return;
    SendLine& line = it->second;
    std::erase(line.marks, mark);
    // The day belongs to 出 and goes with it; taking another mark away leaves it.
    if (mark == kMarkSent)
        line.day.clear();
    // A day alone does not keep a line, but unread extra items do. `line` refers into the map and
    // must not be used after the erase.
    if (line.marks.empty() && line.more.empty())
        m_lines.erase(it);
}

char32_t SendRecords::notToSendMark(const SendKey& key, int season) const {
    // 喪 is tested first and wins when both are set. 止 counts only under kEverySeason, not in a
    // year's own line.
    if (hasMark(key, SeasonText(season), kMarkMourning))
        return kMarkMourning;
    if (hasMark(key, kEverySeason, kMarkStop))
        return kMarkStop;
    return 0;
}

// The line already there has precedence: new marks go after its own ("出" with "受出" gives "出受"),
// while its day and extra items are filled in only when empty.
void SendRecords::merge(const Id& id, const SendLine& line) {
    auto [it, added] = m_lines.try_emplace(id, line);
    if (added)
        return;
    SendLine& kept = it->second;
    for (char32_t c : line.marks)
        if (kept.marks.find(c) == std::u32string::npos)
            kept.marks.push_back(c);
    if (kept.day.empty())
        kept.day = line.day;
    if (kept.more.empty())
        kept.more = line.more;
}

void SendRecords::moveKey(const SendKey& from, const SendKey& to) {
    if (from == to)
        return;
    // Matching lines are taken out first and merged after the loop, so nothing is inserted into
    // the map while it is being walked.
    std::vector<std::pair<Id, SendLine>> moved;
    for (auto it = m_lines.begin(); it != m_lines.end();) {
        if (it->first.name == from.name && it->first.postNo == from.postNo) {
            moved.emplace_back(it->first, std::move(it->second));
            it = m_lines.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& [id, line] : moved)
        merge(IdOf(to, id.season), line);
}

std::u32string SendRecords::fileText() const {
    std::u32string text;
    const std::u32string title(kSendRecordTitle);
    const std::u32string version(kSendRecordVersion);
    AppendQuotedLine(text, {&title, &version});
    for (const auto& [id, line] : m_lines) {
        // The file puts the season first although the map sorts by name; parse relies on these
        // positions.
        std::vector<const std::u32string*> values = {&id.season, &id.name, &id.postNo, &line.marks, &line.day};
        for (const std::u32string& item : line.more)
            values.push_back(&item);
        AppendQuotedLine(text, values);
    }
    return text;
}

bool SendRecords::parse(std::u32string_view text) {
    QuotedItemReader reader(text);
    std::vector<std::u32string> items;
    if (reader.nextLine(items) != QuotedItemReader::Status::Item || items.size() < 2 || items[0] != kSendRecordTitle ||
        items[1] != kSendRecordVersion)
        return false;
    // Lines gather in a separate object, so an unterminated quote halfway through leaves the
    // present records as they were.
    SendRecords read;
    for (;;) {
        const QuotedItemReader::Status status = reader.nextLine(items);
        if (status == QuotedItemReader::Status::End)
            break;
        if (status != QuotedItemReader::Status::Item)
            return false;
        // Short lines are padded with empty items, which keeps the indexes below and `begin() + 5`
        // in range.
        items.resize(std::max<size_t>(items.size(), 5));
        const SendKey key(items[1], items[2]);
        SendLine line{items[3], items[4], std::vector<std::u32string>(items.begin() + 5, items.end())};
        // Names are normalised again on reading, so two lines of the file may share an id; merging
        // keeps the marks of both.
        read.merge(IdOf(key, items[0]), line);
    }
    *this = std::move(read);
    return true;
}

std::string SendRecordPath(const std::string& listPath) {
    static const std::string kSuffix = "-" + ToUtf8(U"送受信");
    const size_t slash = listPath.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = listPath.rfind('.');
    // A dot in a folder name or at the start of the file name begins no extension: "/a.b/list" and
    // "/a/.list" have none.
    if (dot == std::string::npos || dot <= nameStart)
        dot = listPath.size();
    const std::string stem = listPath.substr(0, dot);
    if (stem.size() <= nameStart)
        return {};
    // The length test keeps the comparison within the file name and the subtraction below from
    // wrapping.
    if (stem.size() >= nameStart + kSuffix.size() &&
        stem.compare(stem.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0)
        return {};
    // The record is quoted items whatever the list is: a workbook's record is a .csv beside it.
    std::string extension = dot < listPath.size() ? listPath.substr(dot) : std::string();
    std::string lower = extension;
    for (char& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    // Only the comparison ignores case: "list.CSV" keeps its ".CSV", while "list.xlsx" and "list"
    // get ".csv".
    if (lower != ".csv")
        extension = ".csv";
    return stem + kSuffix + extension;
}

SendReadStatus ReadSendRecordFile(const std::string& path, SendRecords& records) {
    std::string bytes;
    switch (ReadFileBytes(path, bytes)) {
    case ReadFileStatus::Ok:
        break;
    case ReadFileStatus::Missing:
        return SendReadStatus::Missing;
    case ReadFileStatus::NotRegular:
        return SendReadStatus::NotRegular;
    case ReadFileStatus::Failed:
    case ReadFileStatus::ReadFailed:
    case ReadFileStatus::TooLarge:
        return SendReadStatus::Unreadable;
    }
    // parse alone writes to `records`, and only on success, so with another status the caller's
    // records are unchanged.
    return records.parse(DecodeFileText(bytes)) ? SendReadStatus::Ok : SendReadStatus::Unreadable;
}

std::string SendRecordFileBytes(const SendRecords& records) {
    return EncodeForFile(records.fileText());
}

WriteFileStatus WriteSendRecordFile(const std::string& path, const SendRecords& records) {
    return WriteFileAtomically(path, SendRecordFileBytes(records));
}

std::u32string NotesStopWord(std::u32string_view notes) {
    // The split below tests only the full-width comma and 、, so it relies on this widening for an
    // ASCII comma.
    const std::u32string text = HanToZen(notes);
    size_t start = 0;
    // The leftmost matching part decides. At `start == text.size()` the part is empty and the loop
    // then ends, as it does for empty notes.
    while (start <= text.size()) {
        size_t end = start;
        while (end < text.size() && !IsBlank(text[end]) && text[end] != U'、' && text[end] != U'，')
            ++end;
        const std::u32string_view part = std::u32string_view(text).substr(start, end - start);
        if (!part.empty()) {
            for (std::u32string_view prefix : kNotesStopPrefixes)
                if (part.starts_with(prefix))
                    return std::u32string(prefix);
            for (std::u32string_view word : kNotesStopWords)
                if (part == word)
                    return std::u32string(word);
        }
        start = end + 1;
    }
    return {};
}

} // namespace varnel
