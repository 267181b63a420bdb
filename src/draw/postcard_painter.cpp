#include "draw/postcard_painter.h"

#include "draw/font_map.h"
#include "draw/placement_painter.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <string>

namespace varnel {

namespace {

const QColor kRed(255, 0, 0);

// Twips become whole pixels as the window placed its controls, so outlines stay one pixel crisp.
int Px(double twips) {
    return int(std::lround(twips / kTwipsPerPixel));
}

QRect PxRect(double left, double top, double width, double height) {
    const int x0 = Px(left), y0 = Px(top);
    return QRect(x0, y0, Px(left + width) - x0, Px(top + height) - y0);
}

// An outline whose lines lie inside the box, `lineWidth` pixels thick.
void Outline(QPainter& p, const QRect& box, const QColor& color, int lineWidth) {
    p.fillRect(QRect(box.left(), box.top(), box.width(), lineWidth), color);
    p.fillRect(QRect(box.left(), box.bottom() - lineWidth + 1, box.width(), lineWidth), color);
    p.fillRect(QRect(box.left(), box.top(), lineWidth, box.height()), color);
    p.fillRect(QRect(box.right() - lineWidth + 1, box.top(), lineWidth, box.height()), color);
}

// A straight horizontal or vertical line from (x1, y1) towards (x2, y2), `lineWidth` pixels across.
void StraightLine(QPainter& p, double x1, double y1, double x2, double y2, const QColor& color, int lineWidth) {
    const int half = lineWidth / 2;
    if (x1 == x2) {
        const int top = Px(std::min(y1, y2)), bottom = Px(std::max(y1, y2));
        p.fillRect(QRect(Px(x1) - half, top, lineWidth, std::max(1, bottom - top)), color);
    } else {
        const int left = Px(std::min(x1, x2)), right = Px(std::max(x1, x2));
        p.fillRect(QRect(left, Px(y1) - half, std::max(1, right - left), lineWidth), color);
    }
}

void DottedOutline(QPainter& p, const QRect& box, const QColor& color) {
    QPen pen(color, 1, Qt::DotLine);
    pen.setCosmetic(true);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(box.adjusted(0, 0, -1, -1));
}

void PaintCard(QPainter& p) {
    const QRect card = PxRect(120, 144, 3708, 5532);
    p.fillRect(card, Qt::white);
    Outline(p, card, Qt::black, 1);
    StraightLine(p, 3840, 180, 3840, 5652, Qt::black, 4);
    StraightLine(p, 180, 5664, 3828, 5664, Qt::black, 4);
}

void PaintTitle(QPainter& p) {
    const QRect box = PxRect(1380, 192, 1368, 204);
    p.fillRect(box, Qt::white);
    // Like the cells, the title keeps its twip size whatever the device's logical dpi.
    const int dpi = p.device() ? p.device()->logicalDpiY() : 96;
    const QFont font = CardFont(QStringLiteral("ＭＳ Ｐゴシック"), dpi > 0 ? 9 * 96.0 / dpi : 9, false);
    // Not clipped to its box: the box was sized to the narrower face of the original system, and the last
    // character of the title would be cut off with the faces installed here. Only white card lies beyond it.
    p.save();
    p.setFont(font);
    p.setPen(kRed);
    p.drawText(QPointF(box.left(), box.top() + QFontMetricsF(font).ascent()), QStringLiteral("郵　便　は　が　き"));
    p.restore();
}

void PaintPostNoBoxes(QPainter& p) {
    for (size_t i = 0; i < kPicturePostBoxLefts.size(); ++i)
        Outline(p, PxRect(kPicturePostBoxLefts[i], kPicturePostBoxTop, kPicturePostBoxWidth, kPicturePostBoxHeight),
                kRed, i < 3 ? 2 : 1);
    StraightLine(p, 2316, 624, 2364, 624, kRed, 2);
}

void PaintStampAndPostmark(QPainter& p) {
    Outline(p, PxRect(300, 300, 636, 780), kRed, 1);

    // A circle shape in a box that is not square takes the shorter side and stays centred.
    const double boxLeft = 300, boxTop = 1284, boxWidth = 636, boxHeight = 612;
    const double diameter = std::min(boxWidth, boxHeight);
    const QRectF circle((boxLeft + (boxWidth - diameter) / 2) / kTwipsPerPixel,
                        (boxTop + (boxHeight - diameter) / 2) / kTwipsPerPixel, diameter / kTwipsPerPixel,
                        diameter / kTwipsPerPixel);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(kRed, 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(circle.adjusted(0.5, 0.5, -0.5, -0.5));
    p.restore();

    struct Stroke {
        double x, y1, y2;
    };
    static constexpr Stroke strokes[14] = {
        {336, 1128, 1368}, {876, 1128, 1368}, {600, 1128, 1248}, {696, 1128, 1260}, {792, 1128, 1308},
        {504, 1128, 1260}, {420, 1128, 1308}, {324, 1812, 2052}, {864, 1824, 2064}, {588, 1920, 2040},
        {684, 1920, 2052}, {780, 1872, 2052}, {492, 1908, 2040}, {408, 1872, 2052},
    };
    for (const Stroke& s : strokes)
        StraightLine(p, s.x, s.y1, s.x, s.y2, kRed, 1);
}

void PaintSasiPostNoBoxes(QPainter& p) {
    for (double left : kPictureSasiBoxLefts)
        DottedOutline(p, PxRect(left, kPictureSasiBoxTop, kPictureSasiBoxWidth, kPictureSasiBoxHeight), kRed);
}

bool Drawable(const PreviewCell& c) {
    // A hand-edited setting can push a cell anywhere; what lies far off the window is simply not drawn.
    constexpr double kFar = 1e7;
    for (double v : {c.left, c.top, c.width, c.height, c.size})
        if (!std::isfinite(v) || std::abs(v) > kFar)
            return false;
    return !c.caption.empty() && c.width > 0 && c.height > 0;
}

bool IsLineBreak(char32_t c) {
    return c == U'\r' || c == U'\n';
}

} // namespace

std::vector<QString> CaptionLines(const std::u32string& caption, bool oneCharacterPerLine) {
    std::vector<QString> lines;
    QString current;
    bool lineOpen = false; // a character went on the current line, or a break asked for an empty one
    for (size_t i = 0; i < caption.size(); ++i) {
        const char32_t c = caption[i];
        if (IsLineBreak(c)) {
            if (c == U'\r' && i + 1 < caption.size() && caption[i + 1] == U'\n')
                ++i;
            if (!oneCharacterPerLine || !lineOpen)
                lines.push_back(current);
            current.clear();
            lineOpen = false;
            continue;
        }
        if (oneCharacterPerLine) {
            lines.push_back(QString::fromUcs4(&c, 1));
            lineOpen = true;
        } else {
            current += QString::fromUcs4(&c, 1);
            lineOpen = true;
        }
    }
    if (!oneCharacterPerLine && lineOpen)
        lines.push_back(current);
    return lines;
}

namespace {

class CellPainter {
public:
    explicit CellPainter(QPainter& p) : m_p(p) {
        const QPaintDevice* device = p.device();
        const int dpi = device ? device->logicalDpiY() : 96;
        // Fonts follow the twip geometry (a point is 20 twips), whatever the device's logical dpi.
        m_pointScale = dpi > 0 ? 96.0 / dpi : 1.0;
        m_p.setPen(Qt::black);
    }

