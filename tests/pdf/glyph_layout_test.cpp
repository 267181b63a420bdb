// The glyph layout of our own against the drawing with Qt: for the cards of the fixture lists and settings,
// and for the decisions that matter (synthetic bold and italic, a real bold face, vertical forms, the sizes at
// the ends, faces that are not installed), every page either comes out as the very runs Qt draws or is
// declined.
#include "pdf/glyph_layout.h"

#include "card/card_geometry.h"
#include "cli/cli.h"
#include "data/kind_option.h"
#include "draw/font_map.h"
#include "draw/placement_painter.h"
#include "pdf/card_families.h"
#include "run/print_run.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <gtest/gtest.h>

#include <iconv.h>

#include <map>
#include <random>
#include <sstream>

namespace varnel {
namespace {

// Any test that touches fonts or a painter calls this first. QGuiApplication keeps references to
// argc and argv, so both are static and outlive the call.
void EnsureGuiApplication() {
    static int argc = 1;
    static char name[] = "glyph_layout_tests";
    static char* argv[] = {name, nullptr};
    // The initialiser runs on the first call alone. Qt allows one application object in a process,
    // so one that already exists is used and none is built. The object is not deleted.
    static QGuiApplication* app = QCoreApplication::instance() ? nullptr : new QGuiApplication(argc, argv);
    (void)app;
}

// A run as Qt drew it: the font as Qt names it, and the glyphs with their places cut as the PDF keeps them.
struct QtRun {
    // QRawFont gives no file path, so Difference compares these bytes with those FreeType reads
    // from our run's file.
    QByteArray nameTable; // which face of which file: the names it gives itself, in every language
    QString family;
    QString style;
    double pixelSize = 0;
    // Set from the weight alone, so it is also true for a face that is bold by itself. Difference
    // has to take FaceNames::bold into account before it means synthetic.
    bool syntheticBold = false;
    bool syntheticItalic = false;
    double lineThickness = 0;
    // Glyph index, x and y, in that order.
    std::vector<std::tuple<uint32_t, double, double>> glyphs;
};

// The FreeType names of a face file, and whether it is bold or italic of its own.
struct FaceNames {
    QString family;
    QString style;
    bool bold = false;
    bool italic = false;
    // Empty when the file could not be opened or has no such table; Difference then reports a
    // difference.
    QByteArray nameTable;
};

// Opens a face once per path and index and answers from the map afterwards. The library handle is
// made on the first call and kept for the life of the process. A face that fails to open is
// remembered too, as empty names, so it is not tried again.
FaceNames NamesOf(const QString& path, int index) {
    static FT_Library library = [] {
        FT_Library l = nullptr;
        FT_Init_FreeType(&l);
        return l;
    }();
    static std::map<std::pair<QString, int>, FaceNames> known;
    auto it = known.find({path, index});
    if (it != known.end())
        return it->second;
    FaceNames names;
    FT_Face face = nullptr;
    // FreeType returns 0 on success. On failure the names stay empty, and the caller sees that by
    // the empty name table.
    if (FT_New_Face(library, QFile::encodeName(path).constData(), index, &face) == 0) {
        names.family = QString::fromUtf8(face->family_name);
        names.style = QString::fromUtf8(face->style_name);
        names.bold = face->style_flags & FT_STYLE_FLAG_BOLD;
        names.italic = face->style_flags & FT_STYLE_FLAG_ITALIC;
        FT_ULong length = 0;
        // Called twice: with no buffer and a length of 0, FreeType only reports the table's size;
        // the second call fills the array sized from it.
        if (FT_Load_Sfnt_Table(face, FT_MAKE_TAG('n', 'a', 'm', 'e'), 0, nullptr, &length) == 0) {
            names.nameTable.resize(qsizetype(length));
            FT_Load_Sfnt_Table(face, FT_MAKE_TAG('n', 'a', 'm', 'e'), 0,
                               reinterpret_cast<FT_Byte*>(names.nameTable.data()), &length);
        }
        FT_Done_Face(face);
    }
    return known.emplace(std::make_pair(path, index), names).first->second;
}

// What PlacementPainter hands to the PDF device for one page.
std::vector<QtRun> DrawnByQt(const std::vector<TextPlacement>& placements, QPointF offsetMm) {
    // Qt draws the page into a PDF in memory whose bytes nobody reads; what counts are the glyph
    // runs the observer catches on the way. The runs come back in the order they were drawn, and
    // Difference relies on that when it pairs them by index.
    EnsureGuiApplication();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // Glyph positions and pixel sizes are in device units, so they can match the layout's numbers
    // only at the resolution of the page device.
    writer.setResolution(int(kPageDeviceDpi));
    QPainter painter(&writer);
    std::vector<QtRun> runs;
    PlacementPainter placer;
    // Must be set before draw(), or the list stays empty. The lambda holds references to locals of
    // this function, which live until the drawing is over.
    placer.setRunObserver([&](const QGlyphRun& run) {
        const QRawFont font = run.rawFont();
        QtRun r;
        r.nameTable = font.fontTable("name");
        r.family = font.familyName();
        r.style = font.styleName();
        r.pixelSize = font.pixelSize();
        r.lineThickness = font.lineThickness();
        // Qt's font engine bolds or slants a face that was asked for more than it has.
        r.syntheticBold = font.weight() >= QFont::Bold;
        // Any style but normal counts, so oblique is taken like italic.
        r.syntheticItalic = font.style() != QFont::StyleNormal;
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        // The two lists run in parallel, one position for each glyph. Both coordinates are cut to
        // sixty-fourths here, so that Difference can compare them without a tolerance.
        for (qsizetype i = 0; i < glyphs.size(); ++i)
            r.glyphs.emplace_back(glyphs[i], CutToSixtyFourths(positions[i].x()), CutToSixtyFourths(positions[i].y()));
        runs.push_back(std::move(r));
    });
    placer.draw(painter, placements, offsetMm);
    painter.end();
    return runs;
}

// The first difference between our runs and Qt's, or empty when they are the same in every field.
std::string Difference(const std::vector<GlyphRun>& ours, const std::vector<QtRun>& qt) {
    // Compares from coarse to fine: number of runs, then for each run the face, size, synthetic
    // styles, number of glyphs and each glyph. It stops at the first mismatch, because a wrong
    // face would make all later numbers differ as well. Numbers are compared exactly.
    std::ostringstream out;
    // The counts come first so that indexing Qt's list with our index stays in range. They also
    // show where one side joined texts into a run and the other did not.
    if (ours.size() != qt.size()) {
        out << ours.size() << " runs against Qt's " << qt.size();
        return out.str();
    }
    for (size_t i = 0; i < ours.size(); ++i) {
        const GlyphRun& a = ours[i];
        const QtRun& b = qt[i];
        const FaceNames names = NamesOf(QString::fromStdString(a.face.path), a.face.index);
        // Drops the text of the run before, so that a message names only the run that differs.
        out.str("");
        out << "run " << i << ": ";
        // Two empty tables would be equal, so an empty one on our side already counts as a
        // difference. The family name is printed but not compared; the name table and the style
        // decide.
        if (names.nameTable.isEmpty() || names.nameTable != b.nameTable || names.style != b.style)
            return out.str() + "face " + names.family.toStdString() + " " + names.style.toStdString() + " against " +
                   b.family.toStdString() + " " + b.style.toStdString();
        if (a.pixelSize != b.pixelSize || a.lineThickness != b.lineThickness) {
            out << "size " << a.pixelSize << "/" << a.lineThickness << " against " << b.pixelSize << "/"
                << b.lineThickness;
            return out.str();
        }
        // Qt's flags also hold for faces that are bold or italic by themselves, so these are taken
        // out first. Noto Sans CJK JP Bold is bold to Qt and of its own, which gives false;
        // IPAMincho asked for in bold has no bold of its own, which gives true.
        if (a.syntheticBold != (b.syntheticBold && !names.bold) ||
            a.syntheticItalic != (b.syntheticItalic && !names.italic))
            return out.str() + "synthetic bold or italic differs";
        if (a.glyphs.size() != b.glyphs.size()) {
            out << a.glyphs.size() << " glyphs against " << b.glyphs.size();
            return out.str();
        }
        for (size_t g = 0; g < a.glyphs.size(); ++g) {
            const auto& [glyph, x, y] = b.glyphs[g];
            if (a.glyphs[g].glyph != glyph || a.glyphs[g].x != x || a.glyphs[g].y != y) {
                // 17 significant digits tell any two different doubles apart, so the message never
                // shows two equal numbers for unequal places.
                out.precision(17);
                out << "glyph " << g << " (U+" << std::hex << uint32_t(a.glyphs[g].character) << std::dec << ") "
                    << a.glyphs[g].glyph << " at " << a.glyphs[g].x << "," << a.glyphs[g].y << " against " << glyph
                    << " at " << x << "," << y;
                return out.str();
            }
        }
    }
    // Empty means equal; the tests compare the result with "" so that a failure prints the
    // difference itself.
    return {};
}

// Every card page of the fixtures, the way the command line prints them.
struct FixturePage {
    std::string name;
    std::vector<TextPlacement> placements;
};

// Tries every list with every settings file and all four kinds. Combinations that do not load or
// hold no record are left out silently, so the caller has to check that enough pages came back.
std::vector<FixturePage> FixturePages() {
    std::vector<QString> lists;
    // Starts with an empty name, which stands for a run without a settings file; each list is thus
    // tried once that way even if the fixtures hold no .ini file.
    std::vector<QString> settings{QString()};
    QDirIterator it(QStringLiteral(VARNEL_FIXTURES), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive))
            lists.push_back(path);
        else if (path.endsWith(QStringLiteral(".ini"), Qt::CaseInsensitive))
            settings.push_back(path);
    }
    // A directory iterator promises no order; sorting keeps the order of the pages, and of any
    // failures, the same from run to run.
    std::sort(lists.begin(), lists.end());
    std::sort(settings.begin(), settings.end());
    const QString missingSettings = QDir::temp().filePath(QStringLiteral("glyph-layout-test-no-settings.ini"));
    std::vector<FixturePage> pages;
    for (const QString& list : lists) {
        for (const QString& setting : settings) {
            for (const char* kind : {"standard", "joint", "work", "import"}) {
                CliOptions options;
                options.command = "print";
                options.file = QFile::encodeName(list).toStdString();
                options.settingsPath = QFile::encodeName(setting.isEmpty() ? missingSettings : setting).toStdString();
                const std::optional<std::u32string> fileKind = FileKindFromOption(kind);
                if (!fileKind)
                    continue;
                options.kind = *fileKind;
                CliContext context;
                // Keeps the messages of combinations that fail to load out of the test log. The
                // capture must be closed before the `continue` below, since googletest allows only
                // one capture of stderr at a time.
                testing::internal::CaptureStderr();
                const int status = LoadCliContext(options, context);
                testing::internal::GetCapturedStderr();
                if (status != 0 || context.book.RecordCount.value() < 1)
                    continue;
                const std::string name = QDir(QStringLiteral(VARNEL_FIXTURES)).relativeFilePath(list).toStdString() +
                                         " " + QFileInfo(setting).fileName().toStdString() + " " + kind;
                // At most the first 12 records of a list are taken: a book of 50 gives records 1
                // to 12, a book of 3 gives 1 to 3.
                PrintCardRange(context.book, context.settings, 1, std::min(context.book.RecordCount.value(), 12),
                               [&](int record, const std::vector<TextPlacement>& page) {
                                   // The placements are copied, so the pages stay valid after the
                                   // book and its settings go out of scope.
                                   pages.push_back({name + " record " + std::to_string(record), page});
                                   return true;
                               });
            }
        }
    }
    return pages;
}

