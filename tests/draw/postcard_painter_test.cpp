// The postcard picture drawn offscreen: a few pixels of the fixed picture and of the cells, not whole images.
#include "draw/postcard_painter.h"

#include "data/address_book.h"
#include "preview/preview_layout.h"
#include "settings/settings.h"

#include <QGuiApplication>
#include <QImage>
#include <QRect>

#include <gtest/gtest.h>

namespace varnel {
namespace {

void EnsureGuiApplication() {
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "postcard_painter_test";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv); // lives until the process ends
}

bool IsRed(QRgb c) {
    return qRed(c) == 255 && qGreen(c) == 0 && qBlue(c) == 0;
}

// Text is black; the red of the picture does not count.
bool IsDark(QRgb c) {
    return qRed(c) < 110 && qGreen(c) < 110 && qBlue(c) < 110;
}

int DarkPixels(const QImage& image, const QRect& area) {
    int dark = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (IsDark(image.pixel(x, y)))
                ++dark;
    return dark;
}

// A cell's box in pixels, shrunk by one pixel so rounding at its edges does not count.
QRect CellBox(const PreviewCell& c) {
    return QRect(int(c.left / kTwipsPerPixel) + 1, int(c.top / kTwipsPerPixel) + 1, int(c.width / kTwipsPerPixel) - 2,
                 int(c.height / kTwipsPerPixel) - 2);
}

class PostcardPainterTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureGuiApplication();
        SetDefaultSettings(settings, 1320, 2412);
        layout.InitDisplay();
        AddressRecord& r = book.entry(0);
        r.Name = U"山田太郎";
        r.PostNo = U"100-0005";
        r.Addr1 = U"東京都千代田区";
    }

    QImage Render() {
        layout.DisplayCard(0, book, settings);
        return RenderPostcard(layout);
    }

    Settings settings;
    AddressBook book;
    PreviewLayout layout;
};

TEST_F(PostcardPainterTest, PictureHasTheSizeOfTheWindowPart) {
    EXPECT_EQ(PostcardPictureSize(), QSize(272, 386));
    EXPECT_EQ(Render().size(), QSize(272, 386));
    EXPECT_EQ(RenderPostcard(layout, QSize(100, 50)).size(), QSize(100, 50));
    EXPECT_TRUE(RenderPostcard(layout, QSize(0, 10)).isNull());
}

TEST_F(PostcardPainterTest, PostcodeBoxesAreRedWithTheirLineWidths) {
    const QImage image = Render();
    // Box 0 (lines two pixels wide) spans x 90 to 106 and y 29 to 51, box 3 (one pixel) starts at x 161.
    EXPECT_TRUE(IsRed(image.pixel(90, 45)));
    EXPECT_TRUE(IsRed(image.pixel(91, 45)));
    EXPECT_EQ(image.pixel(92, 45), qRgb(255, 255, 255));
    EXPECT_TRUE(IsRed(image.pixel(100, 50)));
    EXPECT_TRUE(IsRed(image.pixel(100, 51)));
    EXPECT_EQ(image.pixel(100, 49), qRgb(255, 255, 255));
    EXPECT_TRUE(IsRed(image.pixel(161, 45)));
    EXPECT_EQ(image.pixel(162, 45), qRgb(255, 255, 255));
    EXPECT_TRUE(IsRed(image.pixel(170, 51)));
    EXPECT_EQ(image.pixel(170, 50), qRgb(255, 255, 255));
    // The dash between box 2 and box 3, and the stamp frame.
    EXPECT_TRUE(IsRed(image.pixel(156, 41)));
    EXPECT_TRUE(IsRed(image.pixel(20, 40)));
}

TEST_F(PostcardPainterTest, CardIsWhiteWithAShadow) {
    const QImage image = Render();
    EXPECT_EQ(image.pixel(230, 360), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(256, 200), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(120, 378), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(265, 200), PostcardBackground().rgb());
}

TEST_F(PostcardPainterTest, CaptionsAreDrawnInTheirCells) {
    const QImage image = Render();
    EXPECT_GT(DarkPixels(image, CellBox(layout.cell(CellGroup::Addr1, 0))), 20);
    EXPECT_GT(DarkPixels(image, CellBox(layout.cell(CellGroup::Addr1, 6))), 20);
    EXPECT_EQ(DarkPixels(image, CellBox(layout.cell(CellGroup::Addr1, 10))), 0);
    EXPECT_GT(DarkPixels(image, CellBox(layout.cell(CellGroup::Name, 3))), 40);
    EXPECT_GT(DarkPixels(image, CellBox(layout.cell(CellGroup::PostNo, 0))), 5);
    EXPECT_GT(DarkPixels(image, CellBox(layout.cell(CellGroup::NameKeisyou, 0))), 40);
}

