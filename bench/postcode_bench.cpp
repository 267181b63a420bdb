// The postcode dictionary: loading the real table (done once per run), and the two lookups the editor and
// the list check make. Skipped when the build had no dictionary.
#include "postcode/postcode_dictionary.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

// Marks the run as skipped when the table file is absent. Callers return on false before they
// touch Table(), whose single load would otherwise be tried without a file.
bool HaveTable(benchmark::State& state) {
    if (std::filesystem::exists(VARNEL_POSTCODE_TABLE))
        return true;
    state.SkipWithError("built without the postcode dictionary");
    return false;
}

const varnel::PostcodeDictionary& Table() {
    // Loaded on the first call and shared by the lookup benchmarks after that.
    static const varnel::PostcodeDictionary d = [] {
        varnel::PostcodeDictionary loaded;
        loaded.load(VARNEL_POSTCODE_TABLE);
        return loaded;
    }();
    return d;
}

void BM_LoadPostcodeTable(benchmark::State& state) {
    if (!HaveTable(state))
        return;
    for (auto _ : state) {
        // A new dictionary each time, so no iteration finds the table already loaded; freeing it
        // falls within the timed loop too.
        varnel::PostcodeDictionary d;
        benchmark::DoNotOptimize(d.load(VARNEL_POSTCODE_TABLE));
    }
    state.counters["table_bytes"] = static_cast<double>(std::filesystem::file_size(VARNEL_POSTCODE_TABLE));
}
BENCHMARK(BM_LoadPostcodeTable)->Unit(benchmark::kMillisecond);

void BM_TownsOfPostcode(benchmark::State& state) {
    if (!HaveTable(state))
        return;
    // Taken before the loop, so that a first load is not counted as lookup time.
    const varnel::PostcodeDictionary& d = Table();
    // The postcode is passed as a plain number without its hyphen: 452-0961 becomes 4520961.
    for (auto _ : state)
        benchmark::DoNotOptimize(d.towns(4520961));
}
BENCHMARK(BM_TownsOfPostcode)->Unit(benchmark::kMicrosecond);

void BM_AddressFitsPostcode(benchmark::State& state) {
    if (!HaveTable(state))
        return;
    const varnel::PostcodeDictionary& d = Table();
    // This address starts at the ward, while the one in BM_MatchAddress starts at the prefecture
    // and comes without a postcode.
    for (auto _ : state)
        benchmark::DoNotOptimize(d.addressFits(1000001, U"千代田区千代田１－１"));
}
BENCHMARK(BM_AddressFitsPostcode)->Unit(benchmark::kMicrosecond);

void BM_MatchAddress(benchmark::State& state) {
    if (!HaveTable(state))
        return;
    const varnel::PostcodeDictionary& d = Table();
    for (auto _ : state)
        benchmark::DoNotOptimize(d.match(U"大阪府大阪市北区梅田１－１－３"));
}
BENCHMARK(BM_MatchAddress)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