TEST(GlyphLayout, FixtureCardsComeOutAsQtDrawsThem) {
    EnsureGuiApplication();
    const std::vector<FixturePage> pages = FixturePages();
    // With no pages the loop below would have nothing to compare and the test would pass.
    ASSERT_GT(pages.size(), 100u);
    // One layout serves all the pages, so anything it keeps from one page is in play for the next.
    GlyphLayout layout;
    const QPointF offset(0, kCardTopMm);
    std::vector<std::string> declined;
    for (const FixturePage& page : pages) {
        std::vector<GlyphRun> runs;
        std::string why;
        // A declined page is noted and the loop goes on, so a failure lists all the declined pages
        // with their reasons. For fixture cards a decline is a failure too, as the last check
        // demands.
        if (!layout.layOut(page.placements, offset.x(), offset.y(), runs, &why)) {
            declined.push_back(page.name + ": " + why);
            continue;
        }
        const std::string difference = Difference(runs, DrawnByQt(page.placements, offset));
        EXPECT_EQ("", difference) << page.name;
    }
    std::string list;
    for (const std::string& d : declined)
        list += "\n  " + d;
    EXPECT_TRUE(declined.empty()) << declined.size() << " of " << pages.size() << " pages declined:" << list;
}

// All texts start at the same place, x 40 and y 30; tests that need a column or a grid change x
// and y afterwards.
TextPlacement Placed(std::u32string face, float points, bool bold, bool italic, std::u32string text,
                     bool verticalForm = false) {
    TextPlacement p;
    p.fontName = std::move(face);
    p.fontSize = points;
    p.bold = bold;
    p.italic = italic;
    p.x = 40;
    p.y = 30;
    p.text = std::move(text);
    p.verticalForm = verticalForm;
    return p;
}

