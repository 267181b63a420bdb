#include "draw/placement_painter.h"

#include "draw/font_map.h"
#include "draw/vertical_forms.h"
#include "pdf/glyph_page.h"
#include "print/print_engine.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QRectF>
#include <QTextLayout>

#include <algorithm>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <cmath>

namespace varnel {

namespace {

// Further than this from the origin a text is on no sheet; a hand-edited setting got there.
constexpr double kFarOffMm = 5000;
// Above this a single character is bigger than any card; the font engine is spared such sizes.
constexpr float kLargestPoints = 2000;

constexpr double kPostBoxTopMm = kCardTopMm;
constexpr QRectF kStampAreaMm{kStampLeftMm, kStampTopMm, kStampWidthMm, kStampHeightMm};
constexpr double kGuideLineMm = 0.2;

bool SameRoundingAt(QPointF a, QPointF b) {
    return SamePrintedRounding(a.x(), b.x()) && SamePrintedRounding(a.y(), b.y());
}

bool Usable(double v) {
    return std::isfinite(v) && std::abs(v) < kFarOffMm;
}

} // namespace

void KeepHeapForDocuments() {
#ifdef __GLIBC__
    static const bool kept = [] {
        // The PDF writer reads each page's content into a buffer of 16 MB before compressing it; that buffer
        // stays below this and so comes from the heap, where it is reused, only its few touched pages real.
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TRIM_THRESHOLD, 128 << 20);
        return true;
    }();
    (void)kept;
#endif
}

QPointF DeviceUnitsPerMm(const QPainter& painter) {
    const QPaintDevice* device = painter.device();
    if (!device)
        return {1, 1};
    return {device->logicalDpiX() / 25.4, device->logicalDpiY() / 25.4};
}

PlacementPainter::DeviceFont& PlacementPainter::deviceFont(const TextPlacement& p, QPainter& painter) {
    QPaintDevice* device = painter.device();
    const double dpi = device ? device->logicalDpiY() : 0;
    if (device != m_device || dpi != m_deviceDpi) {
        m_fonts.clear();
        m_device = device;
        m_deviceDpi = dpi;
    }
    FontKey key{p.fontName, std::min(p.fontSize, kLargestPoints), p.bold, p.italic};
    auto it = m_fonts.find(key);
    if (it == m_fonts.end()) {
        DeviceFont made;
        made.font = CardFont(QString::fromStdU32String(key.face), key.size, key.bold, key.italic);
        const QStringList families = made.font.families();
        if (!families.isEmpty() && QFontDatabase::hasFamily(families.first())) {
            made.alone = made.font;
            made.alone.setFamilies({families.first()});
            made.aloneFace = QRawFont::fromFont(made.alone);
        }
        // The ascent of the first face, which is the whole font's too.
        made.ascent = QFontMetricsF(made.aloneFace.isValid() ? made.alone : made.font, device).ascent();
        it = m_fonts.emplace(std::move(key), std::move(made)).first;
    }
    return it->second;
}

