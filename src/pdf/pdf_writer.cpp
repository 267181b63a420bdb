/*
 * Builds a PDF 1.4 document in memory out of pages of positioned glyphs. The constructor writes
 * the fixed objects. Each addPage then turns its runs into a content stream and numbers glyphs per
 * face as they first appear, and finish embeds the faces, then writes the page tree,
 * cross-reference table and trailer. A face is embedded as a new TrueType font with only the
 * glyphs used: FreeType outline to path, path to quadratic points, points to font tables. Output
 * and object offsets grow together in one State, so pages must come before finish, and a failure
 * ends the document for good.
 */
#include "pdf/pdf_writer.h"

#include "card/card_geometry.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H
#include <zlib.h> // zlib: the page contents and the font programs are compressed (Flate)

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <limits>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

namespace varnel {

namespace {

// --- Numbers -------------------------------------------------------------------------------------------

void AppendNumber(std::string& out, double v) {
    // Values that are not finite, or whose whole part would not fit the 32-bit integer below, are
    // written as 0; casting them would be undefined.
    if (!std::isfinite(v) || std::abs(v) > std::numeric_limits<uint32_t>::max()) {
        out += "0 ";
        return;
    }
    if (v < 0) {
        out += '-';
        v = -v;
    }
    double whole = 0;
    const double frac = std::modf(v, &whole);
    auto integer = static_cast<uint32_t>(whole);
    int fraction = static_cast<int>(frac * 1000000000);
    // If the product rounds up to a full unit, it is carried into the whole part, since nine
    // digits cannot hold it.
    if (fraction == 1000000000) {
        ++integer;
        fraction = 0;
    }
    // Nine digits in all: each digit before the point takes one from the fraction.
    char digits[16];
    int count = 0;
    for (uint32_t i = integer; i; i /= 10)
        digits[count++] = char('0' + i % 10);
    // Example: 12.5 starts with fraction 500000000. Writing the digits 1 and 2 divides scale and
    // fraction by 100, to 1000000 and 5000000, so seven digits follow and the text is "12.5000000
    // ". Trailing zeros stay; a fraction of zero drops the point as well.
    int scale = 100000000;
    if (count == 0) {
        out += '0';
    } else {
        while (count) {
            out += digits[--count];
            scale /= 10;
            fraction /= 10;
        }
    }
    if (fraction) {
        out += '.';
        for (; scale; scale /= 10)
            out += char('0' + (fraction / scale) % 10);
    }
    out += ' ';
}

// The trailing space separates the number from whatever operand or operator is appended next, as
// in AppendNumber.
void AppendInt(std::string& out, long long v) {
    out += std::to_string(v);
    out += ' ';
}

// Only the low 16 bits are written, highest digit first, so a larger value has to be split by the
// caller, as AppendUtf16 does.
void AppendHex4(std::string& out, unsigned v) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += kHex[(v >> shift) & 0xf];
}

// Rounds half away from zero, as the coordinates of the Qt-made font programs are rounded.
int RoundHalfAway(double d) {
    // The half takes the sign of d before the cast cuts towards zero: 2.5 becomes 3 and -2.5
    // becomes -3.
    return static_cast<int>(d + std::copysign(0.5, d));
}

// The tolerance is relative, one part in 10^12 of the smaller magnitude. Against an exact zero
// nothing but zero passes, which is why SamePoint treats zeros apart.
bool FuzzyEqual(double a, double b) {
    return std::abs(a - b) * 1000000000000. <= std::min(std::abs(a), std::abs(b));
}

bool FuzzyNull(double d) {
    return std::abs(d) <= 0.000000000001;
}

struct Point {
    double x = 0;
    double y = 0;
};

// Where either coordinate is exactly zero the difference is measured absolutely, because the
// relative test would reject even the smallest deviation from zero.
bool SamePoint(Point a, Point b) {
    const auto same = [](double p, double q) { return (p == 0 || q == 0) ? FuzzyNull(p - q) : FuzzyEqual(p, q); };
    return same(a.x, b.x) && same(a.y, b.y);
}

Point operator+(Point a, Point b) {
    return {a.x + b.x, a.y + b.y};
}
Point operator*(double k, Point a) {
    return {k * a.x, k * a.y};
}
Point operator/(Point a, double k) {
    return {a.x / k, a.y / k};
}

// --- A glyph outline as a path of lines and cubic curves ---------------------------------------------------
// The embedded glyphs are made the way the Qt-drawn document makes them (the outline at one pixel per font
// unit, turned into cubic curves and back into quadratic ones), so that both render alike to the pixel.

enum class Element : uint8_t { MoveTo, LineTo, CurveTo, CurveData };

// A curve takes three elements in a row: CurveTo holds the first control point, and two CurveData
// hold the second control point and the end. PathToPoints relies on that order.
struct PathElement {
    double x = 0;
    double y = 0;
    Element type = Element::MoveTo;
};

// Collects subpaths so that the first element is a MoveTo and no subpath consists of a MoveTo
// overwritten by another. Lines and curves continue from the last element's point, whatever its
// type.
class GlyphPath {
public:
    void moveTo(Point p) {
        start();
        m_needMove = false;
        // A move directly after a move replaces it. This also absorbs the (0, 0) move that start()
        // puts into an empty path.
        if (m_elements.back().type == Element::MoveTo) {
            m_elements.back().x = p.x;
            m_elements.back().y = p.y;
        } else {
            m_elements.push_back({p.x, p.y, Element::MoveTo});
        }
        m_subpathStart = m_elements.size() - 1;
    }
    void lineTo(Point p) {
        start();
        continueSubpath();
        if (SamePoint(p, last()))
            return;
        m_elements.push_back({p.x, p.y, Element::LineTo});
    }
    void cubicTo(Point c1, Point c2, Point e) {
        start();
        continueSubpath();
        // A curve that goes nowhere is left out.
        if (SamePoint(last(), c1) && SamePoint(c1, c2) && SamePoint(c2, e))
            return;
        m_elements.push_back({c1.x, c1.y, Element::CurveTo});
        m_elements.push_back({c2.x, c2.y, Element::CurveData});
        m_elements.push_back({e.x, e.y, Element::CurveData});
    }
    void closeSubpath() {
        // A path that is empty or only a single move has nothing to close.
        if (m_elements.empty() || (m_elements.size() == 1 && m_elements[0].type == Element::MoveTo))
            return;
        m_needMove = true;
        // Taken as a copy, because the push_back below may reallocate the vector.
        const PathElement first = m_elements[m_subpathStart];
        PathElement& end = m_elements.back();
        if (first.x != end.x || first.y != end.y) {
            // An end that misses the start by rounding alone is snapped onto it. Otherwise a line
            // back is added, so either way the subpath ends exactly on its start, which
            // PathToPoints counts on to find the repeated point.
            if (FuzzyEqual(first.x, end.x) && FuzzyEqual(first.y, end.y)) {
                end.x = first.x;
                end.y = first.y;
            } else {
                m_elements.push_back({first.x, first.y, Element::LineTo});
            }
        }
    }
    const std::vector<PathElement>& elements() const { return m_elements; }

private:
    void start() {
        if (m_elements.empty())
            m_elements.push_back({0, 0, Element::MoveTo});
    }
    // After a close, drawing on without a moveTo opens a new subpath at the point where the last
    // one ended.
    void continueSubpath() {
        if (!m_needMove)
            return;
        PathElement e = m_elements.back();
        e.type = Element::MoveTo;
        m_elements.push_back(e);
        m_needMove = false;
    }
    Point last() const { return {m_elements.back().x, m_elements.back().y}; }

