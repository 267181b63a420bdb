// The sent/received record of the list in the book, for a print run: read when a list is read, written after
// every change, and the messages about it. A folder that cannot be written costs only the file: the marks stay
// in memory for the run, and the user is told once.
#pragma once

#include "data/send_record.h"

#include <functional>
#include <string>

namespace varnel {

class Host;

std::u32string SendRecordWrittenMessage(const std::string& path);
std::u32string SendRecordNotSavedMessage(const std::string& path);
std::u32string SendRecordUnreadableMessage(const std::string& path);

// What the record list and the line under the card show of a person.
struct SendMarksShown {
    std::u32string mark;       // "喪", "止", or the word of an import's notes ("喪中", "済", ...)
    bool sent = false;         // 出 this season
    std::u32string sentDay;    // the day 出 was set
    bool received = false;     // 受 this season
    std::u32string lastSeason; // last season's marks
};

// The mark as the line under the card shows it: "喪中（２０２７年）", "送らない", or a notes word with "（備考）".
std::u32string NotToSendCaption(std::u32string_view mark, int season);

class SendKeeper {
public:
    explicit SendKeeper(Host& host);

    // Today, as the caller knows it; tests set another day.
    void setToday(std::function<CalendarDay()> today) { m_today = std::move(today); }
    CalendarDay today() const { return m_today(); }
    int season() const { return SendSeason(today()); }

    // A list was read. With `keep` (the setting Sousin "Y") the record file beside it is read, and the marks
    // are kept from now on; without, nothing is read, written or passed over.
    void listRead(const std::string& listPath, bool keep);
    bool active() const { return m_active; }
    const std::string& path() const { return m_path; }
    const SendRecords& records() const { return m_records; }

    // The mark that keeps a card from being printed this season (喪, 止, a notes word), empty for none.
    std::u32string notToSendMark(const AddressRecord& record) const;
    SendMarksShown shown(const AddressRecord& record) const;

    void markSent(const AddressRecord& record);
    // The record list's menu: 喪 this season, 止 for good, 受 this season; clearMarks takes 喪, 止 and 受 away.
    void markMourning(const AddressRecord& record);
    void markStop(const AddressRecord& record);
    void markReceived(const AddressRecord& record);
    void clearMarks(const AddressRecord& record);
    // A record's name or postcode was edited: its history goes with it.
    void recordRenamed(const AddressRecord& before, const AddressRecord& after);

    // Writes the file when something changed. The first file written in the run is named in a message;
    // with `holdMessage` (a range running) the message waits for showHeldMessage.
    void save(bool holdMessage = false);
    void showHeldMessage();

private:
    Host& m_host;
    std::function<CalendarDay()> m_today;
    bool m_active = false;
    std::string m_path;
    SendRecords m_records;
    bool m_changed = false;
    // The file cannot be written (or must not be replaced): said once, the marks stay in memory.
    bool m_writable = false;
    bool m_failureShown = false;
    bool m_announced = false;
    bool m_messageHeld = false;
};

} // namespace varnel
