// How long the placement list of one card takes, and writing a PDF of a full list of 999 cards.
// The whole `varnel32 print --pdf` process is measured from outside (time -v); this is its inner part.
#include "data/address_book.h"
#include "data/address_file.h"
#include "draw/font_map.h"
#include "draw/pdf_sink.h"
#include "print/print_engine.h"
#include "settings/settings.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>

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

void EnsureGuiApplication() {
    static int argc = 1;
    static char name[] = "print_engine_bench";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(argc, argv);
    }
    InstallJapaneseFontSubstitutes();
}

// Seconds to write the cards of `book` into one PDF; negative when the PDF could not be written.
double PdfSeconds(const AddressBook& book, const Settings& s, const QString& path) {
    const auto start = std::chrono::steady_clock::now();
    PdfSink sink(path);
    for (int i = 0; i < AddressBook::kFileRecordLimit; ++i)
        if (!sink.drawPage(PrintCard(book.entry(i), {}, s)))
            return -1;
    if (!sink.endDocument())
        return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_Pdf999Cards(benchmark::State& state) {
    EnsureGuiApplication();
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

// 999 cards of addresses as people type them (most first lines longer than the column) into one PDF with
// AddrFit "Y", timed against the same cards cut at the column's end in the same run: the ratio is the cost of
// breaking, closing up and the extra columns.
void BM_AddrFit999Cards(benchmark::State& state) {
    EnsureGuiApplication();
    const ReadResult read =
        ReadAddressRecordsFromFile(VARNEL_BENCH_FIXTURES "/check/addresses_as_people_type_them.csv", U"個人標準", {});
    if (read.status != ReadStatus::Ok || read.records.empty()) {
        state.SkipWithError("the list of long addresses could not be read");
        return;
    }
    AddressBook book;
    for (int i = 0; i < AddressBook::kFileRecordLimit; ++i)
        book.entry(i) = read.records[size_t(i) % read.records.size()];
    Settings cut = BenchSettings();
    Settings fit = cut;
    fit.AddrFit = U"Y";
    QTemporaryDir dir;
    double cutTotal = 0, fitTotal = 0;
    for (auto _ : state) {
        const double off = PdfSeconds(book, cut, dir.filePath("cut.pdf"));
        const double on = PdfSeconds(book, fit, dir.filePath("fit.pdf"));
        if (off < 0 || on < 0) {
            state.SkipWithError("the PDF could not be written");
            return;
        }
        cutTotal += off;
        fitTotal += on;
        state.SetIterationTime(on);
    }
    state.counters["cut ms"] = benchmark::Counter(cutTotal * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = fitTotal / cutTotal;
}
BENCHMARK(BM_AddrFit999Cards)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

BENCHMARK_MAIN();