TEST_F(PostcardPainterTest, ColumnsShowTheVerticalFormsUnlessTateGlyphIsN) {
    // The comma of a column moves to the upper right of its cell, as it prints; "N" keeps the horizontal one.
    book.entry(0).Addr1 = U"、";
    settings.SasiAddr[1] = U"、";
    settings.Sasidasi = U"Y";
    const QImage vertical = Render();
    settings.TateGlyph = U"N";
    const QImage horizontal = Render();
    for (const PreviewCell* cell : {&layout.cell(CellGroup::Addr1, 0), &layout.cell(CellGroup::SasiAddr, 0)}) {
        const QRect box = CellBox(*cell);
        const QRect upperRight(box.center().x(), box.top(), box.width() / 2, box.height() / 2);
        const QRect firstLine(box.left(), box.top(), box.width(), int(cell->size * 2));
        const int vInk = DarkPixels(vertical, firstLine), hInk = DarkPixels(horizontal, firstLine);
        EXPECT_GT(vInk, 0);
        EXPECT_GT(hInk, 0);
        EXPECT_GT(DarkPixels(vertical, upperRight), DarkPixels(horizontal, upperRight));
    }
    // Characters without a vertical form draw the same either way.
    book.entry(0).Addr1 = U"東京";
    settings.SasiAddr[1] = U"東京";
    settings.TateGlyph.clear();
    const QImage before = Render();
    settings.TateGlyph = U"N";
    EXPECT_EQ(before, Render());
}

TEST_F(PostcardPainterTest, SenderPostcodeDigitsShowInTheSenderBoxes) {
    settings.Sasidasi = U"Y";
    settings.SasiPostNoWaku = U"Y";
    settings.SasiPostNo = U"987-6543";
    const QImage image = Render();
    EXPECT_EQ(DarkPixels(image, CellBox(layout.cell(CellGroup::SasiPostNo))), 0);
    constexpr int boxLefts[7] = {204, 348, 492, 684, 828, 972, 1116};
    for (int i = 0; i < 7; ++i)
        EXPECT_GT(DarkPixels(image, QRect(boxLefts[i] / 15 + 1, 5148 / 15 + 1, 156 / 15 - 2, 252 / 15 - 2)), 5) << i;
}

TEST_F(PostcardPainterTest, SenderLinesReadDownwardsOnlyWhenShown) {
    settings.SasiAddr[1] = U"東京都千代田区";
    const PreviewCell& line = layout.cell(CellGroup::SasiAddr, 0);
    // The sixth and seventh characters, well below the first line of the cell.
    const QRect lowerPart(int(line.left / kTwipsPerPixel), int(line.top / kTwipsPerPixel) + 70,
                          int(line.width / kTwipsPerPixel), 30);

    EXPECT_EQ(DarkPixels(Render(), CellBox(line)), 0);

    settings.Sasidasi = U"Y";
    const QImage shown = Render();
    EXPECT_GT(DarkPixels(shown, lowerPart), 20);
    EXPECT_GT(DarkPixels(shown, CellBox(layout.cell(CellGroup::SasiPostNo))), 20);
}

// On a New-Year card the sender's lines end just above the sender boxes: ink in the cells' lowest lines, none
// in their upper part, and none between the cells' bottom and the boxes.
TEST_F(PostcardPainterTest, NewYearSenderLinesEndAtTheBottomOfTheirCells) {
    settings.Sasidasi = U"Y";
    settings.SasiPostNoWaku = U"Y";
    settings.SasiBotom = U"Y";
    settings.SasiPostNo = U"987-6543";
    settings.SasiAddr[1] = U"東京都千代田区";
    settings.SasiName = {U"", U"山田太郎", U"　　恵"};
    const QImage image = Render();
    for (const PreviewCell* cell : {&layout.cell(CellGroup::SasiAddr, 0), &layout.cell(CellGroup::SasiName, 0),
                                    &layout.cell(CellGroup::SasiName, 1)}) {
        SCOPED_TRACE(QString::fromStdU32String(cell->caption).toStdString());
        ASSERT_TRUE(cell->bottomAligned);
        const QRect box = CellBox(*cell);
        const int lineHeight = int(cell->size * 20 / kTwipsPerPixel);
        const QRect lastLines(box.left(), box.bottom() - 2 * lineHeight, box.width(), 2 * lineHeight + 1);
        const QRect upperHalf(box.left(), box.top(), box.width(), box.height() / 2);
        EXPECT_GT(DarkPixels(image, lastLines), 10);
        EXPECT_EQ(DarkPixels(image, upperHalf), 0);
    }
    // 恵, the third of four lines as 太 of 山田太郎, ends a line above the name's last character.
    auto lastInkRow = [&](const QRect& box) {
        for (int y = box.bottom(); y >= box.top(); --y)
            if (DarkPixels(image, QRect(box.left(), y, box.width(), 1)) > 0)
                return y;
        return -1;
    };
    const double line = 12 * 20 / kTwipsPerPixel;
    // The joint name's cell reaches under the name's: each column is looked at where only its own glyphs fall.
    const QRect name = CellBox(layout.cell(CellGroup::SasiName, 0));
    const QRect joint = CellBox(layout.cell(CellGroup::SasiName, 1));
    const int gap =
        lastInkRow(name.adjusted(2, 0, 0, 0)) - lastInkRow(joint.adjusted(0, 0, name.left() - joint.right() - 3, 0));
    EXPECT_GT(gap, 0.5 * line);
    EXPECT_LT(gap, 1.5 * line);
}

