// The PDF writer of our own against Qt's: the same glyphs at the same places render to the same pixels at
// 300 dpi, and a font file that cannot be read gives an error, never part of a document.
#include "pdf/pdf_writer.h"

#include "draw/placement_painter.h"
#include "draw/vertical_forms.h"

#include "draw/pdf_sink.h"

#include <QBuffer>
#include <QFile>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRawFont>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varnel {
namespace {

constexpr char kMincho[] = "/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf";
constexpr char kGothic[] = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
constexpr char kNotoSans[] = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

void EnsureGuiApplication() {
    static int argc = 1;
    static char name[] = "pdf_writer_tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = QCoreApplication::instance() ? nullptr : new QGuiApplication(argc, argv);
    (void)app;
}

// One run of a sample page: characters of one face from a starting place, each a step further.
struct Run {
    const char* file;
    const char* family;
    double pixelSize;
    std::u32string text;
    double x, y, dx, dy;
    bool bold = false;
    bool italic = false;
    bool vertical = false; // the characters' vertical forms
    int index = 0;         // the face's place in a collection
};

struct Page {
    bool guides = false;
    std::vector<Run> runs;
};

// From a font, as the card's drawing has it: a raw font read from a file has no file name to embed by, and Qt
// draws its glyphs as paths. IPA fonts have no bold or italic: those are bolded or slanted by the drawing (so a
// bold or italic run here must be of a face without one of its own).
QRawFont RawFontFor(const Run& run) {
    QFont font(QString::fromUtf8(run.family));
    font.setPixelSize(static_cast<int>(run.pixelSize));
    font.setBold(run.bold);
    font.setItalic(run.italic);
    return QRawFont::fromFont(font);
}

// Both forms of one run: Qt's glyph run and the writer's.
struct Drawn {
    QGlyphRun qt;
    GlyphRun ours;
};

Drawn Draw(const Run& run) {
    const QRawFont raw = RawFontFor(run);
    EXPECT_TRUE(raw.isValid()) << run.family;
    QList<quint32> indexes;
    QList<QPointF> positions;
    Drawn d;
    d.ours.face = {run.file, run.index};
    d.ours.pixelSize = run.pixelSize;
    d.ours.syntheticBold = run.bold;
    d.ours.syntheticItalic = run.italic;
    d.ours.lineThickness = raw.lineThickness();
    for (size_t i = 0; i < run.text.size(); ++i) {
        const char32_t c = run.text[i];
        const QList<quint32> found = raw.glyphIndexesForString(QString::fromStdU32String(std::u32string(1, c)));
        quint32 glyph = found.isEmpty() ? 0 : found.first();
        if (run.vertical)
            glyph = VerticalGlyph(raw, c);
        const PageGlyph g{glyph, c, CutToSixtyFourths(run.x + run.dx * double(i)),
                          CutToSixtyFourths(run.y + run.dy * double(i))};
        indexes.push_back(g.glyph);
        positions.push_back(QPointF(g.x, g.y));
        d.ours.glyphs.push_back(g);
    }
    d.qt.setRawFont(raw);
    d.qt.setGlyphIndexes(indexes);
    d.qt.setPositions(positions);
    return d;
}

QByteArray QtPdf(const std::vector<Page>& pages) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageLayout(PostcardPageLayout());
        writer.setCreator(QStringLiteral("varnel32"));
        writer.setTitle(QStringLiteral("sample"));
        QPainter painter(&writer);
        for (size_t p = 0; p < pages.size(); ++p) {
            if (p > 0)
                writer.newPage();
            if (pages[p].guides)
                DrawCardGuides(painter, QPointF(0, 0));
            for (const Run& run : pages[p].runs)
                painter.drawGlyphRun(QPointF(0, 0), Draw(run).qt);
        }
    }
    return bytes;
}