QList<QGlyphRun> ShapeCardText(const QFont& font, const QString& text, QPaintDevice* device, bool verticalForm,
                               double* lineAscent) {
    QTextLayout layout(text, font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
    QList<QGlyphRun> runs = layout.glyphRuns();
    if (verticalForm)
        UseVerticalForms(runs, text.toStdU32String());
    if (lineAscent && line.isValid())
        *lineAscent = line.ascent();
    return runs;
}

const PlacementPainter::ShapedText& PlacementPainter::shaped(DeviceFont& font, const TextPlacement& p,
                                                             QPainter& painter) {
    auto& texts = p.verticalForm ? font.verticalTexts : font.texts;
    auto it = texts.find(p.text);
    if (it != texts.end())
        return it->second;
    ShapedText made;
    made.lineAscent = font.ascent;
    const bool whole = font.aloneFace.isValid() && std::all_of(p.text.begin(), p.text.end(), [&](char32_t c) {
                           return font.aloneFace.supportsCharacter(c);
                       });
    made.runs = ShapeCardText(whole ? font.alone : font.font, QString::fromStdU32String(p.text), painter.device(),
                              p.verticalForm, &made.lineAscent);
    return texts.emplace(p.text, std::move(made)).first->second;
}

void PlacementPainter::draw(QPainter& painter, const std::vector<TextPlacement>& placements, QPointF offsetMm) {
    const QPointF perMm = DeviceUnitsPerMm(painter);
    for (const TextPlacement& p : placements) {
        const double x = double(p.x) + offsetMm.x();
        const double y = double(p.y) + offsetMm.y();
        if (p.text.empty() || !Usable(x) || !Usable(y) || !std::isfinite(p.fontSize))
            continue;
        DeviceFont& font = deviceFont(p, painter);
        const ShapedText& text = shaped(font, p, painter);
        // The line was laid out with its top at 0; move it so that its baseline sits one font ascent
        // below the cell's top, whatever fallback face a character came from.
        const QPointF origin(x * perMm.x(), y * perMm.y() + font.ascent - text.lineAscent);
        for (const QGlyphRun& run : text.runs)
            m_column.add(painter, run, origin);
    }
    m_column.flush(painter);
}

void PlacementPainter::Column::add(QPainter& painter, const QGlyphRun& run, QPointF origin) {
    if (!glyphs.isEmpty() && (!(run.rawFont() == font) || origin.x() != columnX))
        flush(painter);
    columnX = origin.x();
    if (glyphs.isEmpty())
        font = run.rawFont();
    const QList<quint32> runGlyphs = run.glyphIndexes();
    const QList<QPointF> runPositions = run.positions();
    for (qsizetype i = 0; i < runGlyphs.size() && i < runPositions.size(); ++i) {
        const QPointF at = origin + runPositions[i];
        // Characters stacked on one place (a joint name with no name positions left to cover) stay apart too.
        if (!positions.isEmpty() && (!SameRoundingAt(positions.back(), at) || positions.back() == at))
            flush(painter);
        if (glyphs.isEmpty())
            font = run.rawFont();
        glyphs.push_back(runGlyphs[i]);
        positions.push_back(at);
    }
}

void PlacementPainter::Column::flush(QPainter& painter) {
    if (glyphs.isEmpty())
        return;
    QGlyphRun run;
    run.setRawFont(font);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    if (observer)
        observer(run);
    // The positions already hold the origins, exactly as drawGlyphRun would have added them.
    painter.drawGlyphRun(QPointF(0, 0), run);
    glyphs.clear();
    positions.clear();
}

void DrawCardGuides(QPainter& painter, QPointF cardMm) {
    const QPointF perMm = DeviceUnitsPerMm(painter);
    auto toDevice = [&](const QRectF& mm) {
        return QRectF((mm.x() + cardMm.x()) * perMm.x(), (mm.y() + cardMm.y()) * perMm.y(), mm.width() * perMm.x(),
                      mm.height() * perMm.y());
    };
    painter.save();
    QPen pen(Qt::red);
    pen.setWidthF(kGuideLineMm * perMm.x());
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The outline is drawn inside the card so that its line is not cut off at the page's edge; a page
    // a fraction of a millimetre smaller than the card (page sizes are kept in whole points) keeps it too.
    double width = kCardWidthMm;
    double height = kCardHeightMm;
    if (const QPaintDevice* device = painter.device()) {
        width = std::min(width, device->width() / perMm.x() - cardMm.x());
        height = std::min(height, device->height() / perMm.y() - cardMm.y());
    }
    const double inset = kGuideLineMm / 2;
    painter.drawRect(toDevice(QRectF(inset, inset, width - 2 * inset, height - 2 * inset)));
    for (float left : kSevenPostBoxLefts)
        painter.drawRect(toDevice(QRectF(left, kPostBoxTopMm, kPostBoxWidth, kPostBoxHeightMm)));
    for (float centre : kSasiPostBoxCentres)
        painter.drawRect(toDevice(QRectF(centre - kSasiPostBoxWidth / 2,
                                         kPostBoxTopMm + kSasiPostBoxCentreY - kSasiPostBoxHeight / 2,
                                         kSasiPostBoxWidth, kSasiPostBoxHeight)));
    painter.drawRect(toDevice(kStampAreaMm));
    painter.restore();
}

} // namespace varnel
