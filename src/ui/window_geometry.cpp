#include "ui/window_geometry.h"

#include "draw/postcard_painter.h"

#include <algorithm>
#include <cmath>

namespace varnel {

namespace {

// How much of a window's top strip must show for the user to reach it and drag it back.
constexpr int kStripHeight = 24;
constexpr int kMinVisibleWidth = 64;
constexpr int kMinVisibleHeight = 12;

} // namespace

int TwipsToPixels(double twips) {
    if (!std::isfinite(twips))
        return 0;
    // Far beyond any screen, but well inside int.
    return int(std::lround(std::clamp(twips / kTwipsPerPixel, -1e7, 1e7)));
}

QRect TwipsRect(double left, double top, double width, double height) {
    const int x = TwipsToPixels(left), y = TwipsToPixels(top);
    return QRect(x, y, TwipsToPixels(left + width) - x, TwipsToPixels(top + height) - y);
}

double PixelsToTwips(int pixels) {
    return pixels * kTwipsPerPixel;
}

QPoint KeptOnScreen(const QRect& frame, const QList<QRect>& screens, const QRect& primary) {
    const QRect strip(frame.left(), frame.top(), frame.width(), std::min(kStripHeight, frame.height()));
    const int needWidth = std::min(kMinVisibleWidth, strip.width());
    const int needHeight = std::min(kMinVisibleHeight, strip.height());
    for (const QRect& screen : screens) {
        const QRect seen = strip.intersected(screen);
        if (!seen.isEmpty() && seen.width() >= needWidth && seen.height() >= needHeight)
            return frame.topLeft();
    }
    QPoint centred = primary.center() - QPoint(frame.width() / 2, frame.height() / 2);
    // A window larger than the screen keeps its title bar on it.
    centred.setX(std::max(centred.x(), primary.left()));
    centred.setY(std::max(centred.y(), primary.top()));
    return centred;
}

} // namespace varnel
