// Reading lists from files: a 999-row workbook (its header read as a record, as a header is before it is
// passed over), and a 999-record comma-separated list through the reading of
// every list (encodings, workbook recognition) beside the bare decoding that reading did before workbooks.
#include "data/address_file.h"
#include "data/file_io.h"
#include "data/import_source.h"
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

// What an imported list of 999 records of 95 items keeps beside its records so it can be saved back.
void BM_ImportSourceKept999x95(benchmark::State& state) {
    std::string text;
    for (int item = 1; item <= 95; ++item)
        text += (item > 1 ? "," : "") + std::string("\"項目") + std::to_string(item) + "\"";
    text += "\r\n";
    std::vector<varnel::AddressRecord> records;
    for (int i = 0; i < 999; ++i) {
        for (int item = 1; item <= 95; ++item)
            text += (item > 1 ? "," : "") + std::string("\"東京都千代田区") + std::to_string(i) + "-" + std::to_string(item) + "\"";
        text += "\r\n";
        varnel::AddressRecord r;
        r.Name = U"山田太郎";
        r.PostNo = U"100-0001";
        r.Addr1 = U"東京都千代田区千代田１－１";
        records.push_back(r);
    }
    char pattern[] = "/tmp/varnel-source-bench-XXXXXX";
    const fs::path path = fs::path(mkdtemp(pattern)) / "export.csv";
    std::ofstream(path, std::ios::binary) << text;
    std::array<std::u32string, 9> cols;
    cols[0] = U" 1";
    cols[1] = U" 2";
    cols[2] = U" 3";
    cols[7] = U" 95";
    size_t kept = 0;
    for (auto _ : state) {
        auto source = varnel::KeepImportSource(path.string(), cols, true, records);
        if (!source || !source->perLine)
            state.SkipWithError("the list was not kept");
        kept = source->lead.capacity();
        for (const auto& line : source->lines) {
            kept += sizeof line + line.bytes.capacity() + line.after.capacity();
            for (const std::u32string* f : {&line.asRead.Name, &line.asRead.PostNo, &line.asRead.Addr1, &line.asRead.Addr2,
                                            &line.asRead.Addr3, &line.asRead.Kinmu, &line.asRead.Renmei})
                kept += f->capacity() * sizeof(char32_t);
        }
        benchmark::DoNotOptimize(source.get());
    }
    state.counters["kept_MB"] = double(kept) / (1024.0 * 1024.0);
    state.counters["file_MB"] = double(text.size()) / (1024.0 * 1024.0);
    fs::remove_all(path.parent_path());
}
BENCHMARK(BM_ImportSourceKept999x95)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
