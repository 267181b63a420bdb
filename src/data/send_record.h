// Who got a card and who sent one: the sent/received record kept beside an address list. A person is found by
// name and postcode, never by record number, so sorting, reordering or exporting the list again keeps the
// history. The list itself stays in its standard layout; this file is the only place the marks live.
#pragma once

#include "data/address_book.h"
#include "data/file_io.h"

#include <compare>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace varnel {

// The marks of a person in a season; any other character in the marks is kept as it was read.
inline constexpr char32_t kMarkSent = U'出';     // the address side was printed
inline constexpr char32_t kMarkReceived = U'受'; // a card came
inline constexpr char32_t kMarkMourning = U'喪'; // a mourning notice: no card this season
inline constexpr char32_t kMarkStop = U'止';     // no card from now on (kept under every season)

inline constexpr std::u32string_view kSendRecordTitle = U"送受信記録";
inline constexpr std::u32string_view kSendRecordVersion = U"1";
// The season of the lines that hold for every season (止).
inline constexpr std::u32string_view kEverySeason = U"*";

struct CalendarDay {
    int year = 0;
    int month = 0;
    int day = 0;
};
// The local date now; callers pass it on, so that every rule below can be tested on any day.
CalendarDay Today();
// "2026-12-20".
std::u32string DayText(const CalendarDay& day);

// A season is the year its New-Year cards belong to: the day's year, plus one from 1 October on, so cards
// printed in December 2026 and cards received in January 2027 both count for 2027.
int SendSeason(const CalendarDay& day);
std::u32string SeasonText(int season);

// A person as the record file knows them: the name without blanks, in full width, and the postcode's digits.
// Two records with the same key share one history.
struct SendKey {
    std::u32string name;
    std::u32string postNo;

    SendKey() = default;
    explicit SendKey(const AddressRecord& record);
    SendKey(std::u32string_view name, std::u32string_view postNo);
    bool empty() const { return name.empty() && postNo.empty(); }
    auto operator<=>(const SendKey&) const = default;
};

// One line of the file beyond its key and season.
struct SendLine {
    std::u32string marks;
    std::u32string day;               // the day 出 was set
    std::vector<std::u32string> more; // items after the day, kept as read
    bool operator==(const SendLine&) const = default;
};

class SendRecords {
public:
    // The marks of `key` in `season` (a year, or kEverySeason); empty when there is no line.
    std::u32string marks(const SendKey& key, std::u32string_view season) const;
    std::u32string day(const SendKey& key, std::u32string_view season) const;
    bool hasMark(const SendKey& key, std::u32string_view season, char32_t mark) const;

    // Adds `mark` (once); with a day, the line's day becomes it.
    void addMark(const SendKey& key, std::u32string_view season, char32_t mark, std::u32string_view day = {});
    // Takes `mark` away; a line left with nothing in it goes.
    void removeMark(const SendKey& key, std::u32string_view season, char32_t mark);

    // 喪 for this season, or 止: the card is passed over. The mark that says so, or 0.
    char32_t notToSendMark(const SendKey& key, int season) const;
    bool NotToSend(const SendKey& key, int season) const { return notToSendMark(key, season) != 0; }

    // Every line of `from` goes to `to` (a record's name or postcode was edited); lines `to` already has take
    // the marks of both.
    void moveKey(const SendKey& from, const SendKey& to);

    bool empty() const { return m_lines.empty(); }
    size_t size() const { return m_lines.size(); }
    bool operator==(const SendRecords&) const = default;

    // The file's text: the title line, then a line per person and season, sorted by name, postcode, season.
    std::u32string fileText() const;
    // Reads the text of a record file; false (and nothing changed) when it does not begin with the title line.
    bool parse(std::u32string_view text);

private:
    struct Id {
        std::u32string name;
        std::u32string postNo;
        std::u32string season;
        auto operator<=>(const Id&) const = default;
    };
    static Id IdOf(const SendKey& key, std::u32string_view season) {
        return {key.name, key.postNo, std::u32string(season)};
    }
    void merge(const Id& id, const SendLine& line);

    std::map<Id, SendLine> m_lines;
};

// "年賀状.csv" -> "年賀状-送受信.csv", beside the list; empty for a list that is itself such a file.
std::string SendRecordPath(const std::string& listPath);

// Missing: no file yet; NotRegular: a folder, a pipe or a device has the name (never read, never replaced);
// Unreadable: it could not be read, or it is not a record file (it does not begin with the title line).
enum class SendReadStatus { Ok, Missing, NotRegular, Unreadable };
SendReadStatus ReadSendRecordFile(const std::string& path, SendRecords& records);
// The bytes written: code page 932, or UTF-8 with a byte-order mark when a name needs it.
std::string SendRecordFileBytes(const SendRecords& records);
WriteFileStatus WriteSendRecordFile(const std::string& path, const SendRecords& records);

// A notes item that says no card this year: one of its parts (split at 、 , ， and blanks) is, or begins with,
// one of kNotesStopPrefixes, or is exactly one of kNotesStopWords. The table word found, or empty.
inline constexpr std::u32string_view kNotesStopPrefixes[] = {U"喪中", U"欠礼", U"保留", U"出さない", U"送らない"};
inline constexpr std::u32string_view kNotesStopWords[] = {U"済"};
std::u32string NotesStopWord(std::u32string_view notes);

} // namespace varnel