    void paint(const PreviewCell& c, bool vertical) {
        if (!Drawable(c))
            return;
        selectFont(c);
        const QRectF box(c.left / kTwipsPerPixel, c.top / kTwipsPerPixel, c.width / kTwipsPerPixel,
                         c.height / kTwipsPerPixel);
        m_p.setClipRect(box);
        if (!vertical && c.caption.size() > 1) {
            // A horizontal line of text (the sender postcode) wraps inside its box as a label does.
            QString text = QString::fromStdU32String(c.caption);
            text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
            m_p.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
            return;
        }
        const std::vector<QString> lines = CaptionLines(c.caption, vertical);
        double baseline = box.top() + m_ascent;
        double step = m_lineSpacing;
        if (c.bottomAligned && !lines.empty()) {
            // The last line ends on the cell's bottom. A column longer than its cell closes up a little rather
            // than losing its first characters, since the card prints every one of them.
            const double n = double(lines.size());
            if (n > 1 && n * m_lineSpacing > box.height())
                step = std::max(0.0, (box.height() - m_lineSpacing) / (n - 1));
            baseline = box.bottom() - (m_lineSpacing - m_ascent) - (n - 1) * step;
        }
        for (const QString& line : lines) {
            if (baseline - m_ascent > box.bottom())
                break;
            if (!line.isEmpty() && baseline + m_lineSpacing - m_ascent > box.top())
                drawLine(line, QPointF(box.left(), baseline), c.verticalForm);
            baseline += step;
        }
    }

private:
    // The same shaping as the printed card, so that a column shows the glyphs it prints with.
    void drawLine(const QString& line, QPointF baseline, bool verticalForm) {
        double lineAscent = m_ascent;
        const QList<QGlyphRun> runs = ShapeCardText(m_font, line, m_p.device(), verticalForm, &lineAscent);
        const QPointF origin(baseline.x(), baseline.y() - lineAscent);
        for (const QGlyphRun& run : runs)
            m_p.drawGlyphRun(origin, run);
    }