    std::vector<PathElement> m_elements;
    size_t m_subpathStart = 0;
    bool m_needMove = false;
};

// The FreeType outline (26.6 units, y up) as a path in font units, y down.
void OutlineToPath(const FT_Outline& outline, GlyphPath& path) {
    // FreeType counts 64 to the pixel, and embed sets one pixel per font unit, so dividing by 64
    // gives font units. The y axis is flipped here and flipped back in PathToPoints.
    const double factor = 1 / 64.;
    const auto at = [&](int i) { return Point{outline.points[i].x * factor, -outline.points[i].y * factor}; };
    // Runs through the points of all contours; at the top of each turn it stands on the first
    // point of contour j.
    int i = 0;
    for (int j = 0; j < outline.n_contours; ++j) {
        const int lastPoint = outline.contours[j];
        Point start = at(i);
        if (!(outline.tags[i] & 1)) {
            // The contour begins off the curve: it starts from its last point, or between the two.
            start = (outline.tags[lastPoint] & 1) ? at(lastPoint) : (at(lastPoint) + start) / 2.0;
            // Steps back so that the loop reads the contour's first point again, this time as a
            // control point.
            --i;
        }
        path.moveTo(start);
        Point c[4];
        // c[0] is the point reached so far and c[1] onwards the points gathered since; n is the
        // next free slot, so n == 1 means that nothing is pending.
        c[0] = start;
        int n = 1;
        while (i < lastPoint) {
            ++i;
            c[n] = at(i);
            ++n;
            switch (outline.tags[i] & 3) {
            case 2: // a cubic control point
                // Here continue goes on with the while loop to gather more points; break leaves
                // the switch and emits the curve gathered in c.
                if (n < 4)
                    continue;
                // A third control point in a row ends the curve halfway between the last two, and
                // the step back reads the third one again as the first control of the next curve.
                c[3] = (c[3] + c[2]) / 2;
                --i;
                break;
            case 0: // a quadratic control point
                if (n < 3)
                    continue;
                // Two quadratic controls in a row imply a curve point halfway between them. The
                // quadratic is then raised to a cubic, and c[2] must be computed before c[1] is
                // overwritten. With c[0] = (0,0) and controls (30,60) and (90,60), the end c[3] is
                // (60,60), c[2] is (40,60) and c[1] is (20,40).
                c[3] = (c[1] + c[2]) / 2;
                c[2] = (2 * c[1] + c[3]) / 3;
                c[1] = (2 * c[1] + c[0]) / 3;
                // The second control has served only to find the implied point, so it is read
                // again as the control of the next curve.
                --i;
                break;
            default: // on the curve
                // Nothing was gathered between two curve points, so they are joined by a straight
                // line.
                if (n == 2) {
                    path.lineTo(c[1]);
                    c[0] = c[1];
                    n = 1;
                    continue;
                }
                // One quadratic control lies between the ends, so the curve is raised to a cubic
                // as above. With two cubic controls n is 4 and c is already complete.
                if (n == 3) {
                    c[3] = c[2];
                    c[2] = (2 * c[1] + c[3]) / 3;
                    c[1] = (2 * c[1] + c[0]) / 3;
                }
                break;
            }
            path.cubicTo(c[1], c[2], c[3]);
            c[0] = c[3];
            n = 1;
        }
        // With nothing pending the contour ended on a curve point, and closing adds the line back
        // if one is needed. Otherwise the pending controls bend the last curve to the start, where
        // the subpath then already ends.
        if (n == 1) {
            path.closeSubpath();
        } else {
            c[3] = start;
            // A single pending control is quadratic and is raised to a cubic; two pending ones are
            // cubic controls and are used as they stand.
            if (n == 2) {
                c[2] = (2 * c[1] + c[3]) / 3;
                c[1] = (2 * c[1] + c[0]) / 3;
            }
            path.cubicTo(c[1], c[2], c[3]);
        }
        // Moves from the last point of this contour to the first of the next, whose index directly
        // follows.
        ++i;
    }
}

// --- The path as a TrueType glyph --------------------------------------------------------------------------

struct TtPoint {
    // Coordinates are in units of 2048 to the em, y upwards. PathToPoints sets only the on-curve
    // flag; MakeGlyph adds the others when it writes the glyph.
    int16_t x = 0;
    int16_t y = 0;
    uint8_t flags = 0;
};

constexpr uint8_t kOnCurve = 1;
constexpr uint8_t kXShort = 1 << 1;
constexpr uint8_t kYShort = 1 << 2;
// Has two meanings in the glyf format: with the short flag it says the one-byte distance is
// positive, without it that the coordinate repeats the previous one and no bytes follow. kYSame
// works likewise.
constexpr uint8_t kXSame = 1 << 4;
constexpr uint8_t kYSame = 1 << 5;

// Lines stay, each cubic curve becomes quadratic ones by halving it until a quadratic fits within three
// units; the contours' ends are where the Qt-made program puts them.
void PathToPoints(const std::vector<PathElement>& path, double unitsPerEm, std::vector<TtPoint>& points,
                  std::vector<int>& endPoints) {
    // Rescales from the face's em to 2048: with 1000 units to the em, 500 becomes 1024.
    const auto units = [&](double v) { return static_cast<int16_t>(RoundHalfAway(v * 2048. / unitsPerEm)); };
    const int count = static_cast<int>(path.size());
    // The last element is not visited by itself. It is either the end of a curve, consumed by its
    // CurveTo, or a closing line to a start that is already among the points.
    for (int i = 0; i < count - 1; ++i) {
        const PathElement& e = path[i];
        TtPoint p;
        p.x = units(e.x);
        p.y = units(-e.y);
        switch (e.type) {
        case Element::MoveTo:
            if (i != 0) {
                // Drops the point that repeats the contour's start; the start is looked for one place before
                // the end of the contour before, where the Qt-made program looks for it.
                const int begin = endPoints.empty() ? 0 : endPoints.back() - 1;
                const int end = static_cast<int>(points.size()) - 1;
                if (points[end].x == points[begin].x && points[end].y == points[begin].y)
                    points.pop_back();
                endPoints.push_back(static_cast<int>(points.size()) - 1);
            }
            p.flags = kOnCurve;
            break;
        case Element::LineTo:
            p.flags = kOnCurve;
            break;
        case Element::CurveTo: {
            // Serves as a stack of cubic pieces, each sharing an end with the next: three slots
            // for each of sixteen halvings and four for the piece on top. Points are stored
            // backwards, base[3] the piece's start and base[0] its end, so that the piece nearest
            // the curve's start is on top and the pieces come out in drawing order.
            TtPoint list[3 * 16 + 4];
            list[3] = points.back();
            list[2] = p;
            const PathElement& e2 = path[++i];
            list[1].x = units(e2.x);
            list[1].y = units(-e2.y);
            const PathElement& e3 = path[++i];
            list[0].x = units(e3.x);
            list[0].y = units(-e3.y);
            TtPoint* base = list;
            // The on-curve point before this curve may be dropped if a control point precedes it,
            // since TrueType implies a curve point halfway between two controls.
            bool tryReduce = points.size() > 1 && points[points.size() - 1].flags == kOnCurve &&
                             points[points.size() - 2].flags == 0;
            constexpr int kSplitLimit = 3;
            while (base >= list) {
                // Each end of the cubic gives its own guess at a single quadratic control: (3*c2 -
                // end)/2 and (3*c1 - start)/2. For x values 0, 20, 40, 60 from start to end both
                // guesses give 30, so a cubic that was raised from a quadratic comes back as that
                // quadratic.
                const int i1x = base[1].x + ((base[1].x - base[0].x) >> 1);
                const int i1y = base[1].y + ((base[1].y - base[0].y) >> 1);
                const int i2x = base[2].x + ((base[2].x - base[3].x) >> 1);
                const int i2y = base[2].y + ((base[2].y - base[3].y) >> 1);
                // Where both guesses agree within the limit, their average becomes the control;
                // otherwise the piece is halved and its halves are tried.
                if (std::abs(i1x - i2x) <= kSplitLimit && std::abs(i1y - i2y) <= kSplitLimit) {
                    TtPoint control;
                    control.x = static_cast<int16_t>((i1x + i2x) >> 1);
                    control.y = static_cast<int16_t>((i1y + i2y) >> 1);
                    if (tryReduce) {
                        // The on-curve point before goes when it lies (nearly) halfway between its neighbours.
                        const int mx = (points[points.size() - 2].x + base[2].x) >> 1;
                        const int my = (points[points.size() - 2].y + base[2].y) >> 1;
                        if (std::abs(mx - base[3].x) <= kSplitLimit && std::abs(my - base[3].y) <= kSplitLimit)
                            points.pop_back();
                        // Only the curve's first piece touches the point before, so the test is
                        // made at most once per curve.
                        tryReduce = false;
                    }
                    control.flags = 0;
                    // Only the control is emitted. The joints between the pieces of one curve are
                    // left out and implied halfway between neighbouring controls.
                    points.push_back(control);
                    base -= 3;
                } else {
                    int16_t a, b, c, d;
                    // Halves the cubic in place: base[0..3] becomes the half at the end and
                    // base[3..6] the half at the start. The old values are saved before their
                    // slots are overwritten, so the order matters. For x values 80, 80, 0, 0 in
                    // base[0..3] the result is 80, 80, 60, 40, 20, 0, 0.
                    base[6].x = base[3].x;
                    c = base[1].x;
                    d = base[2].x;
                    base[1].x = a = static_cast<int16_t>((base[0].x + c) >> 1);
                    base[5].x = b = static_cast<int16_t>((base[3].x + d) >> 1);
                    c = static_cast<int16_t>((c + d) >> 1);
                    base[2].x = a = static_cast<int16_t>((a + c) >> 1);
                    base[4].x = b = static_cast<int16_t>((b + c) >> 1);
                    base[3].x = static_cast<int16_t>((a + b) >> 1);

                    base[6].y = base[3].y;
                    c = base[1].y;
                    d = base[2].y;
                    base[1].y = a = static_cast<int16_t>((base[0].y + c) >> 1);
                    base[5].y = b = static_cast<int16_t>((base[3].y + d) >> 1);
                    c = static_cast<int16_t>((c + d) >> 1);
                    base[2].y = a = static_cast<int16_t>((a + c) >> 1);
                    base[4].y = b = static_cast<int16_t>((b + c) >> 1);
                    base[3].y = static_cast<int16_t>((a + b) >> 1);
                    // Puts the start's half on top, to be finished before the other half is looked
                    // at.
                    base += 3;
                }
            }
            // list[0] keeps the end of the whole curve through every halving, and that end is
            // emitted on the curve.
            p = list[0];
            p.flags = kOnCurve;
            break;
        }
        case Element::CurveData:
            break;
        }
        points.push_back(p);
    }
    if (points.empty())
        return;
    // Finishes the last contour, which no MoveTo follows. A point that repeats the start is
    // dropped, since a TrueType contour closes by itself.
    const int begin = endPoints.empty() ? 0 : endPoints.back() + 1;
    const int end = static_cast<int>(points.size()) - 1;
    if (begin <= end && points[end].x == points[begin].x && points[end].y == points[begin].y)
        points.pop_back();
    endPoints.push_back(static_cast<int>(points.size()) - 1);
}

// Font files are big-endian, so the high byte goes first whatever the machine's own order is.
void PutU16(std::string& out, unsigned v) {
    out += char((v >> 8) & 0xff);
    out += char(v & 0xff);
}
void PutU32(std::string& out, uint32_t v) {
    PutU16(out, v >> 16);
    PutU16(out, v & 0xffff);
}

// One glyph's glyf entry with the figures that embed gathers into hmtx, head, hhea and maxp, all
// measured in 2048 units to the em.
struct TtGlyph {
    std::string data; // the glyf entry; empty for a glyph with no outline
    int16_t xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    uint16_t advance = 0;
    int16_t lsb = 0;
    uint16_t contours = 0;
    uint16_t pointCount = 0;
};

TtGlyph MakeGlyph(const std::vector<PathElement>& path, double advance, double lsb, double unitsPerEm) {
    TtGlyph glyph;
    glyph.advance = static_cast<uint16_t>(RoundHalfAway(advance * 2048. / unitsPerEm));
    glyph.lsb = static_cast<int16_t>(RoundHalfAway(lsb * 2048. / unitsPerEm));
    // A blank such as a space keeps its advance but gets no glyf data; embed then writes two equal
    // loca offsets for it, which marks an empty glyph.
    if (path.empty())
        return glyph;
    std::vector<TtPoint> points;
    std::vector<int> endPoints;
    PathToPoints(path, unitsPerEm, points, endPoints);
    if (points.empty())
        return glyph;
    // The box is taken over all points, controls included, so it can be larger than the drawn
    // shape.
    glyph.xMin = glyph.xMax = points[0].x;
    glyph.yMin = glyph.yMax = points[0].y;
    for (const TtPoint& p : points) {
        glyph.xMin = std::min(glyph.xMin, p.x);
        glyph.xMax = std::max(glyph.xMax, p.x);
        glyph.yMin = std::min(glyph.yMin, p.y);
        glyph.yMax = std::max(glyph.yMax, p.y);
    }
    // Relative coordinates, each in one byte where it fits.
    std::string flags, xs, ys;
    // Starting from zero makes the first point's distance its own coordinate.
    int16_t prevX = 0, prevY = 0;
    for (const TtPoint& p : points) {
        int dx = p.x - prevX;
        int dy = p.y - prevY;
        uint8_t f = p.flags;
        // Example: a step of -200 sets only the short flag and writes the byte 200, a step of +200
        // sets kXSame too, a step of 300 sets neither and takes two bytes, and a step of 0 writes
        // nothing.
        if (!dx) {
            f |= kXSame;
        } else if (dx > 0 && dx < 256) {
            f |= kXShort | kXSame;
            xs += char(dx);
        } else if (dx < 0 && dx > -256) {
            f |= kXShort;
            xs += char(-dx);
        } else {
            PutU16(xs, static_cast<uint16_t>(dx));
        }
        if (!dy) {
            f |= kYSame;
        } else if (dy > 0 && dy < 256) {
            f |= kYShort | kYSame;
            ys += char(dy);
        } else if (dy < 0 && dy > -256) {
            f |= kYShort;
            ys += char(-dy);
        } else {
            PutU16(ys, static_cast<uint16_t>(dy));
        }
        // Each point gets a flag byte of its own; flags, x distances and y distances are gathered
        // apart because the entry stores them as three consecutive arrays.
        flags += char(f);
        prevX = p.x;
        prevY = p.y;
    }
    std::string& d = glyph.data;
    PutU16(d, static_cast<uint16_t>(endPoints.size()));
    PutU16(d, static_cast<uint16_t>(glyph.xMin));
    PutU16(d, static_cast<uint16_t>(glyph.yMin));
    PutU16(d, static_cast<uint16_t>(glyph.xMax));
    PutU16(d, static_cast<uint16_t>(glyph.yMax));
    for (int e : endPoints)
        PutU16(d, static_cast<uint16_t>(e));
    PutU16(d, 0); // no instructions
    d += flags;
    d += xs;
    d += ys;
    glyph.contours = static_cast<uint16_t>(endPoints.size());
    glyph.pointCount = static_cast<uint16_t>(points.size());
    return glyph;
}

// Adds the table up as big-endian 32-bit words, wrapping on overflow. Up to three bytes left over
// count as if padded with zeros, so the sum equals that of the padded table BindFont writes.
uint32_t TableChecksum(const std::string& table) {
    uint32_t sum = 0;
    size_t i = 0;
    const auto byte = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(table[k])); };
    for (; i + 4 <= table.size(); i += 4)
        sum += (byte(i) << 24) | (byte(i + 1) << 16) | (byte(i + 2) << 8) | byte(i + 3);
    int shift = 24;
    uint32_t rest = 0;
    for (; i < table.size(); ++i, shift -= 8)
        rest |= byte(i) << shift;
    return sum + rest;
}

