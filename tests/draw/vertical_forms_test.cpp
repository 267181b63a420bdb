// Vertical glyph forms: the font's own vertical glyph for the listed characters, the ordinary glyph for every
// other character and in fonts without vertical forms, and the same drawing either way for those.
#include "draw/vertical_forms.h"

#include "draw/pdf_sink.h"
#include "draw/placement_painter.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace varnel {
namespace {

// These tests look up glyph indexes in installed fonts, measure the outlines, and then compare
// drawn pictures and the bytes of a PDF, to pin down when a character gets a vertical glyph. An
// index of 0 from VerticalGlyph means the ordinary glyph stays. The last two tests send
// TextPlacement records with verticalForm set through PlacementPainter and PdfSink. Tests that
// touch fonts or painting make sure first that a QGuiApplication exists, because Qt's font
// handling needs one.
void EnsureGuiApplication() {
    // QGuiApplication keeps a reference to argc and uses argv for as long as it lives, so these
    // must outlast the call.
    static int argc = 1;
    static char name[] = "vertical_forms_tests";
    static char* argv[] = {name, nullptr};
    // The initialiser runs on the first call only, and it makes nothing if an application exists
    // already.
    static QGuiApplication* app = QCoreApplication::instance() ? nullptr : new QGuiApplication(argc, argv);
    (void)app;
}

// Ink divides outline coordinates by this size, so a box 100 pixels wide comes out as 0.5 em.
constexpr double kEm = 200; // pixels

// Qt substitutes another font for a family that is not installed, so callers compare familyName()
// with what they asked for.
QRawFont RawFont(const char* family) {
    QFont font(QString::fromUtf8(family));
    font.setPixelSize(int(kEm));
    return QRawFont::fromFont(font);
}

// Gives 0, the index of the missing glyph, also when the character does not map to exactly one
// glyph.
quint32 HorizontalGlyph(const QRawFont& font, char32_t c) {
    const QList<quint32> glyphs = font.glyphIndexesForString(QString::fromUcs4(&c, 1));
    return glyphs.size() == 1 ? glyphs[0] : 0;
}

// Ink of a glyph in em units, x to the right of the pen and y upwards from the baseline.
QRectF Ink(const QRawFont& font, quint32 glyph) {
    // Qt's y grows downwards, so the sign is turned. A box from y -160 to -20 becomes a lower edge
    // at 0.1, a height of 0.7 and a centre at 0.45 above the baseline.
    const QRectF box = font.pathForGlyph(glyph).boundingRect();
    return QRectF(box.left() / kEm, -box.bottom() / kEm, box.width() / kEm, box.height() / kEm);
}

// UpRight compares the positions of the two glyphs. The other two name the shape of the vertical
// glyph, and the horizontal one must have the opposite shape.
enum class Moved { UpRight, WiderThanTall, TallerThanWide };

struct FormCase {
    char32_t c;
    Moved moved;
};

class VerticalFormsTest : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override { EnsureGuiApplication(); }
};

TEST_P(VerticalFormsTest, ListedCharactersTakeTheFontsVerticalGlyph) {
    const QRawFont font = RawFont(GetParam());
    ASSERT_TRUE(font.isValid());
    // Without this stop the checks below would measure a substitute font.
    ASSERT_EQ(QString::fromUtf8(GetParam()).toLower(), font.familyName().toLower()) << "font not installed";
    const FormCase cases[] = {
        {U'、', Moved::UpRight},       {U'ゃ', Moved::UpRight},        {U'（', Moved::WiderThanTall},
        {U'「', Moved::WiderThanTall}, {U'ー', Moved::TallerThanWide}, {U'～', Moved::TallerThanWide},
    };
    for (const FormCase& row : cases) {
        SCOPED_TRACE(QString::fromUcs4(&row.c, 1).toStdString());
        const quint32 horizontal = HorizontalGlyph(font, row.c);
        const quint32 vertical = VerticalGlyph(font, row.c);
        ASSERT_NE(0u, horizontal);
        ASSERT_NE(0u, vertical);
        EXPECT_NE(horizontal, vertical);
        const QRectF across = Ink(font, horizontal);
        const QRectF down = Ink(font, vertical);
        switch (row.moved) {
        case Moved::UpRight:
            // Up and to the right within the em square, where vertical writing sets a comma or a small kana.
            EXPECT_GT(down.center().x(), across.center().x() + 0.03);
            // The margin of 0.03 em is 6 pixels at kEm, more than rounding could cause.
            EXPECT_GT(down.center().y(), across.center().y() + 0.03);
            EXPECT_GT(down.center().x(), 0.5);
            break;
        case Moved::WiderThanTall:
            // A bracket turned by a quarter swaps its proportions, so both glyphs are checked.
            EXPECT_GT(down.width(), down.height());
            EXPECT_LT(across.width(), across.height());
            break;
        case Moved::TallerThanWide:
            EXPECT_GT(down.height(), down.width());
            EXPECT_LT(across.height(), across.width());
            break;
        }
    }
}