// One text and what is expected of it. With laidOut false the fields after it are not looked at.
struct Decision {
    const char* name;
    TextPlacement placement;
    bool laidOut;
    const char* family; // FreeType's names of the face drawn
    const char* style;
    // The values in the rows fit points times 1200 / 72, rounded to a whole number: 16 points is
    // 266.67, so 267; 11 points is 183.33, so 183; 1 point is 16.67, so 17.
    double pixelSize;
    bool syntheticBold;
    bool syntheticItalic;
};

// Each row is checked twice, against Qt's drawing and against fixed values. Difference alone would
// also pass if both sides agreed on an unexpected face, for example because a font is not
// installed; the written names catch that.
TEST(GlyphLayout, DecisionsThatMatterComeOutAsQtDrawsThem) {
    EnsureGuiApplication();
    const Decision rows[] = {
        {"a stored face not installed takes its stand-in, bolded", Placed(U"ＭＳ 明朝", 16, true, false, U"東"), true,
         "IPAMincho", "Regular", 267, true, false},
        {"a Gothic stand-in, not bold", Placed(U"ＭＳ ゴシック", 16, false, false, U"京"), true, "IPAGothic", "Regular",
         267, false, false},
        {"a proportional stand-in", Placed(U"ＭＳ Ｐ明朝", 12, false, false, U"あ"), true, "IPAPMincho", "Regular", 200,
         false, false},
        {"italic on a face with no italic is slanted", Placed(U"ＭＳ 明朝", 10, false, true, U"様"), true, "IPAMincho",
         "Regular", 167, false, true},
        {"a family with a bold face of its own", Placed(U"Noto Sans CJK JP", 16, true, false, U"東"), true,
         "Noto Sans CJK JP", "Bold", 267, false, false},
        {"the same family not bold", Placed(U"Noto Serif CJK JP", 16, false, false, U"東"), true, "Noto Serif CJK JP",
         "Regular", 267, false, false},
        {"a face unknown anywhere falls back to Mincho", Placed(U"No Such Face", 16, false, false, U"一"), true,
         "IPAMincho", "Regular", 267, false, false},
        {"a vertical form", Placed(U"ＭＳ 明朝", 16, false, false, U"、", true), true, "IPAMincho", "Regular", 267,
         false, false},
        {"a long mark in a column", Placed(U"Noto Sans CJK JP", 16, false, false, U"ー", true), true,
         "Noto Sans CJK JP", "Regular", 267, false, false},
        {"a large size", Placed(U"ＭＳ 明朝", 600, false, false, U"東"), true, "IPAMincho", "Regular", 10000, false,
         false},
        // Qt's fixed point overflows in placing such a text; it stays Qt's.
        {"a huge size goes to Qt", Placed(U"ＭＳ 明朝", 5000, false, false, U"東"), false, "", "", 0, false, false},
        {"a size of 0 is drawn at 1 point", Placed(U"ＭＳ 明朝", 0, false, false, U"東"), true, "IPAMincho", "Regular",
         17, false, false},
        {"a negative size is drawn at 1 point", Placed(U"ＭＳ 明朝", -4, false, false, U"東"), true, "IPAMincho",
         "Regular", 17, false, false},
        {"a character the face lacks goes to Qt", Placed(U"ＭＳ 明朝", 16, false, false, U"😀"), false, "", "", 0, false,
         false},
        {"the sender's postcode as one line", Placed(U"ＭＳ 明朝", 20, false, false, U"〒987-6543"), true, "IPAMincho",
         "Regular", 333, false, false},
        {"a line in full-width digits, bolded", Placed(U"ＭＳ Ｐゴシック", 20, true, false, U"〒９８７－６５４３"),
         true, "IPAPGothic", "Regular", 333, true, false},
        {"a line with spaces", Placed(U"Noto Sans CJK JP", 11, false, false, U"〒 987 6543 "), true, "Noto Sans CJK JP",
         "Regular", 183, false, false},
        {"a line of Latin letters", Placed(U"Noto Serif CJK JP", 11, true, false, U"Tokyo Ave."), true,
         "Noto Serif CJK JP", "Bold", 183, false, false},
        {"a ligature goes to Qt", Placed(U"Noto Serif CJK JP", 11, true, false, U"fi"), false, "", "", 0, false, false},
        {"a line with a no-break space", Placed(U"Noto Sans CJK JP", 11, false, false, U"〒987\u00a06543"), true,
         "Noto Sans CJK JP", "Regular", 183, false, false},
        {"a line of Han characters", Placed(U"ＭＳ 明朝", 16, false, false, U"東京都"), true, "IPAMincho", "Regular",
         267, false, false},
        {"signs of no script go with the line's script", Placed(U"ＭＳ 明朝", 16, false, false, U"〒東京"), true,
         "IPAMincho", "Regular", 267, false, false},
        {"a line of several scripts goes to Qt", Placed(U"ＭＳ 明朝", 16, false, false, U"東京タワー"), false, "", "",
         0, false, false},
        {"a control character goes to Qt", Placed(U"ＭＳ 明朝", 16, false, false, U"\a"), false, "", "", 0, false,
         false},
    };
    GlyphLayout layout;
    for (const Decision& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<GlyphRun> runs;
        std::string why;
        const bool laidOut = layout.layOut({row.placement}, 0, kCardTopMm, runs, &why);
        // Ends the test on a mismatch, because the checks that follow depend on which way the
        // layout decided.
        ASSERT_EQ(row.laidOut, laidOut) << why;
        if (!laidOut) {
            // A decline must leave no partial runs behind, or a caller that falls back to Qt could
            // have text twice.
            EXPECT_TRUE(runs.empty());
            continue;
        }
        EXPECT_EQ("", Difference(runs, DrawnByQt({row.placement}, QPointF(0, kCardTopMm))));
        ASSERT_GE(runs.size(), 1u);
        const FaceNames names = NamesOf(QString::fromStdString(runs[0].face.path), runs[0].face.index);
        EXPECT_EQ(row.family, names.family.toStdString());
        EXPECT_EQ(row.style, names.style.toStdString());
        EXPECT_EQ(row.pixelSize, runs[0].pixelSize);
        EXPECT_EQ(row.syntheticBold, runs[0].syntheticBold);
        EXPECT_EQ(row.syntheticItalic, runs[0].syntheticItalic);
        // A run keeps the character beside its glyph; for a text of several characters the first
        // glyph must carry the first one.
        EXPECT_EQ(row.placement.text[0], runs[0].glyphs.at(0).character);
    }
    // Texts in one column join one run where Qt's font is one and the same, and only there.
    const std::vector<std::vector<TextPlacement>> columns = {
        {Placed(U"ＭＳ 明朝", 16, false, false, U"一"), Placed(U"IPAMincho", 16, false, false, U"二")},
        {Placed(U"ＭＳ 明朝", 16, false, false, U"一"), Placed(U"ＭＳ 明朝", 16.01f, false, false, U"二")},
        {Placed(U"ＭＳ 明朝", 16, false, false, U"一"), Placed(U"MS Mincho", 16, false, false, U"二")},
        {Placed(U"ＭＳ 明朝", 16, false, false, U"一"), Placed(U"ＭＳ 明朝", 16, true, false, U"二")},
        {Placed(U"IPAMincho", 16, false, false, U"一"), Placed(U"ipamincho", 16, false, false, U"二")},
        {Placed(U"ＭＳ 明朝", 16, false, false, U"一"), Placed(U"ＭＳ 明朝", 16, false, false, U"あ"),
         Placed(U"ＭＳ 明朝", 16, false, false, U"ア"), Placed(U"ＭＳ 明朝", 16, false, false, U"1")},
    };
    // Taken by copy, because the y values are changed below.
    for (std::vector<TextPlacement> column : columns) {
        // Spreads the texts down one column, 8 apart: four texts stand at y 30, 38, 46 and 54, all
        // at x 40.
        for (size_t i = 0; i < column.size(); ++i)
            column[i].y += float(i) * 8;
        std::vector<GlyphRun> runs;
        ASSERT_TRUE(layout.layOut(column, 0, kCardTopMm, runs));
        // No number of runs is written here: Qt's own joining is the measure, and Difference fails
        // as soon as the counts differ. The message names the second text's font, so every column
        // needs at least two texts.
        EXPECT_EQ("", Difference(runs, DrawnByQt(column, QPointF(0, kCardTopMm))))
            << QString::fromStdU32String(column[1].fontName).toStdString();
    }
    // A line break or a tab alone draws nothing, and breaks no run.
    for (std::u32string text : {U"\n", U"\r", U"\t"}) {
        const std::vector<TextPlacement> page = {Placed(U"ＭＳ 明朝", 16, false, false, U"一"),
                                                 Placed(U"ＭＳ 明朝", 16, false, false, text),
                                                 Placed(U"ＭＳ 明朝", 16, false, false, U"二")};
        std::vector<GlyphRun> runs;
        ASSERT_TRUE(layout.layOut(page, 0, kCardTopMm, runs));
        EXPECT_EQ("", Difference(runs, DrawnByQt(page, QPointF(0, kCardTopMm))));
    }
    // The vertical form is another glyph than the same character across.
    std::vector<GlyphRun> across, down;
    // A glyph index has meaning only within one face, so both texts use the same font and size and
    // differ in verticalForm alone.
    ASSERT_TRUE(layout.layOut({Placed(U"ＭＳ 明朝", 16, false, false, U"、")}, 0, 0, across));
    ASSERT_TRUE(layout.layOut({Placed(U"ＭＳ 明朝", 16, false, false, U"、", true)}, 0, 0, down));
    EXPECT_NE(across[0].glyphs[0].glyph, down[0].glyphs[0].glyph);
}