struct Table {
    uint32_t tag;
    std::string data;
};

// Puts the tables behind a directory sorted by tag, which readers may search by halving. The list
// is taken by value because it is sorted here. It must contain a head table, whose adjustment
// field is filled in last.
std::string BindFont(std::vector<Table> tables) {
    std::sort(tables.begin(), tables.end(), [](const Table& a, const Table& b) { return a.tag < b.tag; });
    const size_t n = tables.size();
    unsigned power = 1, log2 = 0;
    // Finds the largest power of two not above the number of tables. Six tables give 4 and 2, so
    // the fields written below are 64, 2 and 32; eight tables give 128, 3 and 0.
    while (power * 2 <= n) {
        power *= 2;
        ++log2;
    }
    std::string font;
    PutU32(font, 0x00010000);
    PutU16(font, static_cast<unsigned>(n));
    PutU16(font, 16 * power);
    PutU16(font, log2);
    PutU16(font, static_cast<unsigned>(16 * n - 16 * power));
    // The first table follows the 12 bytes of header and 16 bytes of directory per table: with
    // eight tables it begins at 140.
    uint32_t offset = static_cast<uint32_t>(12 + 16 * n);
    size_t headOffset = 0;
    for (const Table& t : tables) {
        if (t.tag == TTAG_head)
            headOffset = offset;
        PutU32(font, t.tag);
        PutU32(font, TableChecksum(t.data));
        PutU32(font, offset);
        PutU32(font, static_cast<uint32_t>(t.data.size()));
        // The directory states the true length, but offsets advance by the length padded to four:
        // a table of 10 bytes moves the next one by 12. The writing loop below must pad in the
        // same way.
        offset += static_cast<uint32_t>((t.data.size() + 3) & ~size_t(3));
    }
    for (const Table& t : tables) {
        font += t.data;
        font.append((4 - t.data.size() % 4) % 4, '\0');
    }
    // Computed while the field at byte 8 of head is still zero, so that adding the result brings
    // the sum of the whole file to 0xB1B0AFBA. The directory's checksum for head likewise stays
    // the one taken with a zero field.
    const uint32_t adjust = 0xB1B0AFBA - TableChecksum(font);
    for (int k = 0; k < 4; ++k)
        font[headOffset + 8 + k] = char((adjust >> (24 - 8 * k)) & 0xff);
    return font;
}

