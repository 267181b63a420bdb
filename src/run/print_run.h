// The print run: Print, Skip and Back over the address book's counters, opening address lists into the book,
// and the print target that gives every print job a document of its own. No window here: whatever needs the
// user goes through Host, so a whole run can be driven without a printer or a screen.
#pragma once

#include "print/page_sink.h"
#include "run/run_messages.h"
#include "run/send_keeper.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace varnel {

class PostcodeDictionary;

class AddressBook;
class Host;
class PreviewLayout;
struct Settings;

inline constexpr std::u32string_view kMourningQuestion = U"このレコードには「喪中」の印があります。印刷しますか？";
inline constexpr std::u32string_view kStopQuestion = U"このレコードには「送らない」の印があります。印刷しますか？";

// Where print jobs go. Each job asks for a fresh document, so that one press of Print is one job.
class PrintTarget {
public:
    virtual ~PrintTarget() = default;
    // A new document, or nullptr when none can be started (the reason is then in errorText()).
    virtual std::unique_ptr<PageSink> openDocument() = 0;
    // A range of cards as one document with a page per card, where this target makes one (a folder of PDF
    // files: one file for the range); nullptr when each card is a document of its own, as Print makes it.
    virtual std::unique_ptr<PageSink> openRangeDocument() { return nullptr; }
    virtual std::u32string errorText() const { return {}; }
    // While held (calls nest), what a finished document has to tell the user (where the first PDF went)
    // waits; the last release shows it. So no notice stops a range in the middle of its run.
    virtual void holdNotices(bool hold) { (void)hold; }
};

// The line under the card after a range: how many cards, and which records.
std::u32string RangePrintedNote(int cards, int first, int last);

// The failure text of a print job: the fixed sentence, then the reason on its own line when there is one.
std::u32string PrintFailedMessage(std::u32string_view reason);

// The cards of records first..last (1-based) in order, each laid out as PrintCard lays it out, so a pending
// simple joint name goes onto the first card only. `printCard` puts one card on paper and says whether it
// got there; the first card that did not ends the loop and keeps the joint name pending. `goOn`, called
// after every card that was printed, may stop the loop there. Records for which `passOver` holds are not
// laid out at all, so the pending joint name goes onto the first card actually printed. Returns the number
// of cards printed.
using PrintCardStep = std::function<bool(int record, const std::vector<TextPlacement>& page)>;
// `postcodes`, when given, confirms where long address lines break (AddrFit "Y").
int PrintCardRange(AddressBook& book, const Settings& settings, int first, int last, const PrintCardStep& printCard,
                   const std::function<bool(int record)>& goOn = {}, const PostcodeDictionary* postcodes = nullptr,
                   const std::function<bool(int record)>& passOver = {});

// "２件は喪中・送らないの印があるため印刷しません" and the progress text's "（喪中・送らない ２件を除く）".
std::u32string PassedOverCountText(int count);
std::u32string PassedOverNotice(int count);
std::u32string PassedOverSuffix(int count);

// The record list's menu on the chosen records.
enum class SendAction { Mourning, Stop, Received, Clear };

class PrintRun {
public:
    PrintRun(AddressBook& book, const Settings& settings, PreviewLayout& preview, Host& host, PrintTarget& target);

    // Called whenever the card cells have changed, so the picture can repaint at once (also in the middle of
    // a longer run such as range printing).
    void setCardShownHandler(std::function<void()> handler) { m_cardShown = std::move(handler); }
    // Called as soon as a counter has been set, before anything else is shown, so that a message never
    // stands in front of a stale count.
    void setCountersChangedHandler(std::function<void()> handler) { m_countersChanged = std::move(handler); }

    void Print();
    void Skip();
    void Back();

    // The open items of the File menu: the kind is set first, then the list is read.
    void OpenAddressFile(std::u32string_view kind);
    // The import item: only with a usable column mapping.
    void OpenImport();
    // As the open item of `kind`, with `path` in place of the dialog's answer (a list opened again from the
    // recent lists, the command line or the file manager). True when the list was read.
    //
    // Whatever does not read a new list (a cancelled dialog, a file that cannot be opened or read, the record
    // limit, キャンセル at a question) leaves the loaded list as it was: its records, counters, FileKind and
    // FilePath. Emptying the kind would make the editor take the list for a new one and save it in a layout
    // that drops its joint names or workplaces. Without records loaded the kind is empty, as at start.
    bool OpenAddressFileAt(std::u32string_view kind, const std::string& path);
    // Opens the import settings with the list at `path` as their sample; true when their ＯＫ stored settings.
    // Asked for when a standard list turns out to be another program's export; the list is then read as an
    // import. Without a handler that way is closed.
    void setImportSettingsHandler(std::function<bool(const std::string& path)> handler) {
        m_importSettings = std::move(handler);
    }
    // Called with the path of every list read into the book.
    void setListReadHandler(std::function<void(const std::string& path)> handler) { m_listRead = std::move(handler); }