// Every character of JIS X 0208, decoded from EUC-JP.
std::u32string JisX0208() {
    // Tries all 94 by 94 two-byte codes and keeps those that decode; unassigned cells drop out. If
    // the decoder cannot be opened the result is empty.
    std::u32string all;
    // Naming the byte order keeps iconv from writing a byte order mark, so one character takes
    // exactly four bytes. They are read back as char32_t in place, which needs a little-endian
    // machine.
    iconv_t decoder = iconv_open("UTF-32LE", "EUC-JP");
    if (decoder == iconv_t(-1))
        return all;
    for (int row = 0xA1; row <= 0xFE; ++row) {
        for (int cell = 0xA1; cell <= 0xFE; ++cell) {
            char in[2] = {char(row), char(cell)};
            char32_t out[2] = {};
            char* inAt = in;
            char* outAt = reinterpret_cast<char*>(out);
            size_t inLeft = 2;
            size_t outLeft = sizeof(out);
            // The buffer has room for two characters, 8 bytes. Exactly 4 left over means the code
            // gave one character; a code that gives none or two is skipped.
            if (iconv(decoder, &inAt, &inLeft, &outAt, &outLeft) != size_t(-1) && outLeft == sizeof(out) - 4)
                all += out[0];
        }
    }
    iconv_close(decoder);
    return all;
}

