// The on-screen postcard: a fixed set of character cells that one record fills. A computation over a cell
// model; the postcard picture widget paints it.
#pragma once

#include <string>
#include <vector>

namespace varnel {

class AddressBook;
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
};

class PreviewLayout {
public:
    PreviewLayout(); // the cells as the picture places them, all empty

    // Start-up preparation of the cells (sizes and base tops).
    void InitDisplay();
    // Lays entry `index` (0..1000) out on the cells; an index outside the book empties the card.
    void DisplayCard(int index, const AddressBook& book, const Settings& settings);
    // An empty card: every caption emptied, nothing else changed.
    void ClearCard();

    // Every cell with its name as the command line prints it ("txtPostNo(0)", "txtSasiPostNo", ...), in a
    // fixed order.
    struct NamedCell {
        std::string name;
        const PreviewCell* cell;
    };
    std::vector<NamedCell> cells() const;

private:
};

} // namespace varnel
