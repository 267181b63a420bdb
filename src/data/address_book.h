// The one body of address data: the records of the list read last, its kind, the print-run counters
// and the simple joint name that may stand in for a record's joint name on the next card.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace varnel {

struct ImportSource;

struct AddressRecord {
    std::u32string Name;
    std::u32string PostNo;
    std::u32string Addr1;
    std::u32string Addr2;
    std::u32string Addr3;
    std::u32string Kinmu;
    std::u32string Renmei;
    // An imported postcode that reading mended (CleanPostNo), as the list holds it; empty when it was read as
    // it stands. The check shows the user each mend while the postcode is still the mended one.
    std::u32string PostNoRead;
    // An import's notes item (InportBikou), read for the marks it may hold; never printed or saved.
    std::u32string Bikou;
    // The line of the imported file the record was read from (ImportSource::lines), -1 for a record of a
    // standard list or one added in the editor. It moves with the record, so a save finds each record's line
    // whatever the editor inserted or deleted before it. No part of the record's content.
    int SourceLine = -1;

    bool operator==(const AddressRecord& o) const {
        return Name == o.Name && PostNo == o.PostNo && Addr1 == o.Addr1 && Addr2 == o.Addr2 && Addr3 == o.Addr3 &&
               Kinmu == o.Kinmu && Renmei == o.Renmei && PostNoRead == o.PostNoRead && Bikou == o.Bikou;
    }
};

namespace file_kind {
inline constexpr std::u32string_view Kojin = U"個人標準";
inline constexpr std::u32string_view Renmei = U"個人連名";
inline constexpr std::u32string_view Kinmu = U"勤務先";
inline constexpr std::u32string_view Inport = U"インポート";
} // namespace file_kind

inline constexpr std::u32string_view kKaniRenmeiOn = U"ON";

// A print-run counter: unset until the first file is read, and then a whole number. The panel text is the
// form the last writer chose (plain after a file is read, sign-place after Print / Skip / Back).
class Counter {
public:
    bool isSet() const { return m_set; }
    int value() const { return m_set ? m_value : 0; }
    const std::u32string& panelText() const { return m_text; }

    void setPlain(int value);
    void setSignPlace(int value);
    void unset();

private:
    bool m_set = false;
    int m_value = 0;
    std::u32string m_text;
};

class AddressBook {
public:
    static constexpr int kEntries = 1001; // indices 0 to 1000
    static constexpr int kLastIndex = kEntries - 1;
    static constexpr int kFileRecordLimit = 999; // the most records one file may bring

    // Entry by index; the index is checked, and an index outside 0..1000 is a programming error.
    AddressRecord& entry(int index);
    const AddressRecord& entry(int index) const;
    static bool isEntryIndex(int index) { return index >= 0 && index <= kLastIndex; }

    // The index of the current record: current record number - 1, held in 16 bits (-1 while unset).
    int currentIndex() const { return static_cast<short>(NowCount.value() - 1); }
    // True when the current record is one of the valid records of the current list.
    bool hasCurrentRecord() const;

    std::u32string FileKind;
    // The file the loaded list was read from (or saved to last), as the system names it; empty for a list
    // begun in the editor. A save proposes it, so the list goes back where it came from.
    std::string FilePath;
    // An imported list read one record per line: its file as it stands, so a save writes fixes back into it.
    std::shared_ptr<const ImportSource> Source;
    Counter NowCount;
    Counter RecordCount;
    Counter PrintCount;
    Counter SkipCount;
    std::u32string KaniRenmeiText;
    std::u32string KaniRenmeiFlag;
    // The record editor's unsaved-edits flag: "ON" once a record was edited, "OFF" after a save reached its
    // file. It lives with the records it guards, for the whole run.
    std::u32string SyuseiFlag;

    // OK of the simple joint name window: a non-empty entry becomes pending, trailing spaces dropped;
    // an entry of spaces only clears both.
    void setSimpleJointName(std::u32string_view typed);
    // Cancel of that window: nothing pending, the text kept for next time.
    void cancelSimpleJointName() { KaniRenmeiFlag.clear(); }
    bool simpleJointNamePending() const { return KaniRenmeiFlag == kKaniRenmeiOn; }
    // The pending simple joint name for the next card; empty when none is pending.
    std::u32string_view pendingJointName() const {
        return simpleJointNamePending() ? std::u32string_view(KaniRenmeiText) : std::u32string_view();
    }
    // A card printed with it: the name was for that card alone; the text is kept for the window.
    void simpleJointNamePrinted() { KaniRenmeiFlag.clear(); }

private:
    std::array<AddressRecord, kEntries> m_records;
};

} // namespace varnel
