/*
 * Paints the postcard preview at a fixed size, passing the layout to PaintPostcard on each paint
 * event.
 */
#include "preview/postcard_picture.h"

#include "preview/postcard_painter.h"

#include <QPainter>

namespace varnel {

// Only a reference is kept, so the layout must outlive this widget.
PostcardPicture::PostcardPicture(const PreviewLayout& layout, QWidget* parent) : QWidget(parent), m_layout(layout) {
    setObjectName(QStringLiteral("picPostcard"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize PostcardPicture::sizeHint() const {
    return PostcardPictureSize();
}

QSize PostcardPicture::minimumSizeHint() const {
    return PostcardPictureSize();
}

void PostcardPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintPostcard(painter, m_layout);
}

} // namespace varnel
