/*
 * Paints a miniature card from a table of rectangles in twips, which TwipsRect() turns into
 * pixels. The area given at construction decides which outline stands out, and every repaint draws
 * the whole picture afresh.
 */
#include "windows/card_diagram.h"

#include "ui/window_geometry.h"

#include <QPainter>

namespace varnel {

const std::vector<CardDiagramArea>& CardDiagramAreas() {
    static const std::vector<CardDiagramArea> areas = {
        {CardArea::Stamp, QRect(144, 168, 468, 516)},  {CardArea::PostNo, QRect(936, 192, 1620, 300)},
        {CardArea::Addr, QRect(1728, 720, 804, 2796)}, {CardArea::Kinmu, QRect(1488, 720, 204, 2796)},
        {CardArea::Name, QRect(960, 720, 492, 2796)},  {CardArea::Sasi, QRect(120, 1152, 732, 2388)},
    };
    return areas;
}

QColor CardDiagramColour(CardArea area, CardArea own) {
    // Tested first, so the stamp box stays dark red even on its own page.
    if (area == CardArea::Stamp)
        return QColor(128, 0, 0);
    return area == own ? QColor(0, 0, 255) : QColor(192, 192, 192);
}

CardDiagram::CardDiagram(CardArea own, QWidget* parent) : QWidget(parent), m_own(own) {
    setFixedSize(TwipsToPixels(kCardDiagramWidthTwips), TwipsToPixels(kCardDiagramHeightTwips));
}

void CardDiagram::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QColor(128, 128, 128));
    // A one-pixel outline reaches one pixel past the rectangle's size; without the -1 its right
    // and bottom edges would fall outside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    // Each area is drawn after the others in its colour so the blue one is never covered by a grey neighbour.
    for (int pass = 0; pass < 2; ++pass) {
        for (const CardDiagramArea& a : CardDiagramAreas()) {
            // Pass 0 skips the widget's own area and pass 1 skips all the others.
            if ((a.area == m_own) != (pass == 1))
                continue;
            // The stamp box runs from 144 to 612 twips across, 9.6 to 40.8 pixels, rounded to 10
            // and 41: 31 pixels wide.
            const QRect r = TwipsRect(a.twips.x(), a.twips.y(), a.twips.width(), a.twips.height());
            QPen pen(CardDiagramColour(a.area, m_own));
            pen.setWidth(a.area == m_own ? 2 : 1);
            painter.setPen(pen);
            painter.drawRect(r.adjusted(0, 0, -1, -1));
        }
    }
}

} // namespace varnel