// --- Deflate -------------------------------------------------------------------------------------------

// The fastest level: the size changes little for these pages and fonts, the time a lot.
constexpr int kDeflateLevel = 1;

// compressBound gives the largest size the result can have; compress2 then puts the real size into
// `size` and the buffer is cut to it. On failure `out` holds nothing usable.
bool Deflate(std::string_view in, std::string& out) {
    uLongf size = compressBound(static_cast<uLong>(in.size()));
    out.resize(size);
    const int status = compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(in.data()),
                                 static_cast<uLong>(in.size()), kDeflateLevel);
    if (status != Z_OK)
        return false;
    out.resize(size);
    return true;
}

// --- Text strings --------------------------------------------------------------------------------------

void AppendUtf16(std::string& out, char32_t c) {
    // Characters beyond the 16-bit range become a surrogate pair: U+20BB7 leaves 0x10BB7 after the
    // subtraction and is written as D842 DFB7. A value above the Unicode range becomes U+FFFD.
    if (c >= 0x10000 && c <= 0x10FFFF) {
        const char32_t v = c - 0x10000;
        AppendHex4(out, 0xD800 + (v >> 10));
        AppendHex4(out, 0xDC00 + (v & 0x3FF));
    } else {
        AppendHex4(out, c > 0x10FFFF ? 0xFFFD : static_cast<unsigned>(c));
    }
}

// A text string of the document's information: UTF-16 with its byte-order mark, as hex.
std::string TextString(const std::u32string& text) {
    std::string out = "<FEFF";
    for (char32_t c : text)
        AppendUtf16(out, c);
    out += '>';
    return out;
}

// Expects well-formed UTF-8: the lead byte decides how many continuation bytes follow, six bits
// each. C3 A9 gives 3 from the lead byte and 0x29 from the next, together U+00E9. A sequence cut
// off by the end of the text yields what was gathered.
std::u32string FromUtf8(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
        char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        ++i;
        for (; extra > 0 && i < s.size(); --extra, ++i)
            c = (c << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
        out += c;
    }
    return out;
}

