// The on-screen card: laying one record out on the cells, and repainting the whole picture the way the
// main window does after each Print, Skip or Back.
#include "data/address_book.h"
#include "draw/postcard_painter.h"
#include "preview/preview_layout.h"
#include "settings/settings.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

using namespace varnel;

// A full card: seven-digit code, three address lines, a joint name, the sender block.
void FillCard(Settings& settings, AddressBook& book) {
    SetDefaultSettings(settings, 1320, 2412);
    settings.PostNoKeta = U"7";
    settings.AddrKeta = U"18";
    settings.AddrBotom = U"Y";
    settings.SuujiHenkan = U"Y";
    settings.Sasidasi = U"Y";
    settings.SasiAddr = {U"", U"東京都千代田区", U"丸の内一｜二｜三", U"見本ビル十二階"};
    settings.SasiName = {U"", U"山田太郎", U"花子"};
    AddressRecord& r = book.entry(0);
    r.Name = U"佐々木健太郎";
    r.PostNo = U"060-0042";
    r.Addr1 = U"北海道札幌市中央区大通西";
    r.Addr2 = U"４丁目１－２３";
    r.Addr3 = U"大通パレスＢ棟３３５９号室";
    r.Renmei = U"　　　陽子";
}

void BM_DisplayCard(benchmark::State& state) {
    Settings settings;
    AddressBook book;
    FillCard(settings, book);
    PreviewLayout layout;
    layout.InitDisplay();
    for (auto _ : state) {
        layout.DisplayCard(0, book, settings);
        benchmark::DoNotOptimize(layout.cell(CellGroup::Renmei, 0).top);
    }
}
BENCHMARK(BM_DisplayCard)->Unit(benchmark::kMicrosecond);

// The main window's client area, 5484 x 5784 twips; the picture takes its left part.
void BM_RepaintPicture(benchmark::State& state) {
    Settings settings;
    AddressBook book;
    FillCard(settings, book);
    PreviewLayout layout;
    layout.InitDisplay();
    layout.DisplayCard(0, book, settings);
    QImage window(366, 386, QImage::Format_RGB32);
    for (auto _ : state) {
        window.fill(PostcardBackground());
        QPainter painter(&window);
        PaintPostcard(painter, layout);
        painter.end();
        benchmark::DoNotOptimize(window.constBits());
    }
}
BENCHMARK(BM_RepaintPicture)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
