// The format description window frmSetsumei: the layouts an address list may have, in four framed blocks of
// fixed text. Nothing in it can be edited; ＯＫ closes it.
#pragma once

#include <QColor>
#include <QDialog>

#include <string_view>
#include <vector>

namespace varnel {

struct FormatDescriptionLine {
    enum class Colour { Normal, Blue, Red };
    Colour colour;
    std::u32string_view text;
};

struct FormatDescriptionBlock {
    std::u32string_view title;
    std::vector<FormatDescriptionLine> lines;
};

// The four blocks from top to bottom.
const std::vector<FormatDescriptionBlock>& FormatDescriptionBlocks();
// The colour a line is drawn in; Normal is the palette's text colour.
QColor FormatDescriptionColour(FormatDescriptionLine::Colour colour, const QColor& normal);

class FormatDescriptionWindow : public QDialog {
    Q_OBJECT

public:
    explicit FormatDescriptionWindow(QWidget* parent = nullptr);
};

} // namespace varnel