constexpr double kPointsPerInch = 72;
constexpr double kGuideLineMm = 0.2;

} // namespace

std::string PdfNumber(double v) {
    std::string out;
    AppendNumber(out, v);
    return out;
}

// --- The document ----------------------------------------------------------------------------------------

struct PdfWriter::State {
    // A font file in use. The CID of a glyph is its position in `glyphs`, and `characters` runs in
    // step with it. The struct does not release `ft` itself, so it can be moved about while the
    // vector grows; ~State closes it.
    struct Face {
        FaceFile file;
        FT_Face ft = nullptr;
        int fontObject = 0;
        std::vector<uint32_t> glyphs; // by CID: the face's glyph indexes, 0 first
        std::vector<char32_t> characters;
        std::map<uint32_t, uint16_t> cids;

        // Gives a glyph the next free CID on first use and the same one afterwards. If several
        // characters share a glyph, the first one other than zero stays, and that is the one a
        // reader copies out.
        uint16_t cid(uint32_t glyph, char32_t character) {
            auto it = cids.find(glyph);
            if (it != cids.end()) {
                if (!characters[it->second])
                    characters[it->second] = character;
                return it->second;
            }
            const auto made = static_cast<uint16_t>(glyphs.size());
            glyphs.push_back(glyph);
            characters.push_back(character);
            cids.emplace(glyph, made);
            return made;
        }
    };

    std::u32string title;
    PdfPageSize size;
    FT_Library library = nullptr;
    std::vector<Face> faces;
    std::string out;
    std::vector<size_t> offsets{0}; // by object number; 0 unused
    std::vector<int> pages;
    std::string content;
    // Reused by writeStream for compressed data, so its contents last only until the next stream.
    std::string packed;
    bool failed = false;
    bool finished = false;
    std::u32string error;

    // These numbers also stand spelled out in the object texts, as in "/Parent 3 0 R" or "/Info 1
    // 0 R", so the two have to be changed together.
    static constexpr int kInfo = 1;
    static constexpr int kCatalog = 2;
    static constexpr int kPageTree = 3;
    static constexpr int kGraphicsState = 4;

    // Faces go before the library, because FT_Done_FreeType destroys the faces still open and
    // closing them afterwards would use freed memory.
    ~State() {
        for (Face& f : faces)
            if (f.ft)
                FT_Done_Face(f.ft);
        if (library)
            FT_Done_FreeType(library);
    }

    // Only reserves a number, so that other objects can refer to it before it is written.
    // beginObject fills in the offset, and that must have happened for every number before finish
    // writes the table.
    int newObject() {
        offsets.push_back(0);
        return static_cast<int>(offsets.size()) - 1;
    }
    void beginObject(int object) {
        offsets[object] = out.size();
        out += std::to_string(object);
        out += " 0 obj\n";
    }
    // Entries in `dictionary` must end in a newline of their own. If compression fails, the data
    // is stored plain and the filter entry is left out, so the stream stays readable.
    void writeStream(int object, std::string_view dictionary, std::string_view data, bool compress) {
        beginObject(object);
        std::string_view body = data;
        if (compress) {
            if (!Deflate(data, packed))
                compress = false;
            else
                body = packed;
        }
        out += "<<\n";
        out += dictionary;
        out += "/Length ";
        out += std::to_string(body.size());
        out += '\n';
        if (compress)
            out += "/Filter /FlateDecode\n";
        out += ">>\nstream\n";
        out += body;
        // The newline before endstream is not part of the data and is not counted in the length.
        out += "\nendstream\nendobj\n";
    }

    // Returns false so that callers can report and leave in one statement. Once set, `failed`
    // makes addPage and finish refuse.
    bool fail(std::u32string message) {
        failed = true;
        error = std::move(message);
        return false;
    }

    // Returns the open face for a file, opening it on first use, or null after recording an error.
    // The pointer holds only until another face is added, as the vector may move its elements;
    // addPage is done with it before asking for the next.
    Face* face(const FaceFile& file) {
        for (Face& f : faces)
            if (f.file == file)
                return &f;
        if (!library) {
            if (FT_Init_FreeType(&library) != 0) {
                library = nullptr;
                fail(U"フォントを読み込む準備ができませんでした。");
                return nullptr;
            }
            // The Qt-drawn document's glyphs come from a FreeType that darkens thin CFF stems; so do these.
            FT_Bool noDarkening = false;
            FT_Property_Set(library, "cff", "no-stem-darkening", &noDarkening);
        }
        FT_Face ft = nullptr;
        if (FT_New_Face(library, file.path.c_str(), file.index, &ft) != 0 || !ft) {
            fail(U"フォントファイルを読み込めませんでした: " + FromUtf8(file.path));
            return nullptr;
        }
        // A face whose maker allows no embedding (or bitmaps only) is not embedded: Qt's drawing draws such
        // text as outlines, and the document goes there.
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
        // Only a value of exactly 2 is refused, so 6, which adds a further permission bit, passes.
        // A face without an OS/2 table passes too.
        const bool embeddable = !os2 || (os2->fsType != 2 && !(os2->fsType & 0x200));
        if (!FT_IS_SCALABLE(ft) || ft->units_per_EM == 0 || !embeddable) {
            // The face is not in `faces` yet, so the destructor would not close it.
            FT_Done_Face(ft);
            fail(U"フォントファイルのグリフを埋め込めませんでした: " + FromUtf8(file.path));
            return nullptr;
        }
        Face made;
        made.file = file;
        made.ft = ft;
        // Pages refer to this number at once, as /F and the number; the object itself is written
        // by embed when the document is finished.
        made.fontObject = newObject();
        // Reserves CID 0 for glyph 0, the one for missing characters, so that the first real glyph
        // gets CID 1. The zero character keeps it out of the copy map.
        made.cid(0, 0);
        faces.push_back(std::move(made));
        return &faces.back();
    }

    void writeGuides() {
        const double perMm = 1200 / 25.4;
        // The page size in points becomes device units: a width of 283 points gives 4716.67,
        // rounded to 4717.
        const int deviceWidth = static_cast<int>(std::lround(size.width * kPageDeviceDpi / kPointsPerInch));
        const int deviceHeight = static_cast<int>(std::lround(size.height * kPageDeviceDpi / kPointsPerInch));
        const auto rect = [&](double x, double y, double w, double h) {
            AppendNumber(content, x * perMm);
            AppendNumber(content, y * perMm);
            AppendNumber(content, w * perMm);
            AppendNumber(content, h * perMm);
            content += "re\nS\n";
        };
        // Closes the state opened by addPage and opens a fresh one, which keeps the nesting as it
        // was, then strokes in red.
        content += "Q\nq\n1 0 0 SCN\n";
        AppendNumber(content, kGuideLineMm * perMm);
        content += "w 2 J 2 j []0  d\n";
        // The outline inside the card, so that its line is not cut at the page's edge.
        const double width = std::min(kCardWidthMm, deviceWidth / perMm);
        const double height = std::min(kCardHeightMm, deviceHeight / perMm);
        // A stroke lies half on each side of its path, so a path set in by half the line's width
        // has its outer edge on the card's edge.
        const double inset = kGuideLineMm / 2;
        rect(inset, inset, width - 2 * inset, height - 2 * inset);
        for (float left : kSevenPostBoxLefts)
            rect(left, kCardTopMm, kPostBoxWidth, kPostBoxHeightMm);
        // These boxes are given by their centres, so half the width and height are taken off to
        // get the corner.
        for (float centre : kSasiPostBoxCentres)
            rect(centre - kSasiPostBoxWidth / 2, kCardTopMm + kSasiPostBoxCentreY - kSasiPostBoxHeight / 2,
                 kSasiPostBoxWidth, kSasiPostBoxHeight);
        rect(kStampLeftMm, kStampTopMm, kStampWidthMm, kStampHeightMm);
        // Puts the colour back to black and the line width to one device unit after the guides.
        content += "0 0 0 SCN\n1 w 2 J 2 j []0  d\n";
    }