std::string OurPdf(const std::vector<Page>& pages) {
    PdfWriter writer(U"sample");
    for (const Page& page : pages) {
        GlyphPage glyphs;
        glyphs.guides = page.guides;
        for (const Run& run : page.runs)
            glyphs.runs.push_back(Draw(run).ours);
        EXPECT_TRUE(writer.addPage(glyphs)) << QString::fromStdU32String(writer.errorText()).toStdString();
    }
    std::string bytes;
    EXPECT_TRUE(writer.finish(bytes)) << QString::fromStdU32String(writer.errorText()).toStdString();
    return bytes;
}

// The pages at 300 dpi, as the printer-side rasteriser draws them.
std::vector<QImage> Render(const QByteArray& pdf, const QString& name) {
    QTemporaryDir dir;
    const QString file = dir.filePath(name + ".pdf");
    QFile out(file);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(pdf);
    out.close();
    QProcess render;
    render.start(QStringLiteral("pdftoppm"), {"-r", "300", "-png", file, dir.filePath(name)});
    EXPECT_TRUE(render.waitForFinished(60000));
    EXPECT_EQ(render.exitCode(), 0) << render.readAllStandardError().toStdString();
    std::vector<QImage> images;
    for (int page = 1;; ++page) {
        // pdftoppm numbers the pages with as many digits as the last page needs.
        QImage image;
        for (const char* pattern : {"%1-%2.png", "%1-0%2.png", "%1-00%2.png"}) {
            const QString png = dir.filePath(QString::fromLatin1(pattern).arg(name).arg(page));
            if (QFile::exists(png)) {
                image.load(png);
                break;
            }
        }
        if (image.isNull())
            break;
        images.push_back(image.convertToFormat(QImage::Format_RGB32));
    }
    return images;
}

int DifferentPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return -1;
    int different = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            different += p[x] != q[x];
    }
    return different;
}

int InkedPixels(const QImage& a) {
    int inked = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            inked += p[x] != qRgb(255, 255, 255);
    }
    return inked;
}

struct Sample {
    const char* name;
    std::vector<Page> pages;
};

class SamePixelsAsQt : public ::testing::TestWithParam<Sample> {
protected:
    void SetUp() override { EnsureGuiApplication(); }
};

TEST_P(SamePixelsAsQt, EveryPage) {
    const Sample& sample = GetParam();
    const std::string ours = OurPdf(sample.pages);
    ASSERT_FALSE(ours.empty());
    const std::vector<QImage> expected = Render(QtPdf(sample.pages), "qt");
    const std::vector<QImage> got = Render(QByteArray::fromStdString(ours), "ours");
    ASSERT_EQ(expected.size(), sample.pages.size());
    ASSERT_EQ(got.size(), expected.size());
    for (size_t p = 0; p < got.size(); ++p) {
        EXPECT_GT(InkedPixels(got[p]), 1000) << "page " << p + 1;
        EXPECT_EQ(DifferentPixels(got[p], expected[p]), 0) << "page " << p + 1;
    }
}

// Sizes and steps as a card has them: device units of 1200 dpi, columns going down.
const Run kName{kMincho, "IPAMincho", 467, U"山田太郎様", 2400.3, 2000.7, 0, 476.25};
const Run kAddress{kMincho, "IPAMincho", 300, U"東京都新宿区西新宿２丁目８－１", 3779.5, 1492.3, 0, 283.47};
const Run kPostcode{kGothic, "IPAGothic", 267, U"1600023", 2160.9, 857.5, 330.7, 0};

Run Bold(Run r) {
    r.bold = true;
    return r;
}
Run Italic(Run r) {
    r.italic = true;
    return r;
}

