// Reading a 999-record import, in process and as the whole `varnel32 layout --kind import` process against an
// earlier build of the program in the same run (VARNEL_IMPORT_BEFORE_PROGRAM, else VARNEL_BEFORE_PROGRAM; built by
// tools/build-earlier, against 9d9daa5, the last build before lists from other programs were read). Each
// iteration runs both programs on the 999-record list and on a one-record list of the same layout, so the
// start-up drops out: `read_ratio` compares the time the 999 records add, `ratio` the whole processes.
#include "data/address_file.h"
#include "settings/settings.h"
#include "settings/settings_file.h"
#include "text/codec.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

#ifdef VARNEL_EARLIER_READER
// bench/earlier_reader.cpp: the earlier version's reader, the number of records it read.
std::size_t EarlierReadImportRecords(std::u32string_view text, const std::array<std::u32string, 9>& inportCols);
#endif

namespace {

namespace fs = std::filesystem;

// An export's row: surname, given name, reading, postcode, the address in three columns, a building, a company,
// a joint name and a note; eleven items, as a spreadsheet writes them.
std::u32string ImportLine(int i) {
    static const std::u32string surnames[] = {U"山田", U"佐々木", U"勅使河原", U"林"};
    return surnames[i % 4] + U",太郎,ヤマダ タロウ,160-0023,東京都,新宿区,西新宿2-8-1,ABCﾋﾞﾙ201,株式会社見本,花子," +
           (i % 7 ? U"" : U"喪中") + U"\r\n";
}

std::u32string ImportText(int records, bool header) {
    std::u32string text = header ? U"姓,名,フリガナ,郵便番号,都道府県,市区町村,番地,建物名,会社名,連名,備考\r\n" : U"";
    for (int i = 0; i < records; ++i)
        text += ImportLine(i);
    return text;
}

// One item a field, which every version reads alike.
varnel::Settings ImportSettings(bool header) {
    varnel::Settings s;
    varnel::SetDefaultSettings(s, 0, 0);
    s.InportCols = {U" 1", U" 4", U" 5", U" 6", U" 7", U" 9", U" 10", U" 11", U" 2"};
    s.InportHeader = header ? U"Y" : U"";
    return s;
}

void BM_ReadImportList(benchmark::State& state) {
    const bool header = state.range(0) != 0;
    const std::string bytes = varnel::EncodeCp932(ImportText(999, false));
    const varnel::Settings s = ImportSettings(header);
    for (auto _ : state) {
        varnel::ReadResult r =
            varnel::ReadAddressRecords(varnel::DecodeFileText(bytes), varnel::file_kind::Inport, s.InportCols, header);
        benchmark::DoNotOptimize(r.records.data());
    }
}
BENCHMARK(BM_ReadImportList)->ArgName("per_line")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

#ifdef VARNEL_EARLIER_READER
double Median(std::vector<double> v);

// Today's reader and the earlier one on the same text, one after the other in each iteration, so the ratio
// holds on a busy machine. With a header line today's reads one record per line; the earlier one, which knew
// no such reading, reads the same uniform lines as items into the same records.
void BM_ReadImportBesideEarlier(benchmark::State& state) {
    const bool header = state.range(0) != 0;
    const std::u32string text = ImportText(999, false);
    const varnel::Settings s = ImportSettings(header);
    auto timed = [](auto&& read, std::size_t& records) {
        const auto start = std::chrono::steady_clock::now();
        records = read();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    auto readEarlier = [&] { return EarlierReadImportRecords(text, s.InportCols); };
    auto readNow = [&] {
        return varnel::ReadAddressRecords(text, varnel::file_kind::Inport, s.InportCols, header).records.size();
    };
    std::vector<double> now, earlier;
    bool nowFirst = false;
    for (auto _ : state) {
        // Which runs first changes every iteration, so neither gains from the caches the other warmed.
        std::size_t before = 0, after = 0;
        double tNow = 0, tEarlier = 0;
        if (nowFirst) {
            tNow = timed(readNow, after);
            tEarlier = timed(readEarlier, before);
        } else {
            tEarlier = timed(readEarlier, before);
            tNow = timed(readNow, after);
        }
        nowFirst = !nowFirst;
        if (before != 999 || after != 999) {
            state.SkipWithError("the readers did not read 999 records");
            break;
        }
        earlier.push_back(tEarlier);
        now.push_back(tNow);
        state.SetIterationTime(tNow);
    }
    const double a = Median(now), b = Median(earlier);
    state.counters["earlier_ms"] = b * 1e3;
    state.counters["ratio"] = b > 0 ? a / b : 0;
}
BENCHMARK(BM_ReadImportBesideEarlier)
    ->ArgName("per_line")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600);
#endif

double RunSeconds(const std::string& program, const std::vector<std::string>& args, bool& ok) {
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    ok = false;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        if (waitpid(pid, &status, 0) == pid)
            ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    posix_spawn_file_actions_destroy(&actions);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

void BM_ProcessReadsImport999(benchmark::State& state) {
    const char* before = std::getenv("VARNEL_IMPORT_BEFORE_PROGRAM");
    if (!before)
        before = std::getenv("VARNEL_BEFORE_PROGRAM");
    if (!before || !fs::exists(before)) {
        state.SkipWithError("VARNEL_IMPORT_BEFORE_PROGRAM names no earlier program (tools/build-earlier 9d9daa5)");
        return;
    }
    const bool header = state.range(0) != 0;
    char pattern[] = "/tmp/varnel-import-bench-XXXXXX";
    const fs::path dir = mkdtemp(pattern);
    std::ofstream(dir / "full.csv", std::ios::binary) << varnel::EncodeCp932(ImportText(999, header));
    std::ofstream(dir / "one.csv", std::ios::binary) << varnel::EncodeCp932(ImportText(1, header));
    std::ofstream(dir / "varnel32.ini", std::ios::binary) << varnel::SettingsFileBytes(ImportSettings(header));
    auto args = [&](const char* list, const char* record) {
        return std::vector<std::string>{
            "layout", "--settings",         (dir / "varnel32.ini").string(), "--kind", "import", "--record",
            record,   (dir / list).string()};
    };
    const auto full = args("full.csv", "999"), one = args("one.csv", "1");
    std::vector<double> now999, now1, earlier999, earlier1;
    for (auto _ : state) {
        bool ok[4];
        earlier999.push_back(RunSeconds(before, full, ok[0]));
        earlier1.push_back(RunSeconds(before, one, ok[1]));
        now999.push_back(RunSeconds(VARNEL32_PROGRAM, full, ok[2]));
        now1.push_back(RunSeconds(VARNEL32_PROGRAM, one, ok[3]));
        if (!std::all_of(ok, ok + 4, [](bool b) { return b; })) {
            state.SkipWithError("a layout run failed");
            break;
        }
        state.SetIterationTime(now999.back());
    }
    // The time the records add, run by run: each pair ran back to back, so a slow moment of the machine falls on
    // both of its runs.
    std::vector<double> addedNow, addedEarlier;
    for (size_t i = 0; i < now999.size() && i < now1.size(); ++i) {
        addedNow.push_back(now999[i] - now1[i]);
        addedEarlier.push_back(earlier999[i] - earlier1[i]);
    }
    const double a = Median(now999), b = Median(earlier999);
    const double readNow = Median(addedNow), readEarlier = Median(addedEarlier);
    state.counters["earlier_s"] = b;
    state.counters["ratio"] = b > 0 ? a / b : 0;
    state.counters["read_ms"] = readNow * 1e3;
    state.counters["earlier_read_ms"] = readEarlier * 1e3;
    state.counters["read_ratio"] = readEarlier > 0 ? readNow / readEarlier : 0;
    fs::remove_all(dir);
}
BENCHMARK(BM_ProcessReadsImport999)
    ->ArgName("header")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(60);

} // namespace

BENCHMARK_MAIN();