    // Td moves from the position of the previous glyph, so distances are written, not places.
    // `startX` is taken off the first distance only and thereby shifts the whole run: with 5, a
    // first glyph at 100 is written as 95. The text matrix must have been set just before.
    void writeRunGlyphs(const GlyphRun& run, Face& f, double startX) {
        double lastX = startX;
        double lastY = 0;
        for (const PageGlyph& g : run.glyphs) {
            double x = g.x;
            const double y = g.y;
            if (run.syntheticItalic)
                x += .3 * y;
            AppendNumber(content, x - lastX);
            // Text heights run upwards under the flipped matrix while page positions run
            // downwards, hence the reversed difference.
            AppendNumber(content, lastY - y);
            content += "Td <";
            AppendHex4(content, f.cid(g.glyph, g.character));
            content += "> Tj\n";
            lastX = x;
            lastY = y;
        }
    }

    // Builds the whole content stream first and writes the page's objects only once every face has
    // been opened, so a page that fails leaves no object in the output.
    bool addPage(const GlyphPage& page) {
        content.clear();
        content += "/GSa gs /CSp cs /CSp CS\n";
        // 72/1200 is 0.06 points per device unit. The matrix flips y and moves the origin to the
        // top left corner: y = 1200 lands 72 points below the top edge.
        const double scale = kPointsPerInch / kPageDeviceDpi;
        AppendNumber(content, scale);
        content += "0 0 ";
        AppendNumber(content, -scale);
        content += "0 ";
        AppendNumber(content, size.height);
        // Leaves two saved states open, which the "Q Q" after the runs closes; writeGuides keeps
        // that depth.
        content += "cm\nq q\nQ\nQ q\nq\n";
        if (page.guides)
            writeGuides();
        std::vector<int> used;
        for (const GlyphRun& run : page.runs) {
            if (run.glyphs.empty())
                continue;
            Face* f = face(run.face);
            if (!f)
                return false;
            // A font is listed once in the page's resources, however many runs use it.
            if (std::find(used.begin(), used.end(), f->fontObject) == used.end())
                used.push_back(f->fontObject);
            // Both matrices lack their first number, the 1 appended just before them.
            const char* matrix = run.syntheticItalic ? "0 .3 -1 0 0 Tm\n" : "0 0 -1 0 0 Tm\n";
            content += "q\n/CSp cs 0 0 0 scn\n/GSa gs\nBT\n/F";
            AppendInt(content, f->fontObject);
            AppendNumber(content, run.pixelSize);
            content += "Tf ";
            AppendNumber(content, 1);
            content += matrix;
            writeRunGlyphs(run, *f, 0);
            if (run.syntheticBold) {
                // The second drawing of a faked bold, half a line's thickness to the right, copied by no reader.
                AppendNumber(content, 1);
                // Setting the matrix again returns the text position to the origin, from which
                // writeRunGlyphs measures its first distance.
                content += matrix;
                content += "/Span << /ActualText <> >> BDC\n";
                writeRunGlyphs(run, *f, 0.5 * run.lineThickness);
                content += "EMC\n";
            }
            content += "ET\nQ\n";
        }
        content += "Q Q\n";

        // Both numbers are reserved before writing, because the page object names its content
        // stream, which comes after it.
        const int pageObject = newObject();
        const int contentObject = newObject();
        pages.push_back(pageObject);
        beginObject(pageObject);
        out += "<<\n/Type /Page\n/Parent 3 0 R\n/Contents ";
        out += std::to_string(contentObject);
        out += " 0 R\n/Resources <<\n/ColorSpace <<\n/CSp /DeviceRGB\n/CSpg /DeviceGray\n>>\n"
               "/ExtGState <<\n/GSa 4 0 R\n>>\n/Font <<\n";
        for (int font : used) {
            out += "/F" + std::to_string(font) + ' ' + std::to_string(font) + " 0 R\n";
        }
        out += ">>\n>>\n/MediaBox [0 0 " + std::to_string(size.width) + ' ' + std::to_string(size.height) +
               "]\n>>\nendobj\n";
        writeStream(contentObject, "", content, true);
        return true;
    }

