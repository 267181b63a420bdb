// How long the list check takes: one record (what the status line costs per card shown), and a whole list of
// 999 records with the installed fonts asked about every character (what 一覧のチェック and `check` cost).
#include "check/list_check.h"
#include "data/address_book.h"
#include "draw/font_coverage.h"
#include "draw/font_map.h"
#include "settings/settings.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

using namespace varnel;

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

Settings BenchSettings() {
    Settings s;
    SetDefaultSettings(s, 0, 0);
    return s;
}

QGuiApplication& App() {
    static int argc = 1;
    static char name[] = "list_check_bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    InstallJapaneseFontSubstitutes();
    return app;
}

void BM_CheckOneRecord(benchmark::State& state) {
    App();
    FontGlyphCoverage glyphs;
    ListChecker checker(BenchSettings(), &glyphs);
    const AddressRecord r = BenchRecord(2);
    for (auto _ : state)
        benchmark::DoNotOptimize(checker.checkRecord(r, 1));
}
BENCHMARK(BM_CheckOneRecord)->Unit(benchmark::kMicrosecond);

void BM_CheckBook999(benchmark::State& state) {
    App();
    auto book = std::make_unique<AddressBook>();
    for (int i = 0; i < 999; ++i)
        book->entry(i) = BenchRecord(i);
    book->RecordCount.setSignPlace(999);
    const Settings s = BenchSettings();
    for (auto _ : state) {
        FontGlyphCoverage glyphs; // a fresh font cache each time, as a new command starts with
        benchmark::DoNotOptimize(CheckBook(*book, s, &glyphs));
    }
}
BENCHMARK(BM_CheckBook999)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
