// The PDF writer of our own against Qt's, in process, with the same glyphs: one card, and 999 cards into one
// document. Each card is laid out as a printed card is (41 text objects, every one a faked bold), its
// characters changing from card to card so that the fonts grow as a real list makes them grow.
#include "pdf/pdf_writer.h"

#include "draw/pdf_sink.h"

#include <QBuffer>
#include <QFont>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace varnel;

constexpr char kMincho[] = "/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf";
constexpr char kGothic[] = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

// Qt keeps references to argc and argv for as long as the application lives, so both are static.
// The application is made once and never deleted, and none is made when one already exists.
void EnsureGuiApplication() {
    static int argc = 1;
    static char name[] = "pdf_writer_bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = QCoreApplication::instance() ? nullptr : new QGuiApplication(argc, argv);
    (void)app;
}

// The faked-bold faces at the card's sizes, as the drawing gets them.
const QRawFont& BoldFace(const char* family, int pixelSize) {
    // Each family and size is resolved once. A new map entry starts as an invalid QRawFont, which
    // triggers the lookup below; map entries do not move, so a returned reference stays good when
    // later sizes are added.
    static std::map<std::pair<std::string, int>, QRawFont> faces;
    auto& face = faces[{family, pixelSize}];
    if (!face.isValid()) {
        QFont font(QString::fromLatin1(family));
        font.setPixelSize(pixelSize);
        font.setBold(true);
        face = QRawFont::fromFont(font);
    }
    return face;
}

const std::u32string kPool =
    U"東京都千代田区丸の内一二三四五六七八九十丁目番地号山田太郎花子佐々木林誠健一郎勅使河原株式会社"
    U"大阪府北区梅田神奈川県横浜市中央西南港町通本線駅前新宿渋谷池袋上野浅草品川目黒世田谷杉並"
    U"練馬板橋足立葛飾江戸川墨田台東荒川文京豊島中野北海道札幌仙台名古屋京都神戸広島福岡那覇様";

// The same glyphs in two forms, one for each writer. AddRuns fills both together, run for run, so
// the two documents draw the same content in the same order.
struct Card {
    GlyphPage ours;
    std::vector<QGlyphRun> qt;
};

// Lays `count` characters of kPool, from index `first` and wrapping at its end, in runs of up to
// `perRun`. Positions count from the start of the whole block, not of each run, so the split into
// runs moves nothing: with 15 characters, 3 a run, y 1492.31 and dy 283.47, the second run starts
// at k = 3, at 1492.31 + 850.41 = 2342.72 before the cut.
void AddRuns(Card& card, const char* family, const char* file, int pixelSize, size_t first, int count, int perRun,
             double x, double y, double dx, double dy) {
    const QRawFont& face = BoldFace(family, pixelSize);
    for (int start = 0; start < count; start += perRun) {
        GlyphRun run;
        // The glyph numbers below are looked up in the face found by family name but written
        // against this file, so `family` and `file` must mean the same font.
        run.face = {file, 0};
        run.pixelSize = pixelSize;
        run.syntheticBold = true;
        run.lineThickness = face.lineThickness();
        QList<quint32> indexes;
        QList<QPointF> positions;
        for (int k = start; k < start + perRun && k < count; ++k) {
            const char32_t c = kPool[(first + size_t(k)) % kPool.size()];
            const QList<quint32> g = face.glyphIndexesForString(QString::fromStdU32String(std::u32string(1, c)));
            // A character that yields no glyph falls back to glyph 0. The cut is made once here
            // and the Qt run copies the result, so both writers get equal coordinates.
            const PageGlyph glyph{g.isEmpty() ? 0 : g.first(), c, CutToSixtyFourths(x + dx * k),
                                  CutToSixtyFourths(y + dy * k)};
            run.glyphs.push_back(glyph);
            indexes.push_back(glyph.glyph);
            positions.push_back(QPointF(glyph.x, glyph.y));
        }
        QGlyphRun qt;
        qt.setRawFont(face);
        qt.setGlyphIndexes(indexes);
        qt.setPositions(positions);
        card.qt.push_back(qt);
        card.ours.runs.push_back(std::move(run));
    }
}

