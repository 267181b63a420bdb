// Window geometry in twips as the windows were designed, turned into pixels at 15 twips per pixel, and the
// rule that keeps a stored window position on a screen the user can see.
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

namespace varnel {

// Whole pixels for a place in twips; a box's right and bottom edges are rounded, not its size, so boxes that
// touch in twips touch on screen.
int TwipsToPixels(double twips);
QRect TwipsRect(double left, double top, double width, double height);
double PixelsToTwips(int pixels);

// Where a window of `frame` goes: its own place while its top strip (the title bar, the part needed to drag
// it) shows on one of `screens`; otherwise centred on `primary`.
QPoint KeptOnScreen(const QRect& frame, const QList<QRect>& screens, const QRect& primary);

// Names a control of a designed window and puts it at its place in twips (relative to its parent).
template <typename Widget>
Widget* PlaceControl(Widget* widget, const char* name, double left, double top, double width, double height) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(TwipsRect(left, top, width, height));
    return widget;
}

} // namespace varnel
