// The main window's picture of the postcard. It only paints: the main window owns the layout, changes it
// through DisplayCard and calls update() afterwards. The picture grows with the space the window gives it:
// the card keeps its proportions and every cell keeps its twip geometry, drawn through one scale.
#pragma once

#include "preview/preview_layout.h"

#include <QTransform>
#include <QWidget>

namespace varnel {

class PostcardPicture : public QWidget {
    Q_OBJECT

public:
    explicit PostcardPicture(const PreviewLayout& layout, QWidget* parent = nullptr);

    // The designed size: the part of the window left of the counters and buttons.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // From the designed picture's pixels to this widget's: the largest scale at which the designed picture
    // fits, centred across and at the top of the space left over (level with the buttons).
    QTransform cardTransform() const;
    // Where a cell, or the whole designed picture, is drawn in this widget.
    QRectF drawnCellRect(const PreviewCell& cell) const;
    QRectF drawnPictureRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const PreviewLayout& m_layout;
};

} // namespace varnel
