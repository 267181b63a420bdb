// Draws the on-screen postcard: the fixed picture of the card and then the cells of a PreviewLayout.
// One pixel is 15 twips; the painter's origin is the main window's client-area origin, where the cells'
// coordinates start.
#pragma once

#include "card/card_geometry.h"
#include "preview/preview_layout.h"

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

#include <string>
#include <vector>

class QPainter;

namespace varnel {

// The part of the main window left of the counters: 4080 x 5784 twips.
QSize PostcardPictureSize();
// What shows around the card where the window has no control of its own.
QColor PostcardBackground();

void PaintPostcard(QPainter& painter, const PreviewLayout& layout);

// The lines a caption shows as a label would break them: at CR, LF or CR LF, and in a cell one character
// wide after every character as well (a break right after a character then adds no empty line).
std::vector<QString> CaptionLines(const std::u32string& caption, bool oneCharacterPerLine);

// The picture on a window-coloured background; used by the command line and the tests.
QImage RenderPostcard(const PreviewLayout& layout, QSize sizePx = PostcardPictureSize());

} // namespace varnel
