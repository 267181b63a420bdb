// The record editor without its window: the current number and the editor's own count, the seven boxes and
// what they hold, paging with its edge messages, adding and deleting records, saving and the close steps.
// Edits go straight into the address book; the window only mirrors this state and passes on what the user
// does, so every rule here runs in tests without a screen.
#pragma once

#include "data/address_book.h"

#include <functional>
#include <string>
#include <string_view>

namespace varnel {

class Host;

inline constexpr std::u32string_view kSyuseiOn = U"ON";
inline constexpr std::u32string_view kSyuseiOff = U"OFF";

inline constexpr std::u32string_view kNoDataMessage = U"データが０件です。";
inline constexpr std::u32string_view kUnsavedEditsMessage = U"修正データが保存されていません。";
inline constexpr std::u32string_view kDeleteQuestion = U"このレコードを削除しますか？";
inline constexpr std::u32string_view kTooManyRecordsMessage = U"これ以上レコードを追加できません。（９９９件まで）";
inline constexpr std::u32string_view kSaveEditsQuestion = U"修正データが保存されていません。保存しますか？";
inline constexpr std::u32string_view kSaveButton = U"保存";
inline constexpr std::u32string_view kDiscardButton = U"破棄";
inline constexpr std::u32string_view kCancelEditsButton = U"キャンセル";

// The seven field boxes, in the order they stand in the window, and the boxes of the second and third joint
// names under 宛名連名 (RenmeiPlus "Y"), which edit parts of the one joint-name item.
enum class EditField { Name, PostNo, Addr1, Addr2, Addr3, Kinmu, Renmei, Renmei2, Renmei3 };
inline constexpr EditField kEditFields[] = {EditField::Name,  EditField::PostNo, EditField::Addr1, EditField::Addr2,
                                            EditField::Addr3, EditField::Kinmu,  EditField::Renmei};
inline constexpr EditField kJointEditFields[] = {EditField::Renmei2, EditField::Renmei3};
inline constexpr int kEditFieldCount = 9;

// The item a box edits; the joint-name boxes all edit Renmei.
std::u32string& FieldOf(AddressRecord& record, EditField field);
const std::u32string& FieldOf(const AddressRecord& record, EditField field);

// Whether a list of `kind` offers the box: the workplace box only to "勤務先" and imports, the joint-name box
// only to "個人連名" and imports.
bool FieldShownFor(std::u32string_view kind, EditField field);

// The new-file layout choice: the kind each of its three options sets (option 0 for anything else).
std::u32string_view FileFormKind(int option);

// Asked before unsaved edits would be lost (exit, opening another list): 保存 (the default) saves the list as
// the editor's save does, 破棄 lets the edits go, キャンセル keeps everything. True when there is nothing to
// lose, the edits were saved, or the user let them go; false also when the save did not reach its file.
bool ConfirmDiscardEdits(AddressBook& book, Host& host);

class RecordEditor {
public:
    // The most records the editor lets a list have: a list of more could be saved but never read again.
    static constexpr int kMaxRecords = AddressBook::kFileRecordLimit;

    RecordEditor(AddressBook& book, Host& host);

    // Runs the new-file layout choice while the editor opens without a kind; it sets the book's FileKind.
    void setChooseLayout(std::function<void()> chooseLayout) { m_chooseLayout = std::move(chooseLayout); }
    // Redraws the main window's card with the record of the index when the editor closes; -1, after every
    // record was deleted, empties it.
    void setShowCard(std::function<void(int index)> showCard) { m_showCard = std::move(showCard); }
    // Told the index of a record just deleted, so that what others keep by record (the marks of records
    // printed in this run) moves up with the records after it.
    void setRecordDeleted(std::function<void(int index)> deleted) { m_deleted = std::move(deleted); }
    // Told, as the editor moves on from a record or closes, that the record's name or postcode is no longer
    // what it was when it was shown, so that what is kept by name and postcode (the sent/received record)
    // can follow it.
    void setRecordRenamed(std::function<void(const AddressRecord& before, const AddressRecord& after)> renamed) {
        m_renamed = std::move(renamed);
    }
    // Called whenever the boxes must show boxes() again (a record shown, added or deleted).
    void setBoxesRefilled(std::function<void()> refilled) { m_refilled = std::move(refilled); }

    // The opening steps: the layout choice when no kind is known, the numbers from the counters, the current
    // record in the boxes.
    void Open();

    int nowRec() const { return m_now; }
    int lastRec() const { return m_last; }
    std::u32string nowRecText() const;
    std::u32string lastRecText() const;
    // Several joint names: 宛名連名, 連名２ and 連名３ each edit one part of the joint-name item.
    void setJointNames(bool on) { m_jointNames = on; }
    bool jointNames() const { return m_jointNames; }

    // What the boxes hold as a record, and the text of one box.
    const AddressRecord& boxes() const { return m_boxes; }
    std::u32string boxText(EditField field) const;
    bool boxesEnabled() const { return m_enabled; }
    bool boxShown(EditField field) const;

    void Top();
    // The record number typed into the number box: that record; below the first or past the last, the edge
    // message of < or > and the record stays.
    void GoTo(int number);
    void PrevRec();
    void NextRec();
    void Last();
    void Add();
    void Del();
    void Save();
    // An imported list written as a standard layout into a file of its own; the list stays the imported one.
    void Convert();
    // The close steps, however the window closes; a second call does nothing.
    void Close();

    // The text of a box changed, typed or filled in: it goes into the current record as it stands.
    void boxChanged(EditField field, std::u32string_view text);
    // A key that delivers a character to a box (Backspace and Enter too), or any other edit by the user.
    void userEdited();

private:
    // The index of the record being edited, or -1 when there is none.
    int editedIndex() const;
    void showCurrentRecord();
    void emptyBoxes(bool enabled);
    void refilled();
    // The editor leaves the record it shows: a changed name or postcode is told.
    void leaveRecord();

    AddressBook& m_book;
    Host& m_host;
    std::function<void()> m_chooseLayout;
    std::function<void(int)> m_showCard;
    std::function<void()> m_refilled;
    std::function<void(int)> m_deleted;
    std::function<void(const AddressRecord&, const AddressRecord&)> m_renamed;
    // The record as it was shown, and its index (-1 for none), to tell a renamed record when leaving it.
    AddressRecord m_shownRecord;
    int m_shownIndex = -1;
    int m_now = 0;
    int m_last = 0;
    AddressRecord m_boxes;
    bool m_enabled = false;
    bool m_closed = false;
    bool m_jointNames = false;
    // Every record was deleted: the card must not go on showing one of them.
    bool m_emptiedByDelete = false;
};

} // namespace varnel