INSTANTIATE_TEST_SUITE_P(
    Writer, SamePixelsAsQt,
    ::testing::Values(
        Sample{"PlainRun", {{false, {kName}}}}, Sample{"SyntheticBold", {{false, {Bold(kName)}}}},
        Sample{"SyntheticItalic", {{false, {Italic(kAddress)}}}},
        Sample{
            "VerticalForms",
            {{false, {Run{kMincho, "IPAMincho", 300, U"ー（）「」", 3000.2, 1200.9, 0, 300.1, false, false, true}}}}},
        Sample{"TwoFaces", {{false, {kPostcode, kAddress, kName}}}},
        Sample{"SeveralPages",
               {{false, {kPostcode, kName}}, {false, {kAddress}}, {false, {kPostcode, Bold(kAddress), kName}}}},
        Sample{"Guides", {{true, {kPostcode, kAddress}}}},
        // Cubic outlines, faces of a collection (the second of them not its first face).
        Sample{"CollectionFacesOfCubicOutlines",
               {{false,
                 {Run{kNotoSans, "Noto Sans CJK JP", 300, U"東京都渋谷区", 3000.2, 1200.9, 0, 300.1},
                  Run{kNotoSans, "Noto Sans CJK SC", 300, U"东京都", 2500.2, 1200.9, 0, 300.1, false, false, false,
                      2}}}}}),
    [](const ::testing::TestParamInfo<Sample>& info) { return std::string(info.param.name); });

TEST(PdfWriter, AFontFileThatCannotBeReadOrEmbeddedGivesAnErrorAndNoDocument) {
    QTemporaryDir dir;
    const std::string notAFont = dir.filePath(QStringLiteral("not-a-font.ttf")).toStdString();
    QFile text(QString::fromStdString(notAFont));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("plain text, no font tables");
    text.close();
    // A face whose maker allows no embedding is not embedded either.
    QFile mincho(QString::fromLatin1(kMincho));
    ASSERT_TRUE(mincho.open(QIODevice::ReadOnly));
    QByteArray restricted = mincho.readAll();
    const qsizetype os2 = restricted.indexOf("OS/2");
    ASSERT_GT(os2, 0);
    const auto at = [&](qsizetype i) { return quint32(quint8(restricted[i])); };
    const qsizetype table = qsizetype(at(os2 + 8) << 24 | at(os2 + 9) << 16 | at(os2 + 10) << 8 | at(os2 + 11));
    restricted[table + 8] = 0;
    restricted[table + 9] = 2; // fsType: restricted licence embedding
    const std::string noEmbedding = dir.filePath(QStringLiteral("no-embedding.ttf")).toStdString();
    QFile copy(QString::fromStdString(noEmbedding));
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write(restricted);
    copy.close();
    for (const std::string& path : {std::string("/nonexistent/face.ttf"), notAFont, noEmbedding}) {
        PdfWriter writer(U"sample");
        GlyphPage page;
        GlyphRun run;
        run.face = {path, 0};
        run.pixelSize = 300;
        run.glyphs = {{5, U'東', 100, 100}};
        page.runs.push_back(run);
        EXPECT_FALSE(writer.addPage(page));
        EXPECT_NE(writer.errorText().find(QString::fromStdString(path).toStdU32String()), std::u32string::npos);
        std::string bytes = "untouched";
        EXPECT_FALSE(writer.finish(bytes));
        EXPECT_EQ(bytes, "untouched");
    }
}

TEST(PdfWriter, NoPagesIsAnErrorAndTheTextIsCopiedOutOfTheDocument) {
    EnsureGuiApplication();
    PdfWriter empty(U"sample");
    std::string bytes;
    EXPECT_FALSE(empty.finish(bytes));
    EXPECT_EQ(empty.errorText(), U"PDFファイルに出力するページがありません。");

    PdfWriter writer(U"sample");
    GlyphPage page;
    page.runs.push_back(Draw(kAddress).ours);
    ASSERT_TRUE(writer.addPage(page));
    ASSERT_TRUE(writer.finish(bytes));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("text.pdf"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes.data(), qint64(bytes.size()));
    out.close();
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString copied = QString::fromUtf8(text.readAllStandardOutput()).remove(QLatin1Char('\n'));
    EXPECT_TRUE(copied.contains(QStringLiteral("東京都新宿区西新宿２丁目８－１"))) << copied.toStdString();
}

} // namespace
} // namespace varnel