    void selectFont(const PreviewCell& c) {
        // A glyph larger than this shows as a blot clipped by its cell anyway; keeping it bounded keeps the
        // glyph cache small.
        constexpr double kLargestPoints = 500;
        const double size = std::min(c.size, kLargestPoints) * m_pointScale;
        if (m_haveFont && c.face == m_face && size == m_size && c.bold == m_bold)
            return;
        m_face = c.face;
        m_size = size;
        m_bold = c.bold;
        m_haveFont = true;
        m_font = CardFont(QString::fromStdU32String(c.face), size, c.bold);
        m_p.setFont(m_font);
        const QFontMetricsF metrics(m_font, m_p.device());
        m_ascent = metrics.ascent();
        m_lineSpacing = metrics.lineSpacing();
    }

    QPainter& m_p;
    double m_pointScale = 1.0;
    bool m_haveFont = false;
    QFont m_font;
    std::u32string m_face;
    double m_size = 0;
    bool m_bold = false;
    double m_ascent = 0;
    double m_lineSpacing = 0;
};

void PaintCells(QPainter& p, const PreviewLayout& layout) {
    p.save();
    p.setRenderHint(QPainter::TextAntialiasing, true);
    CellPainter cells(p);
    for (CellGroup g : {CellGroup::PostNo, CellGroup::Addr1, CellGroup::Addr2, CellGroup::Addr3, CellGroup::Kinmu,
                        CellGroup::Name, CellGroup::Renmei, CellGroup::NameKeisyou, CellGroup::RenmeiKeisyou,
                        CellGroup::Renmei2, CellGroup::Renmei3, CellGroup::Renmei2Keisyou, CellGroup::Renmei3Keisyou,
                        CellGroup::SasiPostNo, CellGroup::SasiPostNoBox, CellGroup::SasiAddr, CellGroup::SasiName}) {
        // The sender's address and name cells are one character wide: their lines read downwards.
        const bool vertical = g == CellGroup::SasiAddr || g == CellGroup::SasiName;
        for (int i = 0, n = layout.cellsIn(g); i < n; ++i)
            cells.paint(layout.cell(g, i), vertical);
    }
    p.restore();
}

} // namespace

QSize PostcardPictureSize() {
    return QSize(Px(4080), Px(5784));
}

QColor PostcardBackground() {
    return QColor(240, 240, 240);
}

void PaintPostcard(QPainter& painter, const PreviewLayout& layout) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    PaintCard(painter);
    PaintTitle(painter);
    PaintPostNoBoxes(painter);
    PaintStampAndPostmark(painter);
    PaintSasiPostNoBoxes(painter);
    painter.restore();
    PaintCells(painter, layout);
}

QImage RenderPostcard(const PreviewLayout& layout, QSize sizePx) {
    if (sizePx.isEmpty())
        return QImage();
    QImage image(sizePx, QImage::Format_RGB32);
    if (image.isNull())
        return image; // too large to allocate
    image.fill(PostcardBackground());
    QPainter painter(&image);
    PaintPostcard(painter, layout);
    painter.end();
    return image;
}

} // namespace varnel
