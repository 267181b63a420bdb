// The PDF sink and the placement painter: pages and fonts in the file, no file after a failed job, and ink
// where the placements say.
#include "draw/pdf_sink.h"

#include "draw/font_map.h"
#include "draw/placement_painter.h"
#include "print/print_engine.h"

#include "data/address_book.h"
#include "settings/settings.h"
#include "settings/settings_file.h"
#include "support/pdf_pages.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace varnel {
namespace {

// QGuiApplication keeps references to argc and argv for as long as it lives, so these are static
// and not locals. The static pointer makes the creation happen once, and an application that
// exists already is used as it is.
void EnsureGuiApplication() {
    static int argc = 1;
    static char name[] = "print_draw_tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = QCoreApplication::instance() ? nullptr : new QGuiApplication(argc, argv);
    (void)app;
}

// Positions are in millimetres from the card's top-left corner and the size is in points. Fields
// not set here keep the defaults of TextPlacement, so a test that needs a vertical form sets it
// afterwards.
TextPlacement Placement(float x, float y, std::u32string text, float size = 28, std::u32string face = U"ＭＳ 明朝") {
    TextPlacement p;
    p.fontName = std::move(face);
    p.fontSize = size;
    p.x = x;
    p.y = y;
    p.text = std::move(text);
    return p;
}

// Two faces and three sizes on one small page; the last four characters make two columns, each
// with a shared x.
std::vector<TextPlacement> SmallCard() {
    return {Placement(47, 0, U"1", 16, U"ＭＳ ゴシック"), Placement(80, 14, U"東", 18), Placement(80, 20, U"京", 18),
            Placement(45, 17, U"山"), Placement(45, 35, U"田")};
}

// A file that cannot be opened gives an empty array, so a missing PDF fails the checks on its
// content and needs no check of its own.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

using varnel::testing::PageObjects;

// Each test gets a temporary folder of its own, removed with the fixture, so a listing of it shows
// exactly what the sink left behind.
class PdfSinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureGuiApplication();
        ASSERT_TRUE(m_dir.isValid());
    }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // Hidden files are listed too, so a temporary file with a leading dot would be noticed.
    // Folders are not listed.
    QStringList filesInDir() const { return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir m_dir;
};

TEST_F(PdfSinkTest, TwoPagesMakeAPdfOfTwoPostcardPagesWithEmbeddedFonts) {
    PdfSink sink(path("out.pdf"));
    ASSERT_TRUE(sink.drawPage(SmallCard()));
    ASSERT_TRUE(sink.drawPage(SmallCard()));
    ASSERT_TRUE(sink.endDocument()) << QString::fromStdU32String(sink.errorText()).toStdString();
    EXPECT_TRUE(sink.errorText().empty());
    EXPECT_EQ(2, sink.pageCount());

    const QByteArray pdf = ReadAll(path("out.pdf"));
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_EQ(2, PageObjects(pdf));
    // 100 x 148 mm in whole points, as the PDF writer keeps page sizes.
    EXPECT_TRUE(pdf.contains("/MediaBox [0 0 284.000000 419.000000]"));
    EXPECT_TRUE(pdf.contains("/FontFile2")) << "TrueType font not embedded";
    // The exact list shows that the finished file stands under its own name and that no temporary
    // stayed beside it.
    EXPECT_EQ(QStringList{"out.pdf"}, filesInDir());
}