TEST_P(VerticalFormsTest, OtherCharactersKeepTheirGlyph) {
    const QRawFont font = RawFont(GetParam());
    // "｜" stands for a long vowel or a dash in a column already; its vertical form would lie flat.
    for (char32_t c : std::u32string(U"東様１｜－〒A")) {
        SCOPED_TRACE(QString::fromUcs4(&c, 1).toStdString());
        EXPECT_FALSE(TakesVerticalForm(c));
        EXPECT_EQ(0u, VerticalGlyph(font, c));
    }
}

INSTANTIATE_TEST_SUITE_P(JapaneseFonts, VerticalFormsTest,
                         testing::Values("IPAMincho", "IPAGothic", "Noto Serif CJK JP", "Noto Sans CJK JP"),
                         [](const auto& info) {
                             // Test names may not hold spaces: "Noto Sans CJK JP" becomes
                             // NotoSansCJKJP.
                             QString name = QString::fromUtf8(info.param);
                             return name.remove(QLatin1Char(' ')).toStdString();
                         });

TEST(VerticalForms, AFontWithoutVerticalFormsKeepsItsGlyph) {
    EnsureGuiApplication();
    const QRawFont font = RawFont("DejaVu Sans");
    ASSERT_EQ(QStringLiteral("DejaVu Sans"), font.familyName());
    // Rules out that the 0 below comes from a character the font lacks altogether.
    ASSERT_NE(0u, HorizontalGlyph(font, U'…'));
    // TakesVerticalForm judges the character alone; whether the font has a form shows only in
    // VerticalGlyph.
    EXPECT_TRUE(TakesVerticalForm(U'…'));
    EXPECT_EQ(0u, VerticalGlyph(font, U'…'));
}

TEST(VerticalForms, EveryListedCharacterIsKnownAndNoOther) {
    const std::u32string listed = U"、。，．（）「」『』【】〔〕［］｛｝〈〉《》"
                                  U"ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶー～〜…‥";
    for (char32_t c : listed) {
        EXPECT_TRUE(TakesVerticalForm(c)) << QString::fromUcs4(&c, 1).toStdString();
    }
    // Sweeps U+3000 to U+30FF. Listed characters outside that range, such as the full-width
    // brackets and the ellipsis, are checked only by the loop above.
    for (char32_t c = 0x3000; c < 0x3100; ++c) {
        if (listed.find(c) == std::u32string::npos) {
            EXPECT_FALSE(TakesVerticalForm(c)) << QString::fromUcs4(&c, 1).toStdString();
        }
    }
}

QImage Drawn(std::u32string text, bool verticalForm, std::u32string face = U"ＭＳ 明朝") {
    QImage image(300, 300, QImage::Format_RGB32);
    // 10000 dots per metre are 10 pixels per millimetre, fixed here so that the picture does not
    // depend on a screen's resolution.
    image.setDotsPerMeterX(10000);
    image.setDotsPerMeterY(10000);
    image.fill(Qt::white);
    QPainter painter(&image);
    TextPlacement p;
    p.fontName = std::move(face);
    p.fontSize = 28;
    p.x = 5;
    p.y = 5;
    p.text = std::move(text);
    p.verticalForm = verticalForm;
    PlacementPainter().draw(painter, {p});
    return image;
}

TEST(VerticalForms, ThePainterDrawsTheVerticalFormOnlyWhereOneIsAskedForAndExists) {
    EnsureGuiApplication();
    EXPECT_NE(Drawn(U"、", false), Drawn(U"、", true));
    EXPECT_NE(Drawn(U"（", false), Drawn(U"（", true));
    // Asking for the form must change no pixel for unlisted characters, nor for a listed one in a
    // font that lacks it.
    EXPECT_EQ(Drawn(U"東", false), Drawn(U"東", true));
    EXPECT_EQ(Drawn(U"｜", false), Drawn(U"｜", true));
    EXPECT_EQ(Drawn(U"…", false, U"DejaVu Sans"), Drawn(U"…", true, U"DejaVu Sans"));
}

TEST(VerticalForms, ThePdfStillEmbedsItsFonts) {
    EnsureGuiApplication();
    QTemporaryDir dir;
    const QString path = dir.filePath("vertical.pdf");
    std::vector<TextPlacement> page;
    float y = 14;
    for (char32_t c : std::u32string(U"東「京」、ゃー")) {
        TextPlacement p;
        p.fontName = U"ＭＳ 明朝";
        p.fontSize = 18;
        p.x = 80;
        // y moves on before it is used, so the seven characters stand at 20, 26 and so on to 56.
        p.y = y += 6;
        p.text = std::u32string(1, c);
        p.verticalForm = true;
        page.push_back(p);
    }
    PdfSink sink(path);
    ASSERT_TRUE(sink.drawPage(page));
    ASSERT_TRUE(sink.endDocument());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // FontFile2 is the PDF key for an embedded TrueType font program.
    EXPECT_TRUE(file.readAll().contains("/FontFile2"));
}

} // namespace
} // namespace varnel
