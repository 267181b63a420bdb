#include "run/print_run.h"

#include "check/list_shape.h"
#include "check/opening_questions.h"
#include "data/address_book.h"
#include "data/address_file.h"
#include "data/import_source.h"
#include "host/host.h"
#include "preview/preview_layout.h"
#include "print/print_engine.h"
#include "settings/settings.h"
#include "text/codec.h"
#include "text/conversion.h"
#include "text/number_text.h"

#include <algorithm>

namespace varnel {

std::u32string PrintFailedMessage(std::u32string_view reason) {
    std::u32string text(kPrintFailedMessage);
    if (!reason.empty()) {
        text += U'\n';
        text += reason;
    }
    return text;
}

int PrintCardRange(AddressBook& book, const Settings& settings, int first, int last, const PrintCardStep& printCard,
                   const std::function<bool(int record)>& goOn, const PostcodeDictionary* postcodes,
                   const std::function<bool(int record)>& passOver) {
    int printed = 0;
    for (int record = first; record <= last; ++record) {
        if (passOver && passOver(record))
            continue;
        // A record number outside the book has no card: an empty page, and no joint name used up.
        const int index = record - 1;
        const bool inBook = AddressBook::isEntryIndex(index);
        if (!printCard(record, inBook ? PrintCard(book.entry(index), book.pendingJointName(), settings, postcodes)
                                      : std::vector<TextPlacement>()))
            break;
        // Only a card that reached the paper ends a pending simple joint name.
        if (inBook)
            book.simpleJointNamePrinted();
        ++printed;
        if (goOn && !goOn(record))
            break;
    }
    return printed;
}

std::u32string PassedOverCountText(int count) {
    return HanToZen(PlainNumberText(count));
}

std::u32string PassedOverNotice(int count) {
    return PassedOverCountText(count) + U"件は喪中・送らないの印があるため印刷しません";
}

std::u32string PassedOverSuffix(int count) {
    return count > 0 ? U"（喪中・送らない " + PassedOverCountText(count) + U"件を除く）" : std::u32string();
}

PrintRun::PrintRun(AddressBook& book, const Settings& settings, PreviewLayout& preview, Host& host, PrintTarget& target)
    : m_book(book), m_settings(settings), m_preview(preview), m_host(host), m_target(target), m_send(host) {}

void PrintRun::Print() {
    endRangeNote();
    // Without a record of the current list there is nothing to print; the index would be -1 before the
    // first read, and entry 0 may belong to an earlier list after a read of an empty one.
    if (!m_book.hasCurrentRecord()) {
        m_host.showMessage(kNoRecordMessage);
        return;
    }
    const int now = m_book.NowCount.value();
    const int total = m_book.RecordCount.value();
    const int printed = m_book.PrintCount.value();
    // A card the record says not to send is printed only when the user says so.
    const std::u32string mark = notToSendMark(now - 1);
    if (!mark.empty()) {
        const bool mourning =
            mark == std::u32string(1, kMarkMourning) || mark.starts_with(U"喪中") || mark.starts_with(U"欠礼");
        if (!m_host.askOkCancel(mourning ? kMourningQuestion : kStopQuestion))
            return;
    }
    // The document is ended before anything moves, so that a job that fails is neither counted nor
    // stepped over.
    if (!PrintCardDocument(now - 1))
        return;
    if (total > now) {
        m_book.NowCount.setSignPlace(now + 1);
        ShowCard(now);
        m_book.PrintCount.setSignPlace(printed + 1);
        countersChanged();
        m_send.save();
    } else {
        m_book.PrintCount.setSignPlace(printed + 1);
        countersChanged();
        m_send.save();
        m_host.showMessage(kLastRecordPrintedMessage);
    }
}

void PrintRun::Skip() {
    endRangeNote();
    const int now = m_book.NowCount.value();
    const int total = m_book.RecordCount.value();
    if (total > now) {
        m_book.NowCount.setSignPlace(now + 1);
        ShowCard(now);
        m_book.SkipCount.setSignPlace(m_book.SkipCount.value() + 1);
        countersChanged();
    } else {
        m_host.showMessage(kLastRecordMessage);
    }
}

void PrintRun::Back() {
    endRangeNote();
    const int now = m_book.NowCount.value();
    if (now > 1) {
        m_book.NowCount.setSignPlace(now - 1);
        countersChanged();
        ShowCard(now - 2);
    } else {
        m_host.showMessage(kFirstRecordMessage);
    }
}

void PrintRun::OpenAddressFile(std::u32string_view kind) {
    const std::u32string kindBefore = m_book.FileKind;
    // The kind is the chosen one while the dialog is open, as the open item sets it before reading.
    m_book.FileKind = kind;
    std::optional<std::string> path;
    {
        BusyPointer busy(m_host);
        path = m_host.chooseOpenFile(kListOpenFilter);
    }
    if (!path || !readList(kind, *path))
        keepLoadedKind(kindBefore);
}

void PrintRun::OpenImport() {
    if (!ImportSettingsUsable(m_settings.InportCols)) {
        m_host.showMessage(kImportSettingsMessage);
        return;
    }
    OpenAddressFile(file_kind::Inport);
}

bool PrintRun::OpenAddressFileAt(std::u32string_view kind, const std::string& path) {
    if (kind == file_kind::Inport && !ImportSettingsUsable(m_settings.InportCols)) {
        m_host.showMessage(kImportSettingsMessage);
        return false;
    }
    const std::u32string kindBefore = m_book.FileKind;
    m_book.FileKind = kind;
    if (readList(kind, path))
        return true;
    keepLoadedKind(kindBefore);
    return false;
}

void PrintRun::keepLoadedKind(const std::u32string& kindBefore) {
    const bool recordsLoaded = m_book.RecordCount.isSet() && m_book.RecordCount.value() > 0;
    m_book.FileKind = recordsLoaded ? kindBefore : std::u32string();
}

bool PrintRun::readList(std::u32string_view chosenKind, const std::string& path) {
    BusyPointer busy(m_host);
    // A list that can be read whole is looked at first: the wrong kind or a header row is asked about.
    // One read: a list that cannot be read whole says why from that same read.
    const ListSource source = ReadListSource(path);
    const std::u32string& text = source.text;
    std::u32string kind(chosenKind);
    ReadResult read;
    if (source.error == kAddrOk) {
        // A workbook has no layout of its own: it is read as an import, set up on its first sheet.
        std::optional<ListToRead> list;
        if (source.workbook != WorkbookKind::None && kind != file_kind::Inport) {
            list.emplace();
            list->toImportSettings = true;
        } else {
            list = AskBeforeReading(text, kind, m_settings, m_host);
        }
        if (!list)
            return false;
        if (list->toImportSettings) {
            // Cancel there opens nothing, as a cancelled question does; ＯＫ opens the list as an import.
            if (!m_importSettings || !m_importSettings(path))
                return false;
            return OpenAddressFileAt(file_kind::Inport, path);
        }
        kind = list->kind;
        read = ReadAddressRecords(list->text, kind, m_settings.InportCols, list->recordPerLine, m_settings.InportBikou,
                                  InportJointItemsOf(m_settings));
    } else {
        read = ReadAddressRecordsFromSource(source, kind, m_settings.InportCols, ReadsRecordPerLine(kind, m_settings),
                                            m_settings.InportBikou, InportJointItemsOf(m_settings));
    }
    switch (read.status) {
    case ReadStatus::Ok:
        if (m_settings.KanaZen == U"Y")
            ConvertReadFields(read.records, KanaHanToZen);
        break;
    case ReadStatus::OpenFailed:
        return false;
    case ReadStatus::ReadError:
        // The list read before stays usable: the book, the counters and the card are left as they were.
        m_host.showMessage(ReadErrorMessage(read.error));
        return false;
    case ReadStatus::RecordLimit:
        m_host.beep();
        m_host.showMessage(kRecordLimitMessage);
        return false;
    }
    m_book.FileKind = kind;
    m_book.FilePath = path;
    m_rangeNote.clear();
    StoreReadRecords(m_book, read.records);
    // An import keeps its file as it stands, so that the editor's fixes can be saved back into it.
    if (kind == file_kind::Inport)
        AttachImportSource(m_book, KeepImportSource(path, m_settings.InportCols, m_settings.InportHeader == U"Y",
                                                    read.records, InportJointItemsOf(m_settings)));
    m_printed.assign(AddressBook::kEntries, false);
    countersChanged();
    ShowCard(0);
    m_send.listRead(path, m_settings.Sousin == U"Y");
    if (m_listRead)
        m_listRead(path);
    return true;
}

void PrintRun::PrintRange(int first, int last, const std::function<bool(int done, int total)>& afterCard) {
    endRangeNote();
    const int total = m_book.RecordCount.value();
    if (total <= 0 || first < 1 || last > total || first > last || !AddressBook::isEntryIndex(last - 1)) {
        m_host.showMessage(kNoRecordMessage);
        return;
    }
    auto passOver = [&](int record) { return !notToSendMark(record - 1).empty(); };
    // The next record of the range that will be printed after `record`, or 0.
    auto nextToPrint = [&](int record) {
        for (int r = record + 1; r <= last; ++r)
            if (!passOver(r))
                return r;
        return 0;
    };
    const int start = passOver(first) ? nextToPrint(first) : first;
    const int cards = last - first + 1 - passedOverIn(first, last);
    if (start == 0 || cards <= 0) {
        m_host.showMessage(kNoRecordMessage);
        return;
    }
    m_lastRange = std::make_pair(first, last);
    // Released however the run ends; a notice then comes after the run, not over it.
    struct HeldNotices {
        PrintTarget& target;
        explicit HeldNotices(PrintTarget& t) : target(t) { target.holdNotices(true); }
        ~HeldNotices() { target.holdNotices(false); }
    } held(m_target);
    m_book.NowCount.setSignPlace(start);
    ShowCard(start - 1);

    // Without a printer the range is one document; its cards are on paper only once it is complete.
    std::unique_ptr<PageSink> document = m_target.openRangeDocument();
    // The joint name is used up by the first card, but only a complete document has printed it.
    const std::u32string pendingFlag = m_book.KaniRenmeiFlag;
    std::vector<int> printed; // records, in order
    bool pageFailed = false;
    auto printOne = [&](int record, const std::vector<TextPlacement>& page) {
        if (document) {
            BusyPointer busy(m_host);
            pageFailed = !document->drawPage(page);
            if (pageFailed)
                return false;
        } else if (!PrintPageDocument(page)) {
            return false;
        }
        printed.push_back(record);
        // The current record moves on to the next card to print; after the last one it stays there.
        if (const int next = nextToPrint(record)) {
            m_book.NowCount.setSignPlace(next);
            ShowCard(next - 1);
        }
        if (document)
            countersChanged();
        else
            cardsPrinted({record});
        return true;
    };
    auto goOn = [&](int) { return !afterCard || afterCard(int(printed.size()), cards); };
    PrintCardRange(m_book, m_settings, first, last, printOne, goOn, m_preview.postcodes(), passOver);
    if (document) {
        bool complete = !pageFailed && !printed.empty();
        if (complete) {
            BusyPointer busy(m_host);
            complete = document->endDocument();
        }
        if (complete) {
            cardsPrinted(printed);
        } else {
            printed.clear();
            m_book.KaniRenmeiFlag = pendingFlag;
            m_book.NowCount.setSignPlace(start);
            ShowCard(start - 1);
            countersChanged();
            m_host.showMessage(PrintFailedMessage(document->errorText()));
        }
    }
    if (!printed.empty()) {
        m_rangeNote = RangePrintedNote(int(printed.size()), printed.front(), printed.back());
        if (m_cardShown)
            m_cardShown();
    }
    // The record is written once the run has ended, wherever it stopped, and only then named in a message.
    m_send.save(true);
    m_send.showHeldMessage();
}

void PrintRun::cardsPrinted(const std::vector<int>& records) {
    for (int record : records)
        markPrinted(record - 1);
    m_book.PrintCount.setSignPlace(m_book.PrintCount.value() + int(records.size()));
    countersChanged();
}

void PrintRun::endRangeNote() {
    if (m_rangeNote.empty())
        return;
    m_rangeNote.clear();
    if (m_cardShown)
        m_cardShown();
}

std::u32string RangePrintedNote(int cards, int first, int last) {
    const auto number = [](int n) { return FromUtf8(std::to_string(n)); };
    return U"連続印刷：" + number(cards) + U"枚印刷しました（" + number(first) + U"～" + number(last) + U"）";
}

int PrintRun::passedOverIn(int first, int last) const {
    int count = 0;
    for (int record = std::max(first, 1); record <= last && AddressBook::isEntryIndex(record - 1); ++record)
        if (!notToSendMark(record - 1).empty())
            ++count;
    return count;
}

std::u32string PrintRun::notToSendMark(int index) const {
    if (!m_send.active() || !m_book.RecordCount.isSet() || index < 0 || index >= m_book.RecordCount.value() ||
        !AddressBook::isEntryIndex(index))
        return {};
    return m_send.notToSendMark(m_book.entry(index));
}

SendMarksShown PrintRun::sendMarks(int index) const {
    if (!m_send.active() || !AddressBook::isEntryIndex(index))
        return {};
    return m_send.shown(m_book.entry(index));
}

void PrintRun::setSendMarks(const std::vector<int>& indices, SendAction action) {
    if (!m_send.active())
        return;
    for (int index : indices) {
        if (!m_book.RecordCount.isSet() || index < 0 || index >= m_book.RecordCount.value() ||
            !AddressBook::isEntryIndex(index))
            continue;
        const AddressRecord& record = m_book.entry(index);
        switch (action) {
        case SendAction::Mourning:
            m_send.markMourning(record);
            break;
        case SendAction::Stop:
            m_send.markStop(record);
            break;
        case SendAction::Received:
            m_send.markReceived(record);
            break;
        case SendAction::Clear:
            m_send.clearMarks(record);
            break;
        }
    }
    m_send.save();
}

void PrintRun::recordRenamed(const AddressRecord& before, const AddressRecord& after) {
    m_send.recordRenamed(before, after);
    m_send.save();
}

bool PrintRun::PrintCardDocument(int index) {
    bool printed = false;
    PrintCardRange(
        m_book, m_settings, index + 1, index + 1,
        [&](int, const std::vector<TextPlacement>& page) { return printed = PrintPageDocument(page); }, {},
        m_preview.postcodes());
    if (printed)
        markPrinted(index);
    return printed;
}

bool PrintRun::TestPrint() {
    if (!m_book.hasCurrentRecord()) {
        m_host.showMessage(kNoRecordMessage);
        return false;
    }
    // The card shows the pending simple joint name as Print would, but the name stays for the real card.
    return PrintPageDocument(
        PrintCard(m_book.entry(m_book.currentIndex()), m_book.pendingJointName(), m_settings, m_preview.postcodes()),
        true);
}

bool PrintRun::PrintPageDocument(const std::vector<TextPlacement>& page, bool testPage) {
    BusyPointer busy(m_host);
    std::unique_ptr<PageSink> sink = m_target.openDocument();
    if (!sink) {
        m_host.showMessage(PrintFailedMessage(m_target.errorText()));
        return false;
    }
    const bool drawn = testPage ? sink->drawTestPage(page) : sink->drawPage(page);
    if (!drawn || !sink->endDocument()) {
        m_host.showMessage(PrintFailedMessage(sink->errorText()));
        return false;
    }
    return true;
}

void PrintRun::markPrinted(int index) {
    if (!AddressBook::isEntryIndex(index))
        return;
    m_printed.resize(AddressBook::kEntries, false);
    m_printed[size_t(index)] = true;
    m_send.markSent(m_book.entry(index));
}

void PrintRun::countersChanged() {
    if (m_countersChanged)
        m_countersChanged();
}

bool PrintRun::GoTo(int number) {
    endRangeNote();
    if (!m_book.RecordCount.isSet() || number < 1 || number > m_book.RecordCount.value() ||
        !AddressBook::isEntryIndex(number - 1))
        return false;
    m_book.NowCount.setSignPlace(number);
    ShowCard(number - 1);
    return true;
}

void PrintRun::recordDeleted(int index) {
    if (index < 0 || size_t(index) >= m_printed.size())
        return;
    m_printed.erase(m_printed.begin() + index);
    m_printed.push_back(false);
}

bool PrintRun::printedInRun(int index) const {
    return index >= 0 && size_t(index) < m_printed.size() && m_printed[size_t(index)];
}

void PrintRun::ShowCard(int index) {
    {
        BusyPointer busy(m_host);
        const bool ofCurrentList = m_book.RecordCount.isSet() && index >= 0 && index < m_book.RecordCount.value() &&
                                   AddressBook::isEntryIndex(index);
        if (ofCurrentList)
            m_preview.DisplayCard(index, m_book, m_settings);
        else
            m_preview.ClearCard();
    }
    if (m_cardShown)
        m_cardShown();
}

} // namespace varnel