    // Writes the face's program and the five objects that describe it. It runs once per face and
    // only after the last page, since the set of glyphs has to be final.
    bool embed(Face& f) {
        FT_Face ft = f.ft;
        const double unitsPerEm = ft->units_per_EM;
        // One pixel to the font unit, the outlines as the font's own program gives them at that size.
        if (FT_Set_Char_Size(ft, FT_F26Dot6(ft->units_per_EM) << 6, FT_F26Dot6(ft->units_per_EM) << 6, 0, 0) != 0)
            return fail(U"フォントファイルのグリフを埋め込めませんでした: " + FromUtf8(f.file.path));
        FT_Set_Transform(ft, nullptr, nullptr);
        std::vector<TtGlyph> glyphs;
        glyphs.reserve(f.glyphs.size());
        // Going by CID makes a glyph's index in the new program equal to its CID, which the
        // identity map in the font object depends on.
        for (uint32_t g : f.glyphs) {
            GlyphPath path;
            double advance = 0;
            double lsb = 0;
            if (FT_Load_Glyph(ft, g, FT_LOAD_NO_BITMAP) == 0 && ft->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
                advance = ft->glyph->advance.x / 64.;
                lsb = ft->glyph->metrics.horiBearingX / 64.;
                OutlineToPath(ft->glyph->outline, path);
            } else if (g != 0) {
                return fail(U"フォントファイルのグリフを埋め込めませんでした: " + FromUtf8(f.file.path));
            }
            glyphs.push_back(MakeGlyph(path.elements(), advance, lsb, unitsPerEm));
        }

        // glyf, loca and hmtx
        size_t glyfSize = 0;
        for (const TtGlyph& g : glyphs)
            glyfSize += (g.data.size() + 3) & ~size_t(3);
        // Short offsets are stored halved in 16 bits and so reach just under 131072. The size
        // above counts four-byte padding, so it is never less than what the loop below writes.
        const bool shortLoca = glyfSize < 65536 * 2;
        Table glyf{TTAG_glyf, {}}, loca{TTAG_loca, {}}, hmtx{TTAG_hmtx, {}};
        // The limits start reversed so that the first glyph replaces them. There is always one,
        // because every face has CID 0.
        int16_t xMin = std::numeric_limits<int16_t>::max(), yMin = xMin;
        int16_t xMax = std::numeric_limits<int16_t>::min(), yMax = xMax;
        int16_t xMaxExtent = std::numeric_limits<int16_t>::min();
        uint16_t maxPoints = 0, maxContours = 0, maxAdvance = 0;
        for (const TtGlyph& g : glyphs) {
            const size_t at = glyf.data.size();
            if (shortLoca)
                PutU16(loca.data, static_cast<unsigned>(at >> 1));
            else
                PutU32(loca.data, static_cast<uint32_t>(at));
            glyf.data += g.data;
            // An even length keeps each following offset exact when it is halved for the short
            // form.
            if (glyf.data.size() & 1)
                glyf.data += '\0';
            PutU16(hmtx.data, g.advance);
            PutU16(hmtx.data, static_cast<uint16_t>(g.lsb));
            xMin = std::min(xMin, g.xMin);
            yMin = std::min(yMin, g.yMin);
            xMax = std::max(xMax, g.xMax);
            yMax = std::max(yMax, g.yMax);
            xMaxExtent = std::max<int16_t>(xMaxExtent, static_cast<int16_t>(g.lsb + g.xMax - g.xMin));
            maxPoints = std::max(maxPoints, g.pointCount);
            maxContours = std::max(maxContours, g.contours);
            maxAdvance = std::max(maxAdvance, g.advance);
        }
        // One offset more than there are glyphs, because a glyph's length is the distance to the
        // next offset.
        if (shortLoca)
            PutU16(loca.data, static_cast<unsigned>(glyf.data.size() >> 1));
        else
            PutU32(loca.data, static_cast<uint32_t>(glyf.data.size()));

        // Brings the face's own measures to the 2048 units in which the glyphs were made; head
        // states that same 2048 as its em.
        const auto toUnits = [&](double v) { return RoundHalfAway(v * 2048. / unitsPerEm); };
        Table head{TTAG_head, {}};
        PutU32(head.data, 0x00010000);
        PutU32(head.data, 0x00010000);
        PutU32(head.data, 0); // the checksum adjustment, set when the font is bound
        PutU32(head.data, 0x5F0F3CF5);
        PutU16(head.data, 0);
        PutU16(head.data, 2048);
        head.data.append(16, '\0'); // created, modified
        PutU16(head.data, static_cast<uint16_t>(xMin));
        PutU16(head.data, static_cast<uint16_t>(yMin));
        PutU16(head.data, static_cast<uint16_t>(xMax));
        PutU16(head.data, static_cast<uint16_t>(yMax));
        PutU16(head.data, 0);
        PutU16(head.data, 6);
        PutU16(head.data, 0);
        // Must agree with the width of the offsets written to loca above, or every glyph would be
        // looked up in the wrong place.
        PutU16(head.data, shortLoca ? 0 : 1);
        PutU16(head.data, 0);

        Table hhea{TTAG_hhea, {}};
        PutU32(hhea.data, 0x00010000);
        PutU16(hhea.data, static_cast<uint16_t>(toUnits(ft->ascender)));
        PutU16(hhea.data, static_cast<uint16_t>(toUnits(ft->descender)));
        // The line gap is what the line height leaves beyond ascent and descent, the descender
        // being negative: 1450 - 880 - 120 = 450 before scaling.
        PutU16(hhea.data, static_cast<uint16_t>(toUnits(ft->height - ft->ascender + ft->descender)));
        PutU16(hhea.data, maxAdvance);
        PutU16(hhea.data, 0);
        PutU16(hhea.data, 0);
        PutU16(hhea.data, static_cast<uint16_t>(xMaxExtent));
        PutU16(hhea.data, 1);
        hhea.data.append(2 * 6, '\0');
        PutU16(hhea.data, 0);
        // Equals the number of glyphs, because hmtx holds a full pair of advance and bearing for
        // each of them.
        PutU16(hhea.data, static_cast<unsigned>(glyphs.size()));

        Table maxp{TTAG_maxp, {}};
        PutU32(maxp.data, 0x00010000);
        PutU16(maxp.data, static_cast<unsigned>(glyphs.size()));
        PutU16(maxp.data, maxPoints);
        PutU16(maxp.data, maxContours);
        PutU16(maxp.data, 0);
        PutU16(maxp.data, 0);
        PutU16(maxp.data, 1);
        maxp.data.append(2 * 6, '\0');
        PutU16(maxp.data, 0);
        PutU16(maxp.data, 0);

        std::vector<Table> tables{std::move(glyf), std::move(loca), std::move(hmtx),
                                  std::move(head), std::move(hhea), std::move(maxp)};
        // The face's own names and OS/2 metrics travel along.
        for (FT_ULong tag : {FT_ULong(TTAG_name), FT_ULong(TTAG_OS2)}) {
            // The first call, without a buffer, only asks for the length; a face that lacks the
            // table goes without it.
            FT_ULong length = 0;
            if (FT_Load_Sfnt_Table(ft, tag, 0, nullptr, &length) == 0 && length > 0) {
                std::string data(length, '\0');
                if (FT_Load_Sfnt_Table(ft, tag, 0, reinterpret_cast<FT_Byte*>(data.data()), &length) == 0)
                    tables.push_back({static_cast<uint32_t>(tag), std::move(data)});
            }
        }
        const std::string program = BindFont(std::move(tables));

        std::string postscript = FT_Get_Postscript_Name(ft) ? FT_Get_Postscript_Name(ft) : "Font";
        // A blank, a delimiter or a byte outside printable ASCII would end or spoil the PDF name,
        // so each becomes an underscore.
        for (char& c : postscript)
            if (c == ' ' || c == '/' || c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' ||
                c == '{' || c == '}' || c == '%' || static_cast<unsigned char>(c) < 33 ||
                static_cast<unsigned char>(c) > 126)
                c = '_';
        // PDF font measures count 1000 to the em, whatever the face's own em is.
        const double scale = 1000 / unitsPerEm;

        const int descriptor = newObject();
        const int program_ = newObject();
        const int cidFont = newObject();
        const int toUnicode = newObject();

        beginObject(descriptor);
        // The six letters mark a subset and are the font's object number in base 26, lowest digit
        // first, so they differ between faces: object 5 gives FAAAAA and object 31 gives FBAAAA.
        std::string d = "<< /Type /FontDescriptor\n/FontName /";
        for (int tag = f.fontObject, i = 0; i < 6; ++i, tag /= 26)
            d += char('A' + tag % 26);
        d += '+' + postscript + "\n/Flags 4\n/FontBBox [";
        AppendNumber(d, ft->bbox.xMin * scale);
        AppendNumber(d, ft->bbox.yMin * scale);
        AppendNumber(d, ft->bbox.xMax * scale);
        AppendNumber(d, ft->bbox.yMax * scale);
        d += "]\n/ItalicAngle 0\n/Ascent ";
        AppendNumber(d, ft->ascender * scale);
        d += "\n/Descent ";
        AppendNumber(d, ft->descender * scale);
        d += "\n/CapHeight ";
        AppendNumber(d, ft->ascender * scale);
        d += "\n/StemV ";
        AppendNumber(d, ft->underline_thickness * scale);
        d += "\n/FontFile2 " + std::to_string(program_) + " 0 R\n>>\nendobj\n";
        out += d;

        // Length1 is the size of the font program before compression, while writeStream adds the
        // stored length.
        writeStream(program_, "/Length1 " + std::to_string(program.size()) + "\n", program, true);

        beginObject(cidFont);
        std::string c = "<< /Type /Font\n/Subtype /CIDFontType2\n/BaseFont /" + postscript +
                        "\n/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>\n"
                        "/FontDescriptor " +
                        std::to_string(descriptor) + " 0 R\n/CIDToGIDMap /Identity\n/W [0 [";
        // The widths start at CID 0 and follow CID order, in thousandths of an em cut to whole
        // numbers: an advance of 2048 gives 1000 and one of 683 gives 333.
        for (const TtGlyph& g : glyphs)
            AppendInt(c, static_cast<long long>(g.advance * 1000 / 2048));
        c += "]\n]\n>>\nendobj\n";
        out += c;

        // What a reader copies out: each glyph's character, in runs of at most a hundred.
        std::string map = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                          "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                          "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                          "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
        // Gathers the CIDs that have a character. Each block must state its count ahead of its
        // entries, so 250 of them are written as blocks of 100, 100 and 50.
        std::vector<size_t> mapped;
        for (size_t cid = 1; cid < f.characters.size(); ++cid)
            if (f.characters[cid])
                mapped.push_back(cid);
        for (size_t start = 0; start < mapped.size(); start += 100) {
            const size_t end = std::min(mapped.size(), start + 100);
            map += std::to_string(end - start) + " beginbfchar\n";
            for (size_t k = start; k < end; ++k) {
                map += '<';
                AppendHex4(map, static_cast<unsigned>(mapped[k]));
                map += "> <";
                AppendUtf16(map, f.characters[mapped[k]]);
                map += ">\n";
            }
            map += "endbfchar\n";
        }
        map += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
        writeStream(toUnicode, "", map, true);

        // Fills the number that face() reserved and the pages already refer to.
        beginObject(f.fontObject);
        out += "<< /Type /Font\n/Subtype /Type0\n/BaseFont /" + postscript + "\n/Encoding /Identity-H\n" +
               "/DescendantFonts [" + std::to_string(cidFont) + " 0 R]\n/ToUnicode " + std::to_string(toUnicode) +
               " 0 R>>\nendobj\n";
        return true;
    }

