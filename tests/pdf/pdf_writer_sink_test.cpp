// `print --pdf`'s sink: cards laid out as glyphs and written by the writer of our own render to the same
// pixels as the Qt-drawn PdfSink; a page the layout declines hands the whole document to Qt, which is then
// asked for only once; and the file keeps every guarantee of PdfSink.
#include "draw/glyph_pdf_sink.h"

#include "data/address_file.h"
#include "draw/pdf_sink.h"
#include "print/print_engine.h"
#include "settings/settings.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varnel {
namespace {

void EnsureGuiApplication() {
    static int argc = 1;
    static char name[] = "pdf_writer_sink_tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = QCoreApplication::instance() ? nullptr : new QGuiApplication(argc, argv);
    (void)app;
}

Settings Defaults() {
    Settings s;
    SetDefaultSettings(s, 0, 0);
    return s;
}

std::vector<std::vector<TextPlacement>> Cards(const std::vector<AddressRecord>& records) {
    const Settings s = Defaults();
    std::vector<std::vector<TextPlacement>> cards;
    for (const AddressRecord& r : records)
        cards.push_back(PrintCard(r, {}, s));
    return cards;
}

std::vector<AddressRecord> Fixture(const char* name, std::u32string_view kind = U"個人標準") {
    const ReadResult read = ReadAddressRecordsFromFile(std::string(VARNEL_FIXTURES) + "/" + name, kind, {});
    EXPECT_EQ(read.status, ReadStatus::Ok) << name;
    return read.records;
}

// Every page of both files at 300 dpi, as raw pixels: equal or not.
void ExpectSamePixels(const QString& a, const QString& b, int pages) {
    QTemporaryDir dir;
    for (const auto& [file, prefix] : {std::pair{a, QStringLiteral("a")}, std::pair{b, QStringLiteral("b")}}) {
        QProcess render;
        render.start(QStringLiteral("pdftoppm"), {"-r", "300", file, dir.filePath(prefix)});
        ASSERT_TRUE(render.waitForFinished(120000));
        ASSERT_EQ(render.exitCode(), 0);
    }
    const QStringList left = QDir(dir.path()).entryList({"a-*.ppm"}, QDir::Files, QDir::Name);
    const QStringList right = QDir(dir.path()).entryList({"b-*.ppm"}, QDir::Files, QDir::Name);
    ASSERT_EQ(left.size(), pages);
    ASSERT_EQ(right.size(), pages);
    for (int i = 0; i < pages; ++i) {
        QFile p(dir.filePath(left[i])), q(dir.filePath(right[i]));
        ASSERT_TRUE(p.open(QIODevice::ReadOnly) && q.open(QIODevice::ReadOnly));
        EXPECT_TRUE(p.readAll() == q.readAll()) << "page " << i + 1;
    }
}

class GlyphPdfSinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureGuiApplication();
        ASSERT_TRUE(m_dir.isValid());
    }
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // The cards through both sinks; whether ours went to Qt, and how often it asked for Qt.
    void PrintBoth(const std::vector<std::vector<TextPlacement>>& cards, bool guides, bool expectQt) {
        int askedForQt = 0;
        GlyphPdfSink ours(path("ours.pdf"), guides, [&] { ++askedForQt; });
        PdfSink qt(path("qt.pdf"), guides);
        for (size_t i = 0; i < cards.size(); ++i) {
            // A test page among the pages carries the guides as well.
            const bool test = i == 1;
            ASSERT_TRUE(test ? ours.drawTestPage(cards[i]) : ours.drawPage(cards[i]));
            ASSERT_TRUE(test ? qt.drawTestPage(cards[i]) : qt.drawPage(cards[i]));
        }
        ASSERT_TRUE(ours.endDocument()) << QString::fromStdU32String(ours.errorText()).toStdString();
        ASSERT_TRUE(qt.endDocument());
        EXPECT_EQ(ours.drawnWithQt(), expectQt);
        EXPECT_EQ(askedForQt, expectQt ? 1 : 0);
        ExpectSamePixels(path("ours.pdf"), path("qt.pdf"), int(cards.size()));
    }

    QTemporaryDir m_dir;
};

TEST_F(GlyphPdfSinkTest, FixtureListsRenderAsQtDrawsThem) {
    PrintBoth(Cards(Fixture("print/joint_two_records.csv", U"個人連名")), false, false);
    PrintBoth(Cards(Fixture("data/joint_names_slash_and_four.csv", U"個人連名")), true, false);
    PrintBoth(Cards(Fixture("data/six_item_lines_five.csv")), false, false);
}

TEST_F(GlyphPdfSinkTest, APageTheLayoutDeclinesSendsTheWholeDocumentToQt) {
    std::vector<AddressRecord> records = Fixture("print/joint_two_records.csv", U"個人連名");
    AddressRecord odd = records.front();
    odd.Name = U"𠮷野✈";
    records.push_back(odd);
    records.push_back(records.front());
    PrintBoth(Cards(records), false, true);
}

TEST_F(GlyphPdfSinkTest, KeepsWhatThePdfSinkGuarantees) {
    const std::vector<std::vector<TextPlacement>> cards = Cards(Fixture("print/joint_two_records.csv", U"個人連名"));
    // Only a complete document appears, and only at its end.
    {
        GlyphPdfSink sink(path("late.pdf"));
        ASSERT_TRUE(sink.drawPage(cards[0]));
        EXPECT_FALSE(QFile::exists(path("late.pdf")));
        ASSERT_TRUE(sink.endDocument());
        EXPECT_TRUE(QFile::exists(path("late.pdf")));
        EXPECT_FALSE(sink.drawPage(cards[0]));
        EXPECT_EQ(sink.errorText(), U"PDFファイルはすでに閉じられています。");
    }
    {
        GlyphPdfSink sink(path("unfinished.pdf"));
        ASSERT_TRUE(sink.drawPage(cards[0]));
    }
    EXPECT_FALSE(QFile::exists(path("unfinished.pdf")));
    // The same messages as the Qt-drawn sink: a missing folder at the first page, a folder in the file's place,
    // no pages.
    const std::vector<std::pair<QString, bool>> failing = {
        {path("no/such/folder/out.pdf"), true}, {m_dir.path(), true}, {path("empty.pdf"), false}};
    for (const auto& [file, drawn] : failing) {
        GlyphPdfSink ours(file);
        PdfSink qt(file);
        if (drawn) {
            EXPECT_FALSE(ours.drawPage(cards[0]));
            EXPECT_FALSE(qt.drawPage(cards[0]));
        }
        EXPECT_FALSE(ours.endDocument());
        EXPECT_FALSE(qt.endDocument());
        EXPECT_EQ(ours.errorText(), qt.errorText()) << file.toStdString();
        EXPECT_FALSE(ours.errorText().empty());
    }
    EXPECT_FALSE(QFile::exists(path("empty.pdf")));
}

} // namespace
} // namespace varnel