// Each card face draws the whole repertoire, across and in a column, with Qt's glyphs: no character's glyph
// is changed by the font's own substitutions other than as Qt changes it.
TEST(GlyphLayout, EveryJisCharacterTakesQtsGlyphInEveryCardFace) {
    EnsureGuiApplication();
    const std::u32string characters = JisX0208();
    // An empty or short repertoire would let the loops below pass without testing much.
    ASSERT_GT(characters.size(), 6000u);
    GlyphLayout layout;
    for (const std::u32string& family : KnownCardFamilies()) {
        SCOPED_TRACE(QString::fromStdU32String(family).toStdString());
        for (bool column : {false, true}) {
            std::vector<TextPlacement> placements;
            std::u32string needless;
            // Each character is first laid out alone to find those the layout accepts; the
            // accepted ones then go on one page together, which must not be declined.
            for (size_t i = 0; i < characters.size(); ++i) {
                TextPlacement p = Placed(family, 12, false, false, std::u32string(1, characters[i]), column);
                // A grid of 80 to a row gives each character its own place: number 165 stands at x
                // 5, y 2.
                p.x = float(i % 80);
                p.y = float(i / 80);
                std::vector<GlyphRun> runs;
                if (layout.layOut({p}, 0, 0, runs)) {
                    placements.push_back(p);
                } else {
                    // Declined where Qt's face has the character: a slower page, not a wrong one; there should be
                    // none.
                    QFont font(QString::fromStdU32String(family));
                    // A decline is counted only if Qt's own face for this family has the
                    // character. The characters are gathered into one string, so a single failure
                    // shows all of them.
                    if (QRawFont::fromFont(font).supportsCharacter(characters[i]))
                        needless += characters[i];
                }
            }
            EXPECT_EQ("", QString::fromStdU32String(needless).toStdString());
            std::vector<GlyphRun> runs;
            ASSERT_TRUE(layout.layOut(placements, 0, 0, runs));
            EXPECT_EQ("", Difference(runs, DrawnByQt(placements, {})));
        }
    }
}

