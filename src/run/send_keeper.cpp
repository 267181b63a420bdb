/*
 * Keeps the sent, received, mourning and stop marks of the loaded address list in memory and in a
 * record file, and words the messages about that file. listRead comes first for each list: it
 * drops the earlier list's marks and loads the new ones. The mark methods then change memory only
 * and raise m_changed, and nothing reaches the disk until save. While listRead was last given keep
 * as false, queries answer empty and changes are ignored.
 */
#include "run/send_keeper.h"

#include "host/host.h"
#include "text/codec.h"
#include "text/conversion.h"

#include <utility>

namespace varnel {

namespace {

// "a.csv" gives ".", "/a.csv" gives "/" and "/x/a.csv" gives "/x". The root needs its own case
// because cutting at position 0 would leave an empty name.
std::u32string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return FromUtf8(slash == std::string::npos ? std::string(".")
                    : slash == 0               ? std::string("/")
                                               : path.substr(0, slash));
}

std::u32string NameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return FromUtf8(slash == std::string::npos ? path : path.substr(slash + 1));
}

} // namespace

std::u32string SendRecordWrittenMessage(const std::string& path) {
    return U"出した・届いた年賀状と喪中・送らないの印を " + NameOf(path) + U" に保存しました。\nフォルダ: " +
           FolderOf(path) + U"\n住所録と同じフォルダに置いたままにしてください。";
}

std::u32string SendRecordNotSavedMessage(const std::string& path) {
    return U"送受信の記録を保存できませんでした。印はこのプログラムを終了するまで残ります。\n" + FromUtf8(path);
}

std::u32string SendRecordUnreadableMessage(const std::string& path) {
    return U"送受信の記録として読めないため、このファイルは読み込まず、上書きもしません。"
           U"印はこのプログラムを終了するまで残ります。\n" +
           FromUtf8(path);
}

// Expects what notToSendMark returns: a single mark character from the record, or else a word
// found in the notes, which is shown as it stands. The season is used for mourning only.
std::u32string NotToSendCaption(std::u32string_view mark, int season) {
    if (mark.empty())
        return {};
    if (mark == std::u32string(1, kMarkMourning))
        return U"喪中（" + HanToZen(SeasonText(season)) + U"年）";
    if (mark == std::u32string(1, kMarkStop))
        return U"送らない";
    return std::u32string(mark) + U"（備考）";
}

SendKeeper::SendKeeper(Host& host) : m_host(host), m_today(&Today) {}

// m_announced is not reset here, so the message naming the written file comes once per keeper, not
// once per list.
void SendKeeper::listRead(const std::string& listPath, bool keep) {
    m_active = keep;
    m_records = SendRecords{};
    m_changed = false;
    m_failureShown = false;
    m_path = keep ? SendRecordPath(listPath) : std::string();
    m_writable = !m_path.empty();
    if (m_path.empty())
        return;
    switch (ReadSendRecordFile(m_path, m_records)) {
    case SendReadStatus::Ok:
    // A missing file is no error: the marks start empty and a later save writes to this path.
    case SendReadStatus::Missing:
        break;
    case SendReadStatus::NotRegular:
    case SendReadStatus::Unreadable:
        // Whatever has the name is not ours to replace.
        m_writable = false;
        m_failureShown = true;
        m_host.showMessage(SendRecordUnreadableMessage(m_path));
        break;
    }
}

std::u32string SendKeeper::notToSendMark(const AddressRecord& record) const {
    if (!m_active)
        return {};
    // A recorded mark wins over the notes, which are searched only when the record holds none.
    if (const char32_t mark = m_records.notToSendMark(SendKey(record), season()))
        return std::u32string(1, mark);
    return NotesStopWord(record.Bikou);
}

SendMarksShown SendKeeper::shown(const AddressRecord& record) const {
    SendMarksShown shown;
    if (!m_active)
        return shown;
    const SendKey key(record);
    const int now = season();
    // This local hides the method season() from here on, so the number has to be fetched first.
    const std::u32string season = SeasonText(now);
    shown.mark = notToSendMark(record);
    shown.sent = m_records.hasMark(key, season, kMarkSent);
    shown.sentDay = shown.sent ? m_records.day(key, season) : std::u32string();
    shown.received = m_records.hasMark(key, season, kMarkReceived);
    shown.lastSeason = m_records.marks(key, SeasonText(now - 1));
    return shown;
}

void SendKeeper::markSent(const AddressRecord& record) {
    if (!m_active)
        return;
    m_records.addMark(SendKey(record), SeasonText(season()), kMarkSent, DayText(today()));
    m_changed = true;
}

void SendKeeper::markMourning(const AddressRecord& record) {
    if (!m_active)
        return;
    m_records.addMark(SendKey(record), SeasonText(season()), kMarkMourning);
    m_changed = true;
}

void SendKeeper::markStop(const AddressRecord& record) {
    if (!m_active)
        return;
    // Filed under kEverySeason instead of the current season, so it outlasts the season, unlike a
    // mourning mark.
    m_records.addMark(SendKey(record), kEverySeason, kMarkStop);
    m_changed = true;
}

void SendKeeper::markReceived(const AddressRecord& record) {
    if (!m_active)
        return;
    m_records.addMark(SendKey(record), SeasonText(season()), kMarkReceived);
    m_changed = true;
}

// The sent mark stays, and so do mourning and received marks of other seasons.
void SendKeeper::clearMarks(const AddressRecord& record) {
    if (!m_active)
        return;
    const SendKey key(record);
    const std::u32string now = SeasonText(season());
    m_records.removeMark(key, now, kMarkMourning);
    m_records.removeMark(key, now, kMarkReceived);
    m_records.removeMark(key, kEverySeason, kMarkStop);
    m_changed = true;
}

void SendKeeper::recordRenamed(const AddressRecord& before, const AddressRecord& after) {
    if (!m_active)
        return;
    const SendKey from(before);
    const SendKey to(after);
    // An unchanged key has nothing to move, and marks are not moved from an empty one.
    if (from == to || from.empty())
        return;
    m_records.moveKey(from, to);
    m_changed = true;
}

void SendKeeper::save(bool holdMessage) {
    if (!m_active || !m_changed || !m_writable)
        return;
    if (WriteSendRecordFile(m_path, m_records) != WriteFileStatus::Ok) {
        // After one failed write further saves return early until listRead runs again; the marks
        // remain in memory.
        m_writable = false;
        if (!std::exchange(m_failureShown, true))
            m_host.showMessage(SendRecordNotSavedMessage(m_path));
        return;
    }
    m_changed = false;
    if (m_announced)
        return;
    m_announced = true;
    // With holdMessage the text waits for showHeldMessage, which PrintRange calls once its run is
    // over.
    m_messageHeld = true;
    if (!holdMessage)
        showHeldMessage();
}

void SendKeeper::showHeldMessage() {
    // The flag is cleared before the dialog opens, so repeated calls show nothing more.
    if (!std::exchange(m_messageHeld, false))
        return;
    if (m_host.showMessageOfferingFolder(SendRecordWrittenMessage(m_path)))
        m_host.openFolder(ToUtf8(FolderOf(m_path)));
}

} // namespace varnel
