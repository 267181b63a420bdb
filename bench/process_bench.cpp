// The whole `varnel32 print --pdf` process, 999 cards and one card, against an earlier build of the program in
// the same run: each iteration runs both, one after the other, so the ratio holds on a noisy machine. The
// earlier program is named by VARNEL_BEFORE_PROGRAM (tools/build-earlier builds one from a commit).
#include "settings/settings.h"
#include "settings/settings_file.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Outcome {
    double seconds = 0;
    double peakMb = 0;
    bool ok = false;
};

Outcome RunOnce(const std::string& program, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    Outcome out;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        if (wait4(pid, &status, 0, &usage) == pid) {
            out.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            out.peakMb = double(usage.ru_maxrss) / 1024.0;
        }
    }
    out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    return out;
}

// A joint-name list of `records` cards in a folder of its own, with a settings file of the defaults.
fs::path MakeList(int records) {
    static const std::string names[] = {"山田太郎", "佐々木花子", "勅使河原健一郎", "林誠"};
    char pattern[] = "/tmp/varnel-process-bench-XXXXXX";
    const fs::path dir = mkdtemp(pattern);
    std::string text;
    for (int i = 0; i < records; ++i)
        text += "\"" + names[i % 4] +
                "\",\"123-4567\",\"東京都千代田区千代田一丁目一番一号\",\"二丁目３－５\",\"サンシャインビル１２階\","
                "\"　　花子\"\r\n";
    std::ofstream(dir / "list.csv", std::ios::binary) << text; // UTF-8, which the reader takes as well
    return dir;
}

void Compare(benchmark::State& state, int records) {
    const char* before = std::getenv("VARNEL_BEFORE_PROGRAM");
    if (!before || !fs::exists(before)) {
        state.SkipWithError("VARNEL_BEFORE_PROGRAM names no earlier program (tools/build-earlier COMMIT)");
        return;
    }
    const fs::path dir = MakeList(records);
    const std::vector<std::string> args = {
        "print", "--settings", (dir / "none.ini").string(), "--kind",
        "joint", "--pdf",      (dir / "out.pdf").string(),  (dir / "list.csv").string()};
    std::vector<double> afterTimes, beforeTimes;
    double afterPeak = 0, beforePeak = 0;
    for (auto _ : state) {
        const Outcome earlier = RunOnce(before, args);
        const Outcome now = RunOnce(VARNEL32_PROGRAM, args);
        if (!earlier.ok || !now.ok) {
            state.SkipWithError("a print run failed");
            break;
        }
        state.SetIterationTime(now.seconds);
        afterTimes.push_back(now.seconds);
        beforeTimes.push_back(earlier.seconds);
        afterPeak = std::max(afterPeak, now.peakMb);
        beforePeak = std::max(beforePeak, earlier.peakMb);
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    // Each pair ran back to back, so its ratio holds while the machine's load swings between pairs.
    std::vector<double> ratios;
    for (size_t i = 0; i < afterTimes.size(); ++i)
        ratios.push_back(beforeTimes[i] > 0 ? afterTimes[i] / beforeTimes[i] : 0);
    state.counters["earlier_s"] = median(beforeTimes);
    state.counters["ratio"] = median(ratios);
    state.counters["peak_MB"] = afterPeak;
    state.counters["earlier_peak_MB"] = beforePeak;
    fs::remove_all(dir);
}

void BM_Process999Cards(benchmark::State& state) {
    Compare(state, 999);
}
BENCHMARK(BM_Process999Cards)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

void BM_ProcessOneCard(benchmark::State& state) {
    Compare(state, 1);
}
BENCHMARK(BM_ProcessOneCard)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

// The same with many more fonts installed: VARNEL_MANY_FONTS_CONFIG names a fontconfig file that takes the
// system's own configuration and adds a folder of further fonts (bench/run makes one from TeX Live's font
// packages, unpacked beside the build, nothing installed). Both programs run under it.
void BM_ProcessOneCardManyFonts(benchmark::State& state) {
    const char* config = std::getenv("VARNEL_MANY_FONTS_CONFIG");
    if (!config || !fs::exists(config)) {
        state.SkipWithError("VARNEL_MANY_FONTS_CONFIG names no fontconfig file");
        return;
    }
    const char* before = std::getenv("FONTCONFIG_FILE");
    const std::string kept = before ? before : "";
    setenv("FONTCONFIG_FILE", config, 1);
    Compare(state, 1);
    if (before)
        setenv("FONTCONFIG_FILE", kept.c_str(), 1);
    else
        unsetenv("FONTCONFIG_FILE");
}
BENCHMARK(BM_ProcessOneCardManyFonts)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

// Lists just under the 16 MB read limit, each one huge item or a flood of tiny ones, through `check` and
// `print --pdf`: the work is bounded by what a card can hold, so each command stays under 2 s and 300 MB.
enum class Hostile { LongName, LongAddress, NestedQuotes, Commas };

fs::path MakeHostileList(Hostile shape) {
    char pattern[] = "/tmp/varnel-hostile-bench-XXXXXX";
    const fs::path dir = mkdtemp(pattern);
    constexpr size_t kBytes = 15 * 1024 * 1024;
    std::string text;
    switch (shape) {
    case Hostile::LongName:
        for (size_t i = 0; i < kBytes / 3; ++i)
            text += "山";
        text = "\"" + text + "\",\"123-4567\",\"東京都\",\"\",\"\"\r\n";
        break;
    case Hostile::LongAddress:
        for (size_t i = 0; i < kBytes / 3; ++i)
            text += "町";
        text = "\"山田太郎\",\"123-4567\",\"" + text + "\",\"\",\"\"\r\n";
        break;
    case Hostile::NestedQuotes:
        text = "\"" + std::string(kBytes, '"') + "\",\"123-4567\",\"東京都\",\"\",\"\"\r\n";
        break;
    case Hostile::Commas:
        text = std::string(kBytes, ',') + "\r\n";
        break;
    }
    std::ofstream(dir / "list.csv", std::ios::binary) << text;
    return dir;
}

// `created`: the settings of a file the program creates for a new user (addresses that fit among them);
// else the defaults of a missing file.
void RunHostile(benchmark::State& state, Hostile shape, bool print, bool created) {
    const fs::path dir = MakeHostileList(shape);
    const std::string settings = (dir / "varnel32.ini").string();
    if (created) {
        varnel::Settings s;
        varnel::SetDefaultSettings(s, 0, 0);
        varnel::LoadSettings(s, settings);
    }
    std::vector<std::string> args = {print ? "print" : "check", "--settings", settings};
    if (print)
        args.insert(args.end(), {"--pdf", (dir / "out.pdf").string()});
    args.push_back((dir / "list.csv").string());
    double peak = 0;
    for (auto _ : state) {
        // `check` ends 3 with problems and both end 1 on a list they cannot read; only the figures count.
        const Outcome run = RunOnce(VARNEL32_PROGRAM, args);
        state.SetIterationTime(run.seconds);
        peak = std::max(peak, run.peakMb);
    }
    state.counters["peak_MB"] = peak;
    fs::remove_all(dir);
}

void BM_HostileListChecked(benchmark::State& state) {
    RunHostile(state, static_cast<Hostile>(state.range(0)), false, state.range(1) != 0);
}
BENCHMARK(BM_HostileListChecked)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_HostileListPrinted(benchmark::State& state) {
    RunHostile(state, static_cast<Hostile>(state.range(0)), true, state.range(1) != 0);
}
BENCHMARK(BM_HostileListPrinted)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

BENCHMARK_MAIN();
