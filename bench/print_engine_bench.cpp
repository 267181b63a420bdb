// How long the placement list of one card takes, and writing a PDF of a full list of 999 cards.
// The whole `varnel32 print --pdf` process is measured from outside (time -v); this is its inner part.
#include "data/address_book.h"
#include "draw/font_map.h"
#include "draw/pdf_sink.h"
#include "print/print_engine.h"
#include "settings/settings.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace varnel;

Settings BenchSettings() {
    Settings s;
    SetDefaultSettings(s, 0, 0);
    s.Sasidasi = U"Y";
    s.AddrBotom = U"Y";
    s.SasiAddr[1] = U"東京都千代田区千代田一丁目一番一号";
    s.SasiName[1] = U"山田太郎";
    return s;
}

AddressRecord BenchRecord(int i) {
    static const std::u32string names[] = {U"山田太郎", U"佐々木花子", U"勅使河原健一郎", U"林誠"};
    AddressRecord r;
    r.Name = names[i % 4];
    r.PostNo = U"123-4567";
    r.Addr1 = U"東京都千代田区千代田一丁目一番一号";
    r.Addr2 = U"二丁目３－５";
    r.Addr3 = U"サンシャインビル１２階";
    r.Kinmu = U"株式会社ミライ";
    r.Renmei = U"　　花子";
    return r;
}

void BM_PrintCardOneCard(benchmark::State& state) {
    const Settings s = BenchSettings();
    AddressBook book;
    book.entry(0) = BenchRecord(0);
    size_t placements = 0;
    for (auto _ : state) {
        auto list = PrintCard(book.entry(0), {}, s);
        placements = list.size();
        benchmark::DoNotOptimize(list);
    }
    state.counters["placements"] = double(placements);
}
BENCHMARK(BM_PrintCardOneCard);

void BM_Pdf999Cards(benchmark::State& state) {
    static int argc = 1;
    static char name[] = "print_engine_bench";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(argc, argv);
    }
    InstallJapaneseFontSubstitutes();
    const Settings s = BenchSettings();
    AddressBook book;
    for (int i = 0; i < AddressBook::kFileRecordLimit; ++i)
        book.entry(i) = BenchRecord(i);
    QTemporaryDir dir;
    for (auto _ : state) {
        PdfSink sink(dir.filePath("cards.pdf"));
        for (int i = 0; i < AddressBook::kFileRecordLimit; ++i) {
            if (!sink.drawPage(PrintCard(book.entry(i), {}, s))) {
                state.SkipWithError("drawPage failed");
                return;
            }
        }
        if (!sink.endDocument()) {
            state.SkipWithError("endDocument failed");
            return;
        }
    }
}
BENCHMARK(BM_Pdf999Cards)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