// A card's page with its columns as single glyph runs against the same page with every character drawn by
// itself, both rendered at 300 dpi by poppler: the pixels are the same.
TEST_F(PdfSinkTest, ColumnRunsRenderAsCharactersDrawnOneByOne) {
    Settings s;
    SetDefaultSettings(s, 0, 0);
    s.Sasidasi = U"Y";
    // Brackets, the comma and the small ゃ are characters that vertical writing sets differently
    // from plain kanji, so the columns hold more than the simple case.
    s.SasiAddr[1] = U"大阪府大阪市北区「梅田」一丁目、";
    s.SasiName[1] = U"鈴木ゃ一郎";
    AddressBook book;
    const std::u32string names[] = {U"山田太郎", U"林誠", U"勅使河原健一郎"};
    for (int i = 0; i < 3; ++i) {
        AddressRecord& r = book.entry(i);
        r.Name = names[i];
        r.PostNo = U"123-4567";
        r.Addr1 = U"東京都千代田区千代田一丁目一番一号";
        r.Addr2 = U"（株）ミライ「本社」";
        r.Renmei = U"　　花子";
    }
    // Writes the same three cards either way, so that the drawing calls are the only difference
    // between the files. The painter is declared after the writer and is therefore destroyed
    // first, which ends the painting while the writer still exists.
    auto write = [&](const QString& name, bool oneByOne) {
        QPdfWriter writer(path(name));
        writer.setPageLayout(QPageLayout(QPageSize(QSizeF(100, 148), QPageSize::Millimeter), QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
        QPainter painter(&writer);
        PlacementPainter placer;
        for (int i = 0; i < 3; ++i) {
            // A new QPdfWriter already has its first page, so a page is added only before the
            // second and third card.
            if (i > 0)
                writer.newPage();
            const std::vector<TextPlacement> card = PrintCard(book.entry(i), {}, s);
            // Given the whole card, the painter can join the characters of a column into a run.
            // The other branch hands it lists of one placement, in which there is nothing to join.
            if (!oneByOne) {
                placer.draw(painter, card, QPointF(0, PdfSink::kCardTopMm));
                continue;
            }
            for (const TextPlacement& p : card)
                placer.draw(painter, {p}, QPointF(0, PdfSink::kCardTopMm));
        }
    };
    write("runs.pdf", false);
    write("single.pdf", true);
    auto render = [&](const QString& name) {
        QProcess pdftoppm;
        // The last argument is only a prefix: pdftoppm adds the page number and `.png`. With three
        // pages the numbers have one digit, so sorting by name below gives the page order.
        pdftoppm.start(QStringLiteral("pdftoppm"), {"-r", "300", "-png", path(name), path(name + "-page")});
        EXPECT_TRUE(pdftoppm.waitForFinished(60000));
        std::vector<QImage> pages;
        for (const QString& file : QDir(m_dir.path()).entryList({name + "-page*.png"}, QDir::Files, QDir::Name))
            pages.push_back(QImage(path(file)));
        return pages;
    };
    const std::vector<QImage> runs = render("runs.pdf");
    const std::vector<QImage> single = render("single.pdf");
    // Without this count two failed renderings would give two empty lists, and the comparison
    // below would pass without looking at a page.
    ASSERT_EQ(3u, runs.size());
    ASSERT_EQ(runs.size(), single.size());
    for (size_t i = 0; i < runs.size(); ++i)
        EXPECT_EQ(runs[i], single[i]) << "page " << i + 1;
}

TEST_F(PdfSinkTest, ATestPageShowsTheGuidesAndAnOrdinaryPageDoesNot) {
    PdfSink sink(path("test.pdf"));
    ASSERT_TRUE(sink.drawTestPage(SmallCard()));
    ASSERT_TRUE(sink.drawPage(SmallCard()));
    ASSERT_TRUE(sink.endDocument());
    QProcess pdftoppm;
    // 254 dpi is exactly 10 pixels a millimetre, so the point 443,160 below lies 44.3 mm across
    // and 16 mm down.
    pdftoppm.start(QStringLiteral("pdftoppm"), {"-r", "254", "-png", path("test.pdf"), path("page")});
    ASSERT_TRUE(pdftoppm.waitForFinished(60000));
    const QImage test(path("page-1.png")), ordinary(path("page-2.png"));
    // An image that did not load is null and has no pixels to ask for, so the test stops here.
    ASSERT_FALSE(test.isNull());
    ASSERT_FALSE(ordinary.isNull());
    // Takes a range of reds and not one exact colour, because rendering may blend the edge of a
    // line with the white around it.
    auto red = [](const QImage& image, int x, int y) {
        const QRgb c = image.pixel(x, y);
        return qRed(c) > 200 && qGreen(c) < 120 && qBlue(c) < 120;
    };
    // At 10 pixels a millimetre: the left edge of the first postcode box, the first sender box, the stamp area.
    for (const QPoint at : {QPoint(443, 160), QPoint(52, 1258), QPoint(80, 200)}) {
        // The same points are looked at on both pages, which hold the same card, so the red can
        // only come from the guides.
        EXPECT_TRUE(red(test, at.x(), at.y())) << at.x() << "," << at.y();
        EXPECT_FALSE(red(ordinary, at.x(), at.y())) << at.x() << "," << at.y();
    }
}

// A New-Year card with guides at 300 dpi: the sender block's lowest ink lies 3 to 4 mm above the sender boxes'
// top line, and inside the boxes there is no ink but the digits (the same pixels as a page of the digits
// alone); without SasiBotom a 17 pt address line's last character reaches into them.
TEST_F(PdfSinkTest, NewYearSenderEndsAboveItsBoxesAtThreeHundredDpi) {
    Settings s;
    SetDefaultSettings(s, 0, 0);
    ASSERT_EQ(ReadSettings(s, std::string(VARNEL_FIXTURES) + "/print/sender_newyear_bottom.ini").status,
              SettingsLoad::Loaded);
    // The gap measured below depends on this setting, so the test stops if the fixture no longer
    // turns it on.
    ASSERT_EQ(s.SasiBotom, U"Y");
    AddressRecord r;
    r.Name = U"佐藤一郎";
    r.PostNo = U"123-4567";
    r.Addr1 = U"大阪府大阪市北区梅田一丁目";
    const std::vector<TextPlacement> card = PrintCard(r, {}, s);
    std::vector<TextPlacement> digits;
    // The recipient's postcode digits are near the top of the card, so the limit of 100 mm leaves
    // just the sender's. The numbers in the addresses are kanji and do not match.
    for (const TextPlacement& p : card)
        if (p.text.size() == 1 && p.text[0] >= U'0' && p.text[0] <= U'9' && p.y > 100)
            digits.push_back(p);
    ASSERT_EQ(digits.size(), 7u);
    // The counterexample is the same card without the bottom alignment and with another size for
    // the sender's address, so that its text runs into the boxes.
    Settings hanging = s;
    hanging.SasiBotom.clear();
    hanging.FontSizeSasi[1] = U"4";

    PdfSink sink(path("newyear.pdf"));
    // The order matters: pages 1, 2 and 3 are read back below as the full card, the digits alone
    // and the counterexample.
    ASSERT_TRUE(sink.drawTestPage(card));
    ASSERT_TRUE(sink.drawTestPage(digits));
    ASSERT_TRUE(sink.drawTestPage(PrintCard(r, {}, hanging)));
    ASSERT_TRUE(sink.endDocument());
    QProcess pdftoppm;
    pdftoppm.start(QStringLiteral("pdftoppm"), {"-r", "300", "-png", path("newyear.pdf"), path("page")});
    ASSERT_TRUE(pdftoppm.waitForFinished(60000));
    const QImage full(path("page-1.png")), alone(path("page-2.png")), before(path("page-3.png"));
    ASSERT_FALSE(full.isNull());
    ASSERT_EQ(full.size(), alone.size());

    const double perMm = 300 / 25.4;
    // Rounds to the nearest pixel: 60 mm is 708.7 pixels at 300 dpi and becomes 709.
    auto px = [&](double mm) { return int(std::lround(mm * perMm)); };
    // Grey ink of the text, not the red of the guides.
    auto ink = [](QRgb c) { return qGray(c) < 160 && qRed(c) - qBlue(c) < 60; };
    const double boxesTop = PdfSink::kCardTopMm + kSasiPostBoxCentreY - kSasiPostBoxHeight / 2; // 122.5 mm
    int lowest = -1;
    // Rows are scanned downwards, so the last hit is the lowest ink. The scan stops two pixels
    // short of the boxes to stay clear of their top line, and 36 mm across keeps it to the
    // sender's side of the card.
    for (int y = px(60); y < px(boxesTop) - 2; ++y)
        for (int x = 0; x < px(36); ++x)
            if (ink(full.pixel(x, y)))
                lowest = y;
    // If no ink were found, the gap would come out as the full 122.5 mm and blame the position
    // instead of the missing text.
    ASSERT_GE(lowest, 0);
    // One is added because the ink ends at the lower edge of its pixel row. With the lowest ink in
    // row 1405 the gap is 122.5 - 1406 / 11.811, about 3.46 mm.
    const double gap = boxesTop - (lowest + 1) / perMm;
    EXPECT_GE(gap, 3.0);
    EXPECT_LE(gap, 4.0);

    // True as soon as one pixel differs inside any sender box. Both pages carry the same guides
    // and digits there, so a difference means other ink. QRect's bottom() and right() are the last
    // pixels inside, hence `<=`.
    auto boxesDiffer = [&](const QImage& a, const QImage& b) {
        for (float centre : kSasiPostBoxCentres) {
            const QRect box(px(centre - kSasiPostBoxWidth / 2), px(boxesTop), px(kSasiPostBoxWidth),
                            px(kSasiPostBoxHeight));
            for (int y = box.top(); y <= box.bottom(); ++y)
                for (int x = box.left(); x <= box.right(); ++x)
                    if (a.pixel(x, y) != b.pixel(x, y))
                        return true;
        }
        return false;
    };
    EXPECT_FALSE(boxesDiffer(full, alone));
    // Shows that the comparison can find such ink, without which the check above would prove
    // little.
    EXPECT_TRUE(boxesDiffer(before, alone));
}

// A card with nothing to print still takes its page, so the page count stays equal to the number
// of cards drawn.
TEST_F(PdfSinkTest, EmptyPlacementListStillMakesAPage) {
    PdfSink sink(path("blank.pdf"));
    ASSERT_TRUE(sink.drawPage({}));
    ASSERT_TRUE(sink.endDocument());
    EXPECT_EQ(1, PageObjects(ReadAll(path("blank.pdf"))));
}

TEST_F(PdfSinkTest, FailingPathsReportFailureAndLeaveNoFile) {
    struct Row {
        const char* name;
        QString target;
    };
    QDir(m_dir.path()).mkdir("a-folder");
    const Row rows[] = {
        {"missing folder", path("missing/out.pdf")},
        {"a folder in the way", path("a-folder")},
        {"empty name", QString()},
    };
    // Failure has to show at the first page and then last: the next page and the end of the
    // document are refused as well. The folder made above does not appear in filesInDir(), which
    // lists files only.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PdfSink sink(row.target);
        EXPECT_FALSE(sink.drawPage(SmallCard()));
        // A result of 0 means that the message begins with this sentence; more detail may follow
        // it.
        EXPECT_EQ(0u, sink.errorText().find(U"PDFファイルを作成できませんでした"))
            << QString::fromStdU32String(sink.errorText()).toStdString();
        EXPECT_FALSE(sink.drawPage(SmallCard()));
        EXPECT_FALSE(sink.endDocument());
        EXPECT_TRUE(filesInDir().isEmpty()) << filesInDir().join(' ').toStdString();
    }
    EXPECT_TRUE(QFileInfo(path("a-folder")).isDir());
}

// The first block closes the old file, so its content is on disk before the sink starts. The
// second destroys the sink without endDocument(), as happens when a job is given up; only
// endDocument() may replace the old file.
TEST_F(PdfSinkTest, AJobThatIsNotEndedKeepsTheOldFileAndLeavesNoTemporary) {
    {
        QFile old(path("out.pdf"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    {
        PdfSink sink(path("out.pdf"));
        ASSERT_TRUE(sink.drawPage(SmallCard()));
    }
    EXPECT_EQ(QByteArray("old"), ReadAll(path("out.pdf")));
    EXPECT_EQ(QStringList{"out.pdf"}, filesInDir());
}

// A document without pages counts as a failure with a message, and the target is not created.
TEST_F(PdfSinkTest, EndingWithoutPagesFailsAndWritesNothing) {
    PdfSink sink(path("none.pdf"));
    EXPECT_FALSE(sink.endDocument());
    EXPECT_FALSE(sink.errorText().empty());
    EXPECT_TRUE(filesInDir().isEmpty());
}

// The refused page sets an error text but leaves the finished file as it was, still with its one
// page.
TEST_F(PdfSinkTest, EndedDocumentTakesNoMorePages) {
    PdfSink sink(path("out.pdf"));
    ASSERT_TRUE(sink.drawPage(SmallCard()));
    ASSERT_TRUE(sink.endDocument());
    EXPECT_FALSE(sink.drawPage(SmallCard()));
    EXPECT_FALSE(sink.errorText().empty());
    EXPECT_EQ(1, PageObjects(ReadAll(path("out.pdf"))));
}

// Ink drawn on a white image at 10 pixels per millimetre.
class PainterTest : public ::testing::Test {
protected:
    // 1000 x 1480 pixels at 10000 dots a metre are 100 x 148 mm. The resolution is set before any
    // painter opens the image, and the fill is needed because a new QImage has undefined pixels.
    void SetUp() override {
        EnsureGuiApplication();
        m_image = QImage(1000, 1480, QImage::Format_RGB32);
        m_image.setDotsPerMeterX(10000);
        m_image.setDotsPerMeterY(10000);
        m_image.fill(Qt::white);
    }
    // The bounding box of pixels that match `ink`.
    QRect inkBox(const std::function<bool(QRgb)>& ink) const {
        // A null rectangle united with a pixel gives that pixel's rectangle, so the box grows from
        // nothing and stays null when no pixel matches.
        QRect box;
        for (int y = 0; y < m_image.height(); ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(m_image.constScanLine(y));
            for (int x = 0; x < m_image.width(); ++x)
                if (ink(line[x]))
                    box |= QRect(x, y, 1, 1);
        }
        return box;
    }
    // Pure red has a qGray of 87 and counts as dark too, so this test suits only pages drawn
    // without guides.
    static bool Dark(QRgb c) { return qGray(c) < 128; }
    static bool Red(QRgb c) { return qRed(c) > 200 && qGreen(c) < 100 && qBlue(c) < 100; }

    QImage m_image;
};

TEST_F(PainterTest, TheCharacterCellStartsAtThePlacement) {
    // A full-width block fills most of its cell: its ink starts just right of and below the cell's corner.
    struct Row {
        const char* name;
        float x, y, size;
        QPointF offset;
    };
    const Row rows[] = {
        {"28 points at 10,10", 10, 10, 28, {}},
        {"18 points at 50,100", 50, 100, 18, {}},
        {"offset 0,12 as the PDF adds", 10, 10, 28, {0, 12}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_image.fill(Qt::white);
        {
            // The painter lives in its own block so that it has finished before the pixels are
            // read.
            QPainter painter(&m_image);
            PlacementPainter placer;
            placer.draw(painter, {Placement(row.x, row.y, U"■", row.size)}, row.offset);
        }
        const QRect box = inkBox(Dark);
        ASSERT_FALSE(box.isNull());
        // For 28 points this is 98.8 pixels. In the last row the offset puts the cell's top at (10
        // + 12) * 10 = 220, while its left edge stays at 100, so the ink has to start between 100
        // and 124 pixels across.
        const double cellPx = row.size * 25.4 / 72 * 10; // one em in pixels
        const double left = (row.x + row.offset.x()) * 10;
        const double top = (row.y + row.offset.y()) * 10;
        EXPECT_GE(box.left(), left);
        EXPECT_LE(box.left(), left + 0.25 * cellPx);
        EXPECT_GE(box.top(), top);
        EXPECT_LE(box.top(), top + 0.35 * cellPx);
        EXPECT_LE(box.bottom(), top + 1.2 * cellPx);
        EXPECT_GT(box.width(), 0.5 * cellPx);
    }
}

TEST_F(PainterTest, SevenPostcodeDigitsInkSitsInTheMiddleOfTheirBoxes) {
    for (const char* size : {"12", "16", "20"}) {
        SCOPED_TRACE(size);
        Settings s;
        SetDefaultSettings(s, 0, 0);
        s.PostNoKeta = U"7";
        s.FontSize[0] = QString::fromLatin1(size).toStdU32String();
        AddressBook book;
        book.entry(0).PostNo = U"100-8080";
        m_image.fill(Qt::white);
        {
            QPainter painter(&m_image);
            PlacementPainter().draw(painter, PrintCard(book.entry(0), {}, s), QPointF(0, PdfSink::kCardTopMm));
        }
        for (size_t i = 0; i < kSevenPostBoxLefts.size(); ++i) {
            const int left = int(kSevenPostBoxLefts[i] * 10);
            // Reaches from 10 to 24 mm down, 2 mm above the box and 4 mm below it, so a digit that
            // sits too high or too low is still measured whole.
            const QRect column(left, 100, int(kPostBoxWidth * 10), 140);
            QRect ink;
            for (int y = column.top(); y <= column.bottom(); ++y)
                for (int x = column.left(); x <= column.right(); ++x)
                    if (Dark(m_image.pixel(x, y)))
                        ink |= QRect(x, y, 1, 1);
            // A null box would give a meaningless centre, so a digit that was not drawn stops the
            // test.
            ASSERT_FALSE(ink.isNull());
            // Box from 12 to 20 mm below the page's top; pixels are a tenth of a millimetre.
            EXPECT_NEAR(160.0, (ink.top() + ink.bottom() + 1) / 2.0, 3.0) << i;
            // Times 5 is half the box width in tenths of a millimetre. The added one counts the
            // last pixel in full: ink from 440 to 499 has its centre at 470. The tolerance of 3
            // pixels is 0.3 mm.
            EXPECT_NEAR(left + kPostBoxWidth * 5, (ink.left() + ink.right() + 1) / 2.0, 3.0) << i;
        }
    }
}

TEST_F(PainterTest, AColumnDrawnAtOnceLooksAsItsCharactersDrawnOneByOne) {
    // Columns in two faces and sizes, a vertical form and a character from a fallback face among them.
    std::vector<TextPlacement> card = SmallCard();
    for (float y : {30.f, 38.f, 46.f})
        card.push_back(Placement(64, y, y == 38.f ? U"「" : U"区", 18));
    card.push_back(Placement(64, 54, U"é", 18));
    card.back().verticalForm = true;
    // Counted from the end: with é last and 区 before it, this is the 「. Another character pushed
    // after é would shift the index.
    card[card.size() - 3].verticalForm = true;
    {
        QPainter painter(&m_image);
        PlacementPainter().draw(painter, card);
    }
    // The copy shares its pixels until the fill below, which detaches m_image and leaves this
    // picture untouched.
    const QImage together = m_image;
    m_image.fill(Qt::white);
    {
        QPainter painter(&m_image);
        PlacementPainter placer;
        for (const TextPlacement& p : card)
            placer.draw(painter, {p});
    }
    EXPECT_EQ(together, m_image);
}

// Covers a position that is not finite, one far off the card, a size that is not a number and an
// empty text. They share one call, and the page has to stay blank.
TEST_F(PainterTest, UnusableNumbersAreLeftOut) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    {
        QPainter painter(&m_image);
        PlacementPainter placer;
        placer.draw(painter, {Placement(nan, 10, U"■"), Placement(10, inf, U"■"), Placement(1e9f, 10, U"■"),
                              Placement(10, 10, U"■", nan), Placement(10, 10, U"")});
    }
    EXPECT_TRUE(inkBox(Dark).isNull());
}

// These sizes are just as unusable as they stand, but unlike NaN they are finite, so the page must
// not come out blank.
TEST_F(PainterTest, OddFontSizesStillDraw) {
    {
        QPainter painter(&m_image);
        PlacementPainter placer;
        placer.draw(painter, {Placement(10, 10, U"■", 0), Placement(50, 10, U"■", -5), Placement(10, 60, U"■", 1e9f)});
    }
    EXPECT_FALSE(inkBox(Dark).isNull());
}

TEST_F(PainterTest, GuidesShowTheSevenPostcodeBoxesInRed) {
    {
        QPainter painter(&m_image);
        DrawCardGuides(painter);
    }
    // Left edges of the first and last box, 12 mm down plus half the box.
    EXPECT_TRUE(Red(m_image.pixel(443, 160)));
    // 42 mm to the right of the first box's left edge; 57 pixels further is the right edge of the
    // same box.
    EXPECT_TRUE(Red(m_image.pixel(863, 160)));
    EXPECT_TRUE(Red(m_image.pixel(863 + 57, 160)));
    // Inside a box is left white.
    EXPECT_EQ(qRgb(255, 255, 255), m_image.pixel(470, 160));
    // The sender's first and last box: 4 mm wide around 7.2 and 32.2 mm, 122.5 to 129 mm down.
    EXPECT_TRUE(Red(m_image.pixel(52, 1258)));
    // 52 and 92 are the left and right edges, 2 mm each side of 7.2 mm. The next two points are
    // the middle of the first box's top line and the last box's bottom right corner.
    EXPECT_TRUE(Red(m_image.pixel(92, 1258)));
    EXPECT_TRUE(Red(m_image.pixel(72, 1225)));
    EXPECT_TRUE(Red(m_image.pixel(342, 1290)));
    EXPECT_EQ(qRgb(255, 255, 255), m_image.pixel(72, 1258));
    // The card outline reaches every edge.
    const QRect box = inkBox(Red);
    // Equality with the full image means that red reaches the first and last row and column, so no
    // side of the outline is cut off.
    EXPECT_EQ(QRect(0, 0, 1000, 1480), box);
}

// A face that is not known falls back by its name: `Nowhere Gothic` gets the gothic family, and a
// name without such a hint gets the mincho one.
TEST(CardFontTest, StoredFacesMapToInstalledJapaneseFaces) {
    EnsureGuiApplication();
    const struct {
        const char* face;
        const char* family;
    } rows[] = {
        {"ＭＳ 明朝", "IPAMincho"},        {"ＭＳ ゴシック", "IPAGothic"},    {"ＭＳ Ｐ明朝", "IPAPMincho"},
        {"ＭＳ Ｐゴシック", "IPAPGothic"}, {"どこにもない書体", "IPAMincho"}, {"Nowhere Gothic", "IPAGothic"},
        {"IPA Pゴシック", "IPAPGothic"},
    };
    for (const auto& row : rows) {
        const QFont font = CardFont(QString::fromUtf8(row.face), 16, true);
        // QFontInfo tells which family was really matched, whereas QFont itself would just repeat
        // the one asked for.
        EXPECT_EQ(QFontInfo(font).family().toStdString(), row.family) << row.face;
        // A family Qt cannot find costs a sort of every installed font, so none reaches the font.
        for (const QString& family : font.families())
            EXPECT_TRUE(QFontDatabase::hasFamily(family)) << row.face << " " << family.toStdString();
    }
}

} // namespace
} // namespace varnel