// Pages of texts thrown together: faces, sizes, weights, places on and across the digit counts the PDF prints,
// texts on the very place of the one before. Each page comes out as Qt draws it, or is declined for a reason
// the layout names.
TEST(GlyphLayout, MixedPagesComeOutAsQtDrawsThem) {
    EnsureGuiApplication();
    const std::u32string jis = JisX0208();
    const std::u32string faces[] = {U"ＭＳ 明朝",        U"ＭＳ ゴシック",     U"ＭＳ Ｐ明朝", U"ＭＳ Ｐゴシック",
                                    U"Noto Sans CJK JP", U"Noto Serif CJK JP", U"IPAGothic"};
    const float sizes[] = {0, 1, 7.5f, 9, 10.5f, 12, 16, 20, 28, 40.25f, 100};
    const float columns[] = {2.1f, 20.15f, 21.166f, 55.5f, 80.02f};
    // The seed is fixed, so a failing page number can be found again. Adding, removing or moving a
    // draw changes everything drawn after it.
    std::mt19937 random(29);
    auto pick = [&](auto& items) -> auto& {
        return items[random() % std::size(items)];
    };
    GlyphLayout layout;
    int laidOut = 0;
    for (int page = 0; page < 120; ++page) {
        std::vector<TextPlacement> placements;
        float y = float(random() % 30);
        for (int i = 0; i < 40; ++i) {
            std::u32string text(1, jis[random() % jis.size()]);
            // One text in eight becomes a postcode line whose first digit is half-width and whose
            // last is full-width, such as 〒512-34７, so texts of several glyphs are mixed in.
            if (random() % 8 == 0)
                text = U"〒" + std::u32string(1, U'0' + random() % 10) + U"12-34" +
                       std::u32string(1, U'０' + random() % 10);
            TextPlacement p = Placed(pick(faces), pick(sizes), random() % 2, random() % 5 == 0, text, random() % 2);
            // Five times in six a text keeps the x of the one before, so columns grow long enough
            // for runs to join; otherwise a column is picked anew. The first text has none before
            // it and always picks.
            p.x = random() % 6 == 0 ? pick(columns) : (placements.empty() ? pick(columns) : placements.back().x);
            const int step = int(random() % 4);
            // One step in four stays on the same y, one moves by only 0.013, and the other two
            // move by 0 to 6.99.
            y += step == 0 ? 0 : step == 1 ? 0.013f : float(random() % 700) / 100;
            p.y = y;
            placements.push_back(p);
        }
        std::vector<GlyphRun> runs;
        std::string why;
        if (!layout.layOut(placements, 0, kCardTopMm, runs, &why)) {
            // Declining is allowed here, but never without a reason.
            EXPECT_FALSE(why.empty());
            continue;
        }
        ++laidOut;
        EXPECT_EQ("", Difference(runs, DrawnByQt(placements, QPointF(0, kCardTopMm)))) << "page " << page;
    }
    // Without this floor a layout that declined everything would pass; more than 100 of the 120
    // pages must really be compared.
    EXPECT_GT(laidOut, 100);
}