// Fifteen characters are more lines than the sender's address cell holds at the font's line spacing: standing
// on the boxes the column closes up, so its first character shows as well as its last.
TEST_F(PostcardPainterTest, NewYearSenderLineOfFifteenShowsItsFirstCharacter) {
    settings.Sasidasi = U"Y";
    settings.SasiPostNoWaku = U"Y";
    settings.SasiBotom = U"Y";
    settings.SasiAddr[1] = U"東京都千代田区千代田一丁目二番";
    const QImage image = Render();
    const QRect box = CellBox(layout.cell(CellGroup::SasiAddr, 0));
    // Its first line as the cell hanging from its top shows it.
    settings.SasiBotom.clear();
    const QImage hanging = Render();
    const QRect hangingBox = CellBox(layout.cell(CellGroup::SasiAddr, 0));
    const int line = int(10.2 * 20 / kTwipsPerPixel);
    const int first = DarkPixels(image, QRect(box.left(), box.top(), box.width(), line));
    const int expected = DarkPixels(hanging, QRect(hangingBox.left(), hangingBox.top(), hangingBox.width(), line));
    EXPECT_NEAR(first, expected, expected / 5);
    EXPECT_GT(DarkPixels(image, QRect(box.left(), box.bottom() - line, box.width(), line)), 20);
}

TEST_F(PostcardPainterTest, GlyphLargerThanItsCellIsClipped) {
    settings.Keisyou = U"8";
    settings.FontSize[2] = U"60"; // 47 points: a glyph half as large again as its cell
    book.entry(0) = AddressRecord{};
    book.entry(0).Name = U"山";
    const QImage image = Render();
    const PreviewCell& c = layout.cell(CellGroup::Name, 0);
    const int right = int((c.left + c.width) / kTwipsPerPixel) + 1;
    const int bottom = int((c.top + c.height) / kTwipsPerPixel) + 1;
    EXPECT_GT(DarkPixels(image, CellBox(c)), 100);
    EXPECT_EQ(DarkPixels(image, QRect(right, int(c.top / kTwipsPerPixel), 60, 40)), 0);
    EXPECT_EQ(DarkPixels(image, QRect(int(c.left / kTwipsPerPixel), bottom, 40, 60)), 0);
}

TEST_F(PostcardPainterTest, SizesAtOrBelowZeroAndCellsFarAwayStillPaint) {
    settings.FontSize[1] = U"-20";
    settings.FontSizeKinmu = U"-10";
    settings.PrintPosV[2] = U"99999999999999999999";
    settings.FontSize[0] = U"100000";
    book.entry(0).Kinmu = U"見本";
    const QImage image = Render();
    EXPECT_EQ(image.size(), QSize(272, 386));
    EXPECT_TRUE(IsRed(image.pixel(90, 45)));
    // The 1-point address leaves a speck at most.
    EXPECT_LT(DarkPixels(image, CellBox(layout.cell(CellGroup::Addr1, 0))), 10);
}

struct LinesCase {
    const char* label;
    const char32_t* caption;
    bool vertical;
    std::vector<QString> lines;
};

class CaptionLinesTable : public ::testing::TestWithParam<LinesCase> {};

TEST_P(CaptionLinesTable, BreakAsALabelDoes) {
    EXPECT_EQ(CaptionLines(GetParam().caption, GetParam().vertical), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Captions, CaptionLinesTable,
    ::testing::Values(LinesCase{"empty", U"", true, {}}, LinesCase{"one_character", U"山", false, {"山"}},
                      LinesCase{"horizontal_line", U"〒123-4567", false, {"〒123-4567"}},
                      LinesCase{"vertical_line", U"丸の内", true, {"丸", "の", "内"}},
                      LinesCase{"vertical_break_after_a_character", U"東京\r\n千代", true, {"東", "京", "千", "代"}},
                      LinesCase{"vertical_double_break", U"東\n\n京", true, {"東", "", "京"}},
                      LinesCase{"vertical_leading_break", U"\r東", true, {"", "東"}},
                      LinesCase{"horizontal_break", U"〒123\r\n4567", false, {"〒123", "4567"}},
                      LinesCase{"horizontal_trailing_break", U"〒123\r\n", false, {"〒123"}}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace
} // namespace varnel
