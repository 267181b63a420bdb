// Reading a full address list (999 records, code page 932) and writing it back.
#include "data/address_file.h"
#include "text/codec.h"

#include <benchmark/benchmark.h>

namespace {

// The rows are identical and mix full-width characters, two bytes each in code page 932, with
// half-width katakana and ASCII, one byte each, so decoding and encoding meet both lengths.
std::string FullListBytes() {
    std::u32string text;
    for (int i = 0; i < 999; ++i)
        text += U"\"佐藤　花子\",\"１６０－００２３\",\"東京都新宿区西新宿\",\"２－８－１\",\"ABCﾋﾞﾙ２０１\"\r\n";
    return varnel::EncodeCp932(text);
}

void BM_ReadFullList(benchmark::State& state) {
    const std::string bytes = FullListBytes();
    const std::array<std::u32string, 9> noImport{};
    // Decoding stays inside the loop and so counts towards the time; the bytes were encoded once
    // before it.
    for (auto _ : state) {
        varnel::ReadResult r =
            varnel::ReadAddressRecords(varnel::DecodeFileText(bytes), varnel::file_kind::Kojin, noImport);
        benchmark::DoNotOptimize(r.records.data());
    }
    // The rate is in encoded file bytes, not in decoded characters.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_ReadFullList)->Unit(benchmark::kMillisecond);

void BM_WriteFullList(benchmark::State& state) {
    const std::array<std::u32string, 9> noImport{};
    varnel::AddressBook book;
    book.FileKind = std::u32string(varnel::file_kind::Kojin);
    // The book is filled once through the read path, so the loop times only building the text and
    // encoding it.
    varnel::StoreReadRecords(
        book, varnel::ReadAddressRecords(varnel::DecodeFileText(FullListBytes()), varnel::file_kind::Kojin, noImport)
                  .records);
    for (auto _ : state) {
        std::string bytes = varnel::EncodeForFile(varnel::AddressFileText(book, 999));
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_WriteFullList)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