Card MakeCard(int i) {
    Card card;
    // Each card starts seven characters further on: card 2 takes its address from 14, its second
    // address from 29 and its name from 44. The sender block and the postcodes use fixed places,
    // so they repeat on every card.
    const size_t at = size_t(i) * 7;
    AddRuns(card, "IPAGothic", kGothic, 267, 0, 7, 1, 2160.89, 857.48, 330.7, 0);          // postcode
    AddRuns(card, "IPAMincho", kMincho, 300, at, 15, 3, 3779.51, 1492.31, 0, 283.47);      // address
    AddRuns(card, "IPAMincho", kMincho, 300, at + 15, 12, 3, 3401.56, 1492.31, 0, 283.47); // address 2
    AddRuns(card, "IPAMincho", kMincho, 467, at + 30, 5, 1, 2400.3, 2000.7, 0, 476.25);    // name
    AddRuns(card, "IPAMincho", kMincho, 267, 40, 15, 3, 1200.2, 3500.1, 0, 252.1);         // sender
    AddRuns(card, "IPAMincho", kMincho, 300, 60, 4, 1, 800.4, 4500.3, 0, 283.47);          // sender's name
    AddRuns(card, "IPAGothic", kGothic, 200, 0, 7, 1, 300.1, 6100.2, 188.9, 0);            // sender's postcode
    return card;
}

const std::vector<Card>& Cards(int count) {
    // Cards are kept by count, so repeated calls with one count reuse them and their making stays
    // out of the timed parts.
    static std::map<int, std::vector<Card>> made;
    auto& cards = made[count];
    if (cards.empty())
        for (int i = 0; i < count; ++i)
            cards.push_back(MakeCard(i));
    return cards;
}

size_t QtDocument(const std::vector<Card>& cards) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The painter and then the writer are destroyed at the end of this block, which completes
        // the PDF in the buffer; the size is read only after that.
        QPdfWriter writer(&buffer);
        writer.setPageLayout(PostcardPageLayout());
        writer.setCreator(QStringLiteral("varnel32"));
        writer.setTitle(QStringLiteral("cards"));
        QPainter painter(&writer);
        for (size_t i = 0; i < cards.size(); ++i) {
            // The writer starts with its first page open, so a new page is asked for only from the
            // second card on.
            if (i > 0)
                writer.newPage();
            for (const QGlyphRun& run : cards[i].qt)
                painter.drawGlyphRun(QPointF(0, 0), run);
        }
    }
    return size_t(bytes.size());
}

// A size of 0 stands for failure, which WriterAgainstQt tests for.
size_t OurDocument(const std::vector<Card>& cards) {
    PdfWriter writer(U"cards");
    for (const Card& card : cards)
        if (!writer.addPage(card.ours))
            return 0;
    std::string bytes;
    return writer.finish(bytes) ? bytes.size() : 0;
}

template <typename F> double Seconds(F&& f, size_t& size) {
    const auto start = std::chrono::steady_clock::now();
    size = f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Times the writer of our own; Qt's writer with the same glyphs in the same iteration gives the ratio.
void WriterAgainstQt(benchmark::State& state, int count) {
    // The application must exist before Cards asks for fonts.
    EnsureGuiApplication();
    const std::vector<Card>& cards = Cards(count);
    double ours = 0, qt = 0;
    size_t ourSize = 0, qtSize = 0;
    QtDocument(cards); // the fonts' first loading belongs to neither
    for (auto _ : state) {
        const double o = Seconds([&] { return OurDocument(cards); }, ourSize);
        const double q = Seconds([&] { return QtDocument(cards); }, qtSize);
        if (ourSize == 0) {
            state.SkipWithError("the writer of our own failed");
            return;
        }
        ours += o;
        qt += q;
        // Only our writer's time is reported as the iteration time; Qt's goes into the counters.
        state.SetIterationTime(o);
    }
    // kAvgIterations divides the total by the iterations: 0.3 s over 3 iterations shows as 100 ms.
    // The ratio needs no such division, as both totals cover the same iterations.
    state.counters["qt ms"] = benchmark::Counter(qt * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = ours / qt;
    state.counters["KB"] = double(ourSize) / 1024;
    state.counters["qt KB"] = double(qtSize) / 1024;
}

void BM_PdfWriterOneCard(benchmark::State& state) {
    WriterAgainstQt(state, 1);
}
BENCHMARK(BM_PdfWriterOneCard)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

void BM_PdfWriter999Cards(benchmark::State& state) {
    WriterAgainstQt(state, 999);
}
BENCHMARK(BM_PdfWriter999Cards)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

BENCHMARK_MAIN();
