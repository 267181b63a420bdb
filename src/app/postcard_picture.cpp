#include "app/postcard_picture.h"

#include "draw/postcard_painter.h"

#include <QPainter>

#include <algorithm>

namespace varnel {

namespace {

// The button column starts at 4056 twips and overlaps the last two pixels of the 4080-twip picture, where only
// window background lies; the picture scales on the part the column leaves free.
QSize DesignedPictureSize() {
    return QSize(270, PostcardPictureSize().height());
}

} // namespace

PostcardPicture::PostcardPicture(const PreviewLayout& layout, QWidget* parent) : QWidget(parent), m_layout(layout) {
    setObjectName(QStringLiteral("picPostcard"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setFocusPolicy(Qt::NoFocus);
}

QSize PostcardPicture::sizeHint() const {
    return DesignedPictureSize();
}

QSize PostcardPicture::minimumSizeHint() const {
    return DesignedPictureSize();
}

QTransform PostcardPicture::cardTransform() const {
    const QSize designed = DesignedPictureSize();
    const double scale =
        std::max(0.01, std::min(double(width()) / designed.width(), double(height()) / designed.height()));
    // At the designed size nothing moves, not even by rounding.
    if (size() == designed)
        return QTransform();
    const double dx = (width() - designed.width() * scale) / 2;
    return QTransform(scale, 0, 0, scale, dx, 0);
}

QRectF PostcardPicture::drawnCellRect(const PreviewCell& cell) const {
    return cardTransform().mapRect(QRectF(cell.left / kTwipsPerPixel, cell.top / kTwipsPerPixel,
                                          cell.width / kTwipsPerPixel, cell.height / kTwipsPerPixel));
}

QRectF PostcardPicture::drawnPictureRect() const {
    return cardTransform().mapRect(QRectF(QPointF(0, 0), QSizeF(DesignedPictureSize())));
}

void PostcardPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setTransform(cardTransform());
    if (!cardTransform().isIdentity())
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    PaintPostcard(painter, m_layout);
}

} // namespace varnel