    // Range printing: records first..last each as one press of Print, without Print's message at the last
    // record. The current record moves along and the card follows it. `afterCard(done, total)` is told after
    // every card and may stop the run before the next one. Without a valid range of the current list:
    // "対象のレコードがありません" and nothing printed. Records not to send this season are passed over:
    // neither printed nor counted, and not among the `total` cards.
    //
    // Where the target makes one document of a range (no printer: one PDF), the cards are counted and marked
    // printed (and sent) once that document is complete; a document that fails counts nothing and the current
    // record returns to the range's first card. Otherwise each card is a job of its own, counted as it is
    // printed, and a card that fails is reported and ends the run on that record, uncounted. Notices of the
    // target wait until the run has ended.
    void PrintRange(int first, int last, const std::function<bool(int done, int total)>& afterCard = {});
    // How many records of first..last PrintRange passes over.
    int passedOverIn(int first, int last) const;
    // The range asked for last in this run, for the range window to open with.
    std::optional<std::pair<int, int>> lastRange() const { return m_lastRange; }
    // "連続印刷：k枚印刷しました（n～m）" after a range, until the next step (Print, Skip, Back, another
    // record chosen, another list); empty otherwise.
    const std::u32string& rangeNote() const { return m_rangeNote; }
    // Holds the target's notices for a window that shows a run's progress of its own, until it is closed.
    void holdNotices(bool hold) { m_target.holdNotices(hold); }

    // The test print: the current record once, over the card's guides, as its own print document; nothing is
    // counted, the record stays current and a pending simple joint name stays pending. False (after saying
    // so) when there is no record or the job failed.
    bool TestPrint();

    // One card as one print document. False after the failure has been reported; the pending simple joint
    // name then stays pending, as nothing was printed.
    bool PrintCardDocument(int index);

    // Shows entry `index` when it is one of the current list's records, else an empty card: a record left
    // over from an earlier, longer list is never shown.
    void ShowCard(int index);

    // Makes record `number` (from 1) of the current list the current record and shows it; the printed and
    // skipped counts stay as they are. False, changing nothing, when the list has no such record.
    bool GoTo(int number);
    // Whether entry `index` has been printed since the current list was read.
    bool printedInRun(int index) const;
    // A record was deleted from the list: the printed marks of the records after it move up with them.
    void recordDeleted(int index);

    // The sent/received record of the list (kept with the setting Sousin "Y").
    SendKeeper& sendRecord() { return m_send; }
    const SendKeeper& sendRecord() const { return m_send; }
    // The mark that keeps entry `index` from being printed this season, empty for none.
    std::u32string notToSendMark(int index) const;
    SendMarksShown sendMarks(int index) const;
    // The record list's menu on entries `indices`; the file is written at once.
    void setSendMarks(const std::vector<int>& indices, SendAction action);
    // The record editor moved on from a record whose name or postcode it changed.
    void recordRenamed(const AddressRecord& before, const AddressRecord& after);

private:
    // Reads the list at `path` as a list of `kind`; false, changing nothing, when it was not read.
    bool readList(std::u32string_view kind, const std::string& path);
    // After an open that read nothing: the kind of the list still loaded, or empty when none is.
    void keepLoadedKind(const std::u32string& kindBefore);
    // The placements as one print document; false after the failure has been reported.
    bool PrintPageDocument(const std::vector<TextPlacement>& page, bool testPage = false);
    // The cards of these records (1-based) are on paper: counted and marked. Everything that a printed card
    // fixes is fixed here, once the document holding it is complete.
    void cardsPrinted(const std::vector<int>& records);
    void endRangeNote();

    AddressBook& m_book;
    const Settings& m_settings;
    PreviewLayout& m_preview;
    Host& m_host;
    PrintTarget& m_target;
    std::function<void()> m_cardShown;
    std::function<void()> m_countersChanged;

    void countersChanged();
    void markPrinted(int index);
    std::vector<bool> m_printed; // by entry index: printed since the list was read
    std::function<void(const std::string&)> m_listRead;
    std::function<bool(const std::string&)> m_importSettings;
    SendKeeper m_send;
    std::optional<std::pair<int, int>> m_lastRange;
    std::u32string m_rangeNote;
};

} // namespace varnel
