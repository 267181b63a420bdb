// Reading lists from files: a 999-row workbook (its header read as a record, as a header is before it is
// passed over), and a 999-record comma-separated list through the reading of
// every list (encodings, workbook recognition) beside the bare decoding that reading did before workbooks.
#include "data/address_file.h"
#include "data/file_io.h"
#include "data/list_source.h"
#include "text/codec.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

std::array<std::u32string, 9> HeaderImport() {
    std::array<std::u32string, 9> c;
    c[0] = U" 1+2";
    c[1] = U" 3";
    c[2] = U" 4";
    c[3] = U" 5";
    c[7] = U" 5";
    return c;
}

void BM_ReadWorkbook999(benchmark::State& state) {
    const std::string path = std::string(VARNEL_FIXTURES) + "/data/workbooks/list_999.xlsx";
    for (auto _ : state) {
        varnel::ReadResult r = varnel::ReadAddressRecordsFromFile(path, varnel::file_kind::Inport, HeaderImport(), true);
        if (r.records.size() != 999)
            state.SkipWithError("the workbook did not read");
        benchmark::DoNotOptimize(r.records.data());
    }
}
BENCHMARK(BM_ReadWorkbook999)->Unit(benchmark::kMillisecond);

// The 999-record list of the reading benchmark, written to a file of its own.
fs::path ListFile() {
    static const fs::path path = [] {
        std::u32string text;
        for (int i = 0; i < 999; ++i)
            text += U"\"佐藤　花子\",\"１６０－００２３\",\"東京都新宿区西新宿\",\"２－８－１\",\"ABCﾋﾞﾙ２０１\"\r\n";
        char pattern[] = "/tmp/varnel-read-bench-XXXXXX";
        const fs::path p = fs::path(mkdtemp(pattern)) / "list.csv";
        std::ofstream(p, std::ios::binary) << varnel::EncodeCp932(text);
        return p;
    }();
    return path;
}

void BM_ReadListFile999(benchmark::State& state) {
    const std::string path = ListFile().string();
    for (auto _ : state) {
        varnel::ReadResult r = varnel::ReadAddressRecordsFromFile(path, varnel::file_kind::Kojin, {});
        benchmark::DoNotOptimize(r.records.data());
    }
}
BENCHMARK(BM_ReadListFile999)->Unit(benchmark::kMillisecond);

// What reading a list file did before lists could be workbooks or UTF-16: the bytes, decoded, then read.
void BM_ReadListFile999BareDecoding(benchmark::State& state) {
    const std::string path = ListFile().string();
    for (auto _ : state) {
        std::string bytes;
        varnel::ReadFileBytes(path, bytes);
        varnel::ReadResult r = varnel::ReadAddressRecords(varnel::DecodeFileText(bytes), varnel::file_kind::Kojin, {});
        benchmark::DoNotOptimize(r.records.data());
    }
}
BENCHMARK(BM_ReadListFile999BareDecoding)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