    // Resets the output and the offsets, so it has to run before anything else is written. Object
    // numbers 0 to 4 are taken here, and newObject hands out 5 first.
    void writeHeader() {
        // The bytes above 127 in the second line tell programs that handle the file that it is
        // binary.
        out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
        offsets.assign(5, 0);
        beginObject(kInfo);
        out += "<<\n/Title " + TextString(title) + "\n/Creator " + TextString(U"varnel32") + "\n/CreationDate (D:";
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d%H%M%S", &local);
        out += stamp;
        const long offset = local.tm_gmtoff;
        if (offset == 0) {
            out += 'Z';
        } else {
            char zone[48];
            // The offset from UTC is written with apostrophes as PDF dates require: 32400 seconds
            // give +09'00' and -12600 give -03'30'.
            std::snprintf(zone, sizeof zone, "%c%02ld'%02ld'", offset < 0 ? '-' : '+', std::abs(offset) / 3600,
                          (std::abs(offset) / 60) % 60);
            out += zone;
        }
        out += ")\n>>\nendobj\n";
        // Refers to the page tree, which finish writes once all the pages are known.
        beginObject(kCatalog);
        out += "<<\n/Type /Catalog\n/Pages 3 0 R\n>>\nendobj\n";
        beginObject(kGraphicsState);
        // Stroke adjustment on, as the Qt-drawn document has it: the guides' lines fall on the same pixels.
        out += "<<\n/Type /ExtGState\n/SA true\n/SM 0.02\n/ca 1.0\n/CA 1.0\n/AIS false\n/SMask /None>>\nendobj\n";
    }
};

// The title must be in place before the header is written, since the information object contains
// it.
PdfWriter::PdfWriter(std::u32string title, PdfPageSize page) : m_state(std::make_unique<State>()) {
    m_state->title = std::move(title);
    m_state->size = page;
    m_state->writeHeader();
}

// Defined here because the unique_ptr can destroy State only where the type is complete.
PdfWriter::~PdfWriter() = default;

// After a failure the first error text is kept. Adding to a finished document is itself recorded
// as a failure.
bool PdfWriter::addPage(const GlyphPage& page) {
    State& s = *m_state;
    if (s.failed)
        return false;
    if (s.finished)
        return s.fail(U"PDFファイルはすでに閉じられています。");
    return s.addPage(page);
}

int PdfWriter::pageCount() const {
    return static_cast<int>(m_state->pages.size());
}

// Hands out the document once; on false `bytes` is left untouched. A second call returns false
// without recording an error.
bool PdfWriter::finish(std::string& bytes) {
    State& s = *m_state;
    if (s.failed || s.finished)
        return false;
    if (s.pages.empty())
        return s.fail(U"PDFファイルに出力するページがありません。");
    // Each embedded face appends objects and offsets, so this must come before the cross-reference
    // table.
    for (State::Face& f : s.faces)
        if (!s.embed(f))
            return false;
    s.beginObject(State::kPageTree);
    s.out += "<<\n/Type /Pages\n/Kids \n[\n";
    for (int page : s.pages)
        s.out += std::to_string(page) + " 0 R\n";
    s.out += "]\n/Count " + std::to_string(s.pages.size()) + "\n/ProcSet [/PDF /Text /ImageB /ImageC]\n>>\nendobj\n";
    // The table's own position is noted before it is written, for the startxref line at the end.
    const size_t xref = s.out.size();
    s.out += "xref\n0 " + std::to_string(s.offsets.size()) + "\n0000000000 65535 f \n";
    char line[32];
    for (size_t i = 1; i < s.offsets.size(); ++i) {
        // Every entry must be exactly 20 bytes long, counting the blank before the newline,
        // because readers find an object's entry by multiplying its number.
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", s.offsets[i]);
        s.out += line;
    }
    s.out += "trailer\n<<\n/Size " + std::to_string(s.offsets.size()) + "\n/Info 1 0 R\n/Root 2 0 R\n>>\nstartxref\n" +
             std::to_string(xref) + "\n%%EOF\n";
    s.finished = true;
    bytes = std::move(s.out);
    // A string that has been moved from has no defined contents, so it is emptied explicitly.
    s.out.clear();
    return true;
}

// Empty until something has failed.
std::u32string PdfWriter::errorText() const {
    return m_state->error;
}

} // namespace varnel
