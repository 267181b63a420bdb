// Checking an address list before cards are wasted on it: what the card cuts, what falls off the card or onto
// the postcode boxes (the sender's too) and the stamp, postcodes that will not print as meant, empty and half-width
// fields, and characters the chosen font cannot draw. The check returns its findings as data, each with its wording;
// the windows and the command line only show them.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace varnel {

class AddressBook;
class PostcodeDictionary;
struct AddressRecord;
struct Settings;

// Kinds of problem. New kinds go at the end, each with its row in the table of codes (list_check.cpp).
enum class ProblemKind {
    Cut,              // longer than the cells it is shown or printed in
    OffCard,          // a character's box leaves the card
    OnPostBoxes,      // a character's box lies on the recipient postcode boxes
    OnStamp,          // a character's box lies on the stamp area
    PostNoEmpty,      // no postcode
    PostNoCharacters, // the postcode holds more than digits and the hyphen
    PostNoForm,       // not 123-4567 nor 1234567
    PostNoDigitsLost, // digits that the five-box layout leaves out
    Empty,            // no name, or no first address line
    HalfWidthKana,    // half-width katakana, narrow in a vertical column
    MissingGlyph,     // a character the font cannot draw
    WrongLayout,      // the lines hold another number of items than the kind reads
    HeaderRow,        // the first line names the columns
    PostNoDictionary, // a postcode the postcode dictionary does not know, or one of another prefecture or city
    Overlap,          // address characters printed closer than their size: each covers part of the next
    OnSasiPostBoxes,  // a character's box lies on the sender's postcode boxes of a New-Year card
    PostNoMended,     // an imported postcode that reading brought into form (〒, another dash, a lost leading 0)
    JointCount,       // more joint names than a card prints (RenmeiPlus "Y")
    HonorificUnknown, // a bracket that looks like an honorific of one's own but is none the card knows
    OnSender,         // a recipient character lies on a character of the sender block
};

// The field a problem is about; None for the list as a whole.
enum class ProblemField { None, Name, PostNo, Addr1, Addr2, Addr3, Kinmu, Renmei, Keisyou, Sasi, Renmei2, Renmei3 };

struct ListProblem {
    int record = 0; // 1-based; 0 for the list as a whole and for the sender block, which every card shares
    ProblemField field = ProblemField::None;
    ProblemKind kind = ProblemKind::Cut;
    std::u32string value; // the characters concerned (the part cut, the character off the card, ...)
    int count = 0;        // the length, cell or item count found
    int limit = 0;        // the limit it passes, or the item count expected
    std::u32string message;

    bool operator==(const ListProblem&) const = default;
};

// The problem code of the command line ("cut", "off-card", ...).
std::string_view ProblemCode(ProblemKind kind);
// The field's name as the record spells it ("Addr1"), "-" for None.
std::string_view ProblemFieldName(ProblemField field);
// The field as the windows call it ("住所１").
std::u32string_view ProblemFieldLabel(ProblemField field);

// A whole number in full-width digits, as the messages write numbers.
std::u32string FullWidthNumber(int value);

// Which characters a face can draw. The drawing layer knows the installed fonts and answers.
class GlyphCoverage {
public:
    virtual ~GlyphCoverage() = default;
    virtual bool canDraw(const std::u32string& face, char32_t c) = 0;
};

// Checks records against one set of settings. The print engine's placements are taken as they are, so
// what is checked is what would be printed.
class ListChecker {
public:
    // `glyphs` may be null: characters are then not checked against the fonts.
    ListChecker(const Settings& settings, GlyphCoverage* glyphs);
    ~ListChecker();
    ListChecker(const ListChecker&) = delete;
    ListChecker& operator=(const ListChecker&) = delete;

    // Postcodes are also checked against this dictionary (null or not loaded: they are not).
    void setPostcodes(const PostcodeDictionary* postcodes);
    // The records were imported with honorific items: every bracket at a name's end came from one, so one the
    // card does not know is reported whatever it holds.
    void setImportedHonorifics(bool imported);

    // The problems of one record, numbered `recordNumber`. `jointName`, when given, stands in for the record's
    // joint name, as a pending simple joint name does on the card.
    std::vector<ListProblem> checkRecord(const AddressRecord& record, int recordNumber,
                                         const std::u32string* jointName = nullptr);
    // What every card shares: the sender block, and address columns whose characters overlap at the settings'
    // pitch and size. Their problems carry record 0.
    std::vector<ListProblem> checkSender();

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

// The problems of the records of a book, each worked out once and kept while neither the record nor the
// settings change; for views that ask about the same records again and again (a list, a status line).
class RecordProblemCache {
public:
    // `postcodes`, when given, is the dictionary the postcodes are also checked against.
    explicit RecordProblemCache(GlyphCoverage* glyphs, const PostcodeDictionary* postcodes = nullptr);
    ~RecordProblemCache();

    // The problems of entry `index` of the book as record number index + 1 (none for an index outside the
    // book's current list).
    const std::vector<ListProblem>& problems(const AddressBook& book, int index, const Settings& settings);

private:
    GlyphCoverage* m_glyphs;
    const PostcodeDictionary* m_postcodes;
    std::unique_ptr<Settings> m_settings;
    std::unique_ptr<ListChecker> m_checker;
    std::vector<std::unique_ptr<AddressRecord>> m_records;
    std::vector<std::vector<ListProblem>> m_problems;
    const std::vector<ListProblem> m_none;
};

// Every record of the book's current list (1 to the record count), the sender block first.
std::vector<ListProblem> CheckBook(const AddressBook& book, const Settings& settings, GlyphCoverage* glyphs,
                                   const PostcodeDictionary* postcodes = nullptr);
// The number of problems of each record of the book's current list: element i for record i + 1.
std::vector<int> ProblemCounts(const AddressBook& book, const Settings& settings, GlyphCoverage* glyphs,
                               const PostcodeDictionary* postcodes = nullptr);

// The status line of a card: the first problem and how many more ("…（２５文字）ほか２件"); empty when none.
std::u32string ProblemSummary(const std::vector<ListProblem>& problems);

} // namespace varnel
