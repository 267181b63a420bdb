// The on-screen postcard: a fixed set of character cells that one record fills. A computation over a cell
// model; the postcard picture widget paints it.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace varnel {

class AddressBook;
class PostcodeDictionary;
struct AddressRecord;
struct Settings;

struct PreviewCell {
    double left = 0; // twips from the top-left corner of the main window's client area
    double top = 0;
    double width = 0;
    double height = 0;
    std::u32string face;
    double size = 0; // points
    bool bold = false;
    std::u32string caption;
    // The caption stands in a vertical column (one character per line): its characters are drawn with the
    // font's vertical forms where they have one. Which glyph is drawn, never where.
    bool verticalForm = false;
    // The caption's lines are laid out upwards from the cell's bottom, its last line ending there: the sender's
    // lines on a New-Year card, which end above the sender boxes. Where the lines go, never which glyph.
    bool bottomAligned = false;
};

// The screen scale of a printed point size: Int(p x 0.78 + 0.5).
double PreviewFontSize(double points);
// Distance between address cells for `addrKeta` characters over 4000 twips; 0 when there is no column.
int AddrPitch(int addrKeta);
// Distance between name cells when name and honorific share 3800 twips; 0 when both are empty.
int NamePitch(std::size_t honorificLength, std::size_t nameLength);
// The picture's Left for an address column printed at x millimetres: 80, 72, 64 and 56 are the Lefts of the
// three address columns and the workplace (3216, 2880, 2568, 2256), and a column between them lies between.
double AddrColumnLeft(double x);

// The arrays of cells, as the main window names them.
enum class CellGroup {
    PostNo,
    Addr1,
    Addr2,
    Addr3,
    Kinmu,
    Name,
    Renmei,
    NameKeisyou,
    RenmeiKeisyou,
    Renmei2, // the second and third joint names and their honorifics (RenmeiPlus "Y")
    Renmei3,
    Renmei2Keisyou,
    Renmei3Keisyou,
    SasiPostNo,
    SasiPostNoBox,
    SasiAddr,
    SasiName,
};

class PreviewLayout {
public:
    static constexpr int kPostNoCells = 7;
    static constexpr int kAddrCells = 20; // per address line and for the workplace, as the picture has them
    static constexpr int kNameCells = 10; // name and joint name each
    static constexpr int kKeisyouCells = 3;
    static constexpr int kSasiAddrLines = 3;
    static constexpr int kSasiNameLines = 2;
    static constexpr int kSasiPostNoBoxes = 7;

    PreviewLayout(); // the cells as the picture places them, all empty

    // Start-up preparation of the cells (sizes and base tops). Called once: it grows the cells it is given.
    void InitDisplay();
    // Lays entry `index` (0..1000) out on the cells; an index outside the book empties the card.
    void DisplayCard(int index, const AddressBook& book, const Settings& settings);
    // The dictionary that confirms where a long address line may break (AddrFit "Y"); null: none.
    void setPostcodes(const PostcodeDictionary* postcodes) { m_postcodes = postcodes; }
    // The same dictionary for the printed card, so that it breaks where the card on screen does.
    const PostcodeDictionary* postcodes() const { return m_postcodes; }
    // An empty card: every caption emptied, nothing else changed.
    void ClearCard();

    // Every cell with its name as the command line prints it ("txtPostNo(0)", "txtSasiPostNo", ...), in a
    // fixed order.
    struct NamedCell {
        std::string name;
        const PreviewCell* cell;
    };
    std::vector<NamedCell> cells() const;

    // Cell `i` of a group; throws std::out_of_range for an index the group does not have.
    const PreviewCell& cell(CellGroup group, int i = 0) const;
    // The cells the picture has in a group.
    static int cellCount(CellGroup group);
    // The cells a group has now: with AddrFit "Y" an address line that continues in further columns, or a
    // closed-up workplace, has its array continued past the picture's cells.
    int cellsIn(CellGroup group) const;

    // Where cell 0 of the address, workplace and name columns stands before the fine offsets.
    int AddrTopBase() const { return m_addrTopBase; }
    int KinmuTopBase() const { return m_kinmuTopBase; }
    int NameTopBase() const { return m_nameTopBase; }

private:
    const PreviewCell* group(CellGroup group) const;

    void DisplayPostNo(const std::u32string& postNo, const Settings& settings);
    void DisplayAddr(const std::u32string& addr1, const std::u32string& addr2, const std::u32string& addr3,
                     const Settings& settings);
    void DisplayKinmu(const std::u32string& kinmu, const Settings& settings);
    // The address and workplace columns with AddrFit "Y", each cell at its column's left, pitch and size.
    void DisplayFitColumns(const AddressRecord& record, const Settings& settings);
    // Back to the picture's cells of the address and workplace columns, emptied.
    void ResetAddrCells(const Settings& settings);
    // Returns the name's pitch; 0 with nothing placed when name and honorific are both empty.
    int DisplayName(const std::u32string& sN, std::size_t honLength, const Settings& settings);
    // Returns the number of joint-name characters shown (E).
    std::size_t DisplayRenmei(const std::u32string& j, std::size_t storedNameLength, int namePitch,
                              const Settings& settings);
    void DisplayKeisyou(const std::u32string& hon, std::size_t nameLength, int namePitch, bool withRenmei,
                        const Settings& settings);
    // Up to three joint names, each in a column of its own level with the given name, their honorifics on the
    // name's honorific row (RenmeiPlus "Y").
    void DisplayJointNames(const std::u32string& source, const std::u32string& sN, std::u32string_view hon,
                           int namePitch, const Settings& settings);
    void DisplaySasi(const Settings& settings);
    void MarkVerticalForms(const Settings& settings);

    std::array<PreviewCell, kPostNoCells> m_postNo;
    std::array<std::vector<PreviewCell>, 3> m_addr; // kAddrCells each, more while a line continues
    std::vector<PreviewCell> m_kinmu;
    std::array<PreviewCell, kNameCells> m_name;
    std::array<PreviewCell, kNameCells> m_renmei;
    std::array<PreviewCell, kKeisyouCells> m_nameKeisyou;
    std::array<PreviewCell, kKeisyouCells> m_renmeiKeisyou;
    std::array<PreviewCell, kNameCells> m_renmei2;
    std::array<PreviewCell, kNameCells> m_renmei3;
    std::array<PreviewCell, kKeisyouCells> m_renmei2Keisyou;
    std::array<PreviewCell, kKeisyouCells> m_renmei3Keisyou;
    PreviewCell m_sasiPostNo;
    // One digit each, centred in the sender postcode boxes, when the sender postcode goes into them.
    std::array<PreviewCell, kSasiPostNoBoxes> m_sasiPostNoBox;
    std::array<PreviewCell, kSasiAddrLines> m_sasiAddr;
    std::array<PreviewCell, kSasiNameLines> m_sasiName;

    // Zero until InitDisplay takes them from the picture.
    int m_addrTopBase = 0;
    int m_kinmuTopBase = 0;
    int m_nameTopBase = 0;
    const PostcodeDictionary* m_postcodes = nullptr;
};

} // namespace varnel
