// What every window builds with: Qt text of the core's text, and buttons and labels placed as designed.
#pragma once

#include <QRect>
#include <QString>

#include <string_view>

class QFont;
class QLabel;
class QPushButton;
class QWidget;

namespace varnel {

QString Q(std::u32string_view text);

// A window's font in a face named as the settings name faces ("ＭＳ Ｐゴシック"), made on the installed face the
// font map puts in its place, so that what is drawn is the face Qt would have fallen back to.
QFont WindowFont(const QString& storedFace, double pointSize);

// A push button with its control's name, placed in twips; Enter in a box never presses it.
QPushButton* Button(QWidget* parent, const char* name, const QString& caption, double left, double top, double width,
                    double height);
// The same placed in pixels.
QPushButton* Button(QWidget* parent, const QString& name, const QString& caption, QRect rect);

// A label placed in twips.
QLabel* Label(QWidget* parent, const QString& text, double left, double top, double width, double height);
// A label of plain text placed in pixels.
QLabel* Label(QWidget* parent, const QString& text, QRect rect, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);

} // namespace varnel