// Which families count as installed, and which come first, as the drawing's font map finds them.
TEST(GlyphLayout, InstalledFamiliesAreTheFontMapsOwn) {
    // The drawing and the layout each look up families in their own way. If the lists differed, a
    // text could be laid out in one face and drawn by Qt in another.
    EnsureGuiApplication();
    for (const char* face : {"ＭＳ 明朝", "ＭＳ ゴシック", "ＭＳ Ｐ明朝", "ＭＳ Ｐゴシック", "MS Mincho", "ms gothic",
                             "IPA明朝", "ipamincho", "Noto Sans CJK JP", "DejaVu Sans", "No Such Face", ""}) {
        SCOPED_TRACE(face);
        const QStringList qt = InstalledCardFamilies(QString::fromUtf8(face));
        QStringList ours;
        for (const std::u32string& family : InstalledFamiliesOf(QString::fromUtf8(face).toStdU32String()))
            ours.append(QString::fromStdU32String(family));
        // Compares the whole lists, in order and without regard to case; two empty lists are
        // equal.
        EXPECT_EQ(qt.join(u'|').toLower().toStdString(), ours.join(u'|').toLower().toStdString());
        // Qt keeps the stand-ins in small letters and asks for them so; the layout keeps them alike.
        EXPECT_EQ(qt.value(0).toStdString(), ours.value(0).toStdString());
    }
}

} // namespace
} // namespace varnel
