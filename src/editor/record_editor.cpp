/*
 * Moves the user through an address book one record at a time, writing box changes straight into
 * the book's entry as well as into m_boxes. Open takes the position and count from the book's
 * counters, and from then on the editor works with its own m_now and m_last; Save hands back the
 * count, Close both. m_shownRecord keeps the record as it was shown, and leaveRecord compares it
 * with the book to report a rename. SyuseiFlag marks unsaved edits for Close's warning and for
 * ConfirmDiscardEdits.
 */
#include "editor/record_editor.h"

#include "data/joint_names.h"
#include "data/send_record.h"
#include "editor/address_file_save.h"
#include "host/host.h"
#include "run/run_messages.h"
#include "text/number_text.h"

#include <algorithm>
#include <vector>

namespace varnel {

std::u32string& FieldOf(AddressRecord& record, EditField field) {
    switch (field) {
    case EditField::Name:
        return record.Name;
    case EditField::PostNo:
        return record.PostNo;
    case EditField::Addr1:
        return record.Addr1;
    case EditField::Addr2:
        return record.Addr2;
    case EditField::Addr3:
        return record.Addr3;
    case EditField::Kinmu:
        return record.Kinmu;
    case EditField::Renmei:
    case EditField::Renmei2:
    case EditField::Renmei3:
        break;
    }
    return record.Renmei;
}

// The cast only lets both overloads share one switch: nothing is written, and the caller gets a
// const reference.
const std::u32string& FieldOf(const AddressRecord& record, EditField field) {
    return FieldOf(const_cast<AddressRecord&>(record), field);
}

// Both tests name the kinds that go without the box, so any other kind, imports included, gets it.
bool FieldShownFor(std::u32string_view kind, EditField field) {
    if (field == EditField::Kinmu)
        return kind != file_kind::Kojin && kind != file_kind::Renmei;
    if (field == EditField::Renmei || field == EditField::Renmei2 || field == EditField::Renmei3)
        return kind != file_kind::Kojin && kind != file_kind::Kinmu;
    return true;
}

std::u32string_view FileFormKind(int option) {
    switch (option) {
    case 1:
        return file_kind::Renmei;
    case 2:
        return file_kind::Kinmu;
    default:
        return file_kind::Kojin;
    }
}

bool ConfirmDiscardEdits(AddressBook& book, Host& host) {
    if (book.SyuseiFlag != kSyuseiOn)
        return true;
    switch (host.askThreeButtons(kSaveEditsQuestion, kSaveButton, kDiscardButton, kCancelEditsButton)) {
    case 0:
        break;
    case 1:
        return true;
    default:
        return false;
    }
    const int count = book.RecordCount.value();
    // With no records there is nothing to write, so choosing 保存 answers false; only 破棄 gets past
    // an emptied list with unsaved edits.
    if (count <= 0) {
        host.showMessage(kNoDataMessage);
        return false;
    }
    if (!SaveAddressFile(book, count, host))
        return false;
    book.SyuseiFlag = kSyuseiOff;
    return true;
}

RecordEditor::RecordEditor(AddressBook& book, Host& host) : m_book(book), m_host(host) {}

namespace {

// The part of the joint-name item a box edits: 0, 1 or 2; -1 for any other box.
int JointPartOf(EditField field) {
    switch (field) {
    case EditField::Renmei:
        return 0;
    case EditField::Renmei2:
        return 1;
    case EditField::Renmei3:
        return 2;
    default:
        return -1;
    }
}

} // namespace

// With joint names on, each of the three boxes shows its own part of the item, and a part the item
// lacks reads as empty. With them off, 宛名連名 shows the whole item and the other two are empty.
std::u32string RecordEditor::boxText(EditField field) const {
    const int part = JointPartOf(field);
    if (!m_jointNames || part < 0)
        return part > 0 ? std::u32string() : FieldOf(m_boxes, field);
    const std::vector<std::u32string> parts = SplitJointNames(m_boxes.Renmei);
    return size_t(part) < parts.size() ? parts[size_t(part)] : std::u32string();
}

bool RecordEditor::boxShown(EditField field) const {
    if (JointPartOf(field) > 0 && !m_jointNames)
        return false;
    return FieldShownFor(m_book.FileKind, field);
}

std::u32string RecordEditor::nowRecText() const {
    return PlainNumberText(m_now);
}

std::u32string RecordEditor::lastRecText() const {
    return PlainNumberText(m_last);
}

void RecordEditor::Open() {
    if (m_book.FileKind.empty() && m_chooseLayout)
        m_chooseLayout();
    // However the choice ended, a new list has one of the layouts that can be saved.
    if (m_book.FileKind.empty())
        m_book.FileKind = file_kind::Kojin;
    // An unset counter counts as 0; without records the boxes open empty and disabled.
    m_last = m_book.RecordCount.isSet() ? m_book.RecordCount.value() : 0;
    m_now = m_book.NowCount.isSet() ? m_book.NowCount.value() : 0;
    if (m_last > 0) {
        m_enabled = true;
        showCurrentRecord();
    } else {
        emptyBoxes(false);
    }
}

// Record numbers start at 1 and entries at 0: with m_last at 3, number 3 gives index 2, while 0 or
// 4 gives -1. Callers test for -1 before touching an entry.
int RecordEditor::editedIndex() const {
    const int index = m_now - 1;
    return index >= 0 && index < m_last && AddressBook::isEntryIndex(index) ? index : -1;
}

void RecordEditor::showCurrentRecord() {
    if (m_last <= 0)
        return;
    const int index = editedIndex();
    if (index < 0)
        return;
    m_boxes = m_book.entry(index);
    m_shownRecord = m_boxes;
    m_shownIndex = index;
    refilled();
}

// Also blanks the current entry in the book, so m_now must already stand on the new record or on
// none.
void RecordEditor::emptyBoxes(bool enabled) {
    m_enabled = enabled;
    m_boxes = AddressRecord{};
    const int index = editedIndex();
    if (index >= 0)
        m_book.entry(index) = m_boxes;
    m_shownRecord = m_boxes;
    m_shownIndex = index;
    refilled();
}

void RecordEditor::leaveRecord() {
    const int index = editedIndex();
    // The snapshot can be compared only with the entry it was taken from. The index comes from
    // m_now, so the record being left is found only while m_now is still unchanged.
    if (!m_renamed || index < 0 || index != m_shownIndex)
        return;
    const AddressRecord& now = m_book.entry(index);
    const SendKey before(m_shownRecord);
    if (!before.empty() && before != SendKey(now))
        m_renamed(m_shownRecord, now);
    // The snapshot catches up with the book, so a second call does not report the same rename
    // again.
    m_shownRecord = now;
}

void RecordEditor::refilled() {
    if (m_refilled)
        m_refilled();
}

void RecordEditor::Top() {
    leaveRecord();
    m_now = m_last > 0 ? 1 : 0;
    showCurrentRecord();
}

void RecordEditor::GoTo(int number) {
    if (m_last <= 0)
        return;
    if (number < 1)
        m_host.showMessage(kFirstRecordMessage);
    else if (number > m_last)
        m_host.showMessage(kLastRecordMessage);
    else
        m_now = number;
    showCurrentRecord();
}

void RecordEditor::PrevRec() {
    leaveRecord();
    if (m_now > 1)
        --m_now;
    else
        m_host.showMessage(kFirstRecordMessage);
    showCurrentRecord();
}

void RecordEditor::NextRec() {
    leaveRecord();
    if (m_last > m_now)
        ++m_now;
    else
        m_host.showMessage(kLastRecordMessage);
    showCurrentRecord();
}

void RecordEditor::Last() {
    leaveRecord();
    m_now = m_last;
    showCurrentRecord();
}

void RecordEditor::Add() {
    // Reading refuses a list of 1000 records, so one more would make a list that can be saved but never opened.
    if (m_last >= kMaxRecords) {
        m_host.showMessage(kTooManyRecordsMessage);
        return;
    }
    // Comes before the numbers change, while editedIndex still gives the old record.
    leaveRecord();
    ++m_last;
    m_now = m_last;
    // The new slot may hold old data: after Del on a list of three, entry 2 still has the record
    // that stood last. Blanking it here keeps that from reappearing.
    emptyBoxes(true);
}

void RecordEditor::Del() {
    const int index = editedIndex();
    if (index < 0) {
        m_host.showMessage(kNoRecordMessage);
        return;
    }
    if (!m_host.askOkCancel(kDeleteQuestion))
        return;
    // A deleted person's history stays under the name and postcode it had, for when they come back.
    m_shownIndex = -1;
    // With three records and number 2 showing, entry 2 is copied over entry 1 and m_last becomes
    // 2; m_now stays 2 and shows the former third record. Deleting number 3 copies nothing, and
    // m_now steps back to 2 below.
    for (int i = index; i + 1 < m_last; ++i)
        m_book.entry(i) = m_book.entry(i + 1);
    --m_last;
    m_book.SyuseiFlag = kSyuseiOn;
    // Called once the entries have moved up, with the index the deleted record had.
    if (m_deleted)
        m_deleted(index);
    if (m_last == 0) {
        // Number 0 makes editedIndex give -1, so emptyBoxes clears the boxes without writing to an
        // entry.
        m_now = 0;
        m_emptiedByDelete = true;
        emptyBoxes(false);
        return;
    }
    if (m_now > m_last)
        m_now = m_last;
    showCurrentRecord();
}

void RecordEditor::Save() {
    if (m_last <= 0) {
        m_host.showMessage(kNoDataMessage);
        return;
    }
    // Stored before the dialog, so the book keeps the editor's count even when the save stops
    // short.
    m_book.RecordCount.setPlain(m_last);
    // Only a list that reached its file is saved: a cancelled dialog, a declined overwrite or a failed write
    // leave the edits guarded.
    if (SaveAddressFile(m_book, m_last, m_host))
        m_book.SyuseiFlag = kSyuseiOff;
}

void RecordEditor::Convert() {
    if (m_last <= 0) {
        m_host.showMessage(kNoDataMessage);
        return;
    }
    // SyuseiFlag stays as it is whatever the outcome, because the converted copy is not the loaded
    // list's own file.
    ConvertImportedList(m_book, m_last, m_host);
}

void RecordEditor::Close() {
    if (m_closed)
        return;
    // Set before the callbacks run, so a Close that one of them triggers returns at once.
    m_closed = true;
    leaveRecord();
    m_book.NowCount.setPlain(m_now);
    m_book.RecordCount.setPlain(m_last);
    // With m_now at 0 the card is redrawn only if Del emptied the list, and is then given -1.
    if (m_showCard && (m_now > 0 || m_emptiedByDelete))
        m_showCard(m_now - 1);
    if (m_book.SyuseiFlag == kSyuseiOn)
        m_host.showMessage(kUnsavedEditsMessage);
}

void RecordEditor::boxChanged(EditField field, std::u32string_view text) {
    const int part = JointPartOf(field);
    if (part > 0 && !m_jointNames)
        return;
    if (m_jointNames && part >= 0) {
        // Only a box that now differs rewrites the item, so showing a record never changes how it is written.
        std::vector<std::u32string> parts = SplitJointNames(m_boxes.Renmei);
        // Makes room for this box's part without dropping later ones: typing into 連名３ with one
        // name present gives max(1, 3) = 3 parts, the second empty. An empty text equals a part
        // just added, so it writes nothing.
        parts.resize(std::max(parts.size(), size_t(part) + 1));
        if (parts[size_t(part)] == text)
            return;
        parts[size_t(part)] = text;
        const std::u32string joined = JoinJointNames(parts);
        m_boxes.Renmei = joined;
        const int index = editedIndex();
        if (index >= 0)
            m_book.entry(index).Renmei = joined;
        return;
    }
    // With joint names off, 宛名連名 comes through here too and replaces the whole item.
    FieldOf(m_boxes, field) = text;
    const int index = editedIndex();
    if (index >= 0)
        FieldOf(m_book.entry(index), field) = text;
}

// Kept apart from boxChanged, which also receives text that was filled in rather than typed and so
// leaves the flag alone.
void RecordEditor::userEdited() {
    m_book.SyuseiFlag = kSyuseiOn;
}

} // namespace varnel
