// Drawing a card's placement list with QPainter: millimetres become device units, and each text goes with
// the top-left corner of its character cell at the placement's point. Nothing is measured but the ascent.
#pragma once

#include "card/card_geometry.h"
#include "print/text_placement.h"

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QString>

#include <functional>
#include <map>
#include <unordered_map>
#include <vector>

class QPaintDevice;
class QPainter;

namespace varnel {

class PlacementPainter {
public:
    // Draws the placements on the painter's device with `offsetMm` added to every position. Placements
    // whose numbers are unusable (not finite, far off any sheet) are left out rather than drawn somewhere.
    void draw(QPainter& painter, const std::vector<TextPlacement>& placements, QPointF offsetMm = {});

    // Called with every glyph run as it goes to the device, its positions holding the origins: lets a check
    // see the very glyphs, fonts and places drawn. Drawing is the same with or without it.
    using RunObserver = std::function<void(const QGlyphRun&)>;
    void setRunObserver(RunObserver observer) { m_column.observer = std::move(observer); }

private:
    struct FontKey {
        std::u32string face;
        float size;
        bool bold;
        bool italic;
        auto operator<=>(const FontKey&) const = default;
    };
    // A text shaped once: its glyphs, and the ascent of the line they were laid out on.
    struct ShapedText {
        QList<QGlyphRun> runs;
        double lineAscent = 0;
    };
    struct DeviceFont {
        QFont font;
        // The same font naming its first (installed) face alone, and that face: a text it draws whole is shaped
        // with it, so Qt never sorts every installed font for fallbacks the text does not need. Its glyphs and
        // measures are the same as the whole font's.
        QFont alone;
        QRawFont aloneFace;
        double ascent = 0; // device units
        std::unordered_map<std::u32string, ShapedText> texts;
        std::unordered_map<std::u32string, ShapedText> verticalTexts; // with the vertical forms
    };
    DeviceFont& deviceFont(const TextPlacement& p, QPainter& painter);
    const ShapedText& shaped(DeviceFont& font, const TextPlacement& p, QPainter& painter);

    // Fonts are made once per face and size and each character is shaped once per font, not once per
    // placement: a card has about a hundred texts in five or six fonts, and a run has hundreds of cards
    // that share most of their characters.
    std::map<FontKey, DeviceFont> m_fonts;

    // Consecutive characters in one face and size (a column, or the address lines one after another) go to
    // the device as one glyph run with the positions inside it: one text object in a PDF page, not one per
    // character.
    struct Column {
        QRawFont font;
        QList<quint32> glyphs;
        QList<QPointF> positions;
        double columnX = 0;
        RunObserver observer;
        void add(QPainter& painter, const QGlyphRun& run, QPointF origin);
        void flush(QPainter& painter);
    };
    Column m_column;
    const void* m_device = nullptr;
    double m_deviceDpi = 0;
};

// The glyphs of `text` in `font` laid out as one line with its top at 0, without wrapping, and with the
// vertical form of a single character that takes one when `verticalForm` is set. The PDF, the printer and
// the on-screen card all draw their text from here.
QList<QGlyphRun> ShapeCardText(const QFont& font, const QString& text, QPaintDevice* device, bool verticalForm,
                               double* lineAscent = nullptr);

// Thin red lines for checking a layout against a real card: the card's outline, the seven postcode boxes,
// the sender's seven boxes and the stamp area, with the card's top-left corner at `cardMm`. The same
// drawing for `print --guides` and the test print.
void DrawCardGuides(QPainter& painter, QPointF cardMm = {});

// Keeps the allocator from handing memory back to the system after every page of a document: each page's
// compression takes and frees large buffers, which glibc would otherwise map and unmap, or trim
// off the heap's top, page after page. Process-wide; called when a document starts.
void KeepHeapForDocuments();

// Device units per millimetre of the painter's device, across and down.
QPointF DeviceUnitsPerMm(const QPainter& painter);

} // namespace varnel
