// The small card picture of the settings dialog's element pages: the areas of a card in outline, the page's own
// element in blue, the others in light grey, the stamp box in dark red.
#pragma once

#include <QColor>
#include <QRect>
#include <QWidget>

#include <vector>

namespace varnel {

enum class CardArea { Stamp, PostNo, Addr, Kinmu, Name, Sasi };

struct CardDiagramArea {
    CardArea area;
    QRect twips; // from the card's top-left corner
};

// The card's size and areas in twips.
inline constexpr int kCardDiagramWidthTwips = 2748;
inline constexpr int kCardDiagramHeightTwips = 4044;
const std::vector<CardDiagramArea>& CardDiagramAreas();
// The outline colour of `area` on the page that is about `own`.
QColor CardDiagramColour(CardArea area, CardArea own);

class CardDiagram : public QWidget {
    Q_OBJECT

public:
    CardDiagram(CardArea own, QWidget* parent = nullptr);
    CardArea own() const { return m_own; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CardArea m_own;
};

} // namespace varnel
