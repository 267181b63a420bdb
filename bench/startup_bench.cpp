// The desktop program's start as a user waits for it: from the fork to the first frame painted into its mapped
// window, seen by an X client of its own through the DAMAGE extension (bench/run starts an Xvfb for it). Each
// iteration starts an earlier build and this one, one after the other, so the ratio holds on a noisy machine.
// The earlier program is named by VARNEL_STARTUP_BEFORE_PROGRAM (tools/build-earlier builds one from a commit).
#include "settings/settings.h"
#include "settings/settings_file.h"

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Watcher {
    Display* display = nullptr;
    int damageEvent = 0;
};

Watcher& X() {
    static Watcher w = [] {
        Watcher made;
        made.display = XOpenDisplay(nullptr);
        int error = 0;
        if (made.display && !XDamageQueryExtension(made.display, &made.damageEvent, &error)) {
            XCloseDisplay(made.display);
            made.display = nullptr;
        }
        if (made.display)
            XSelectInput(made.display, DefaultRootWindow(made.display), SubstructureNotifyMask);
        return made;
    }();
    return w;
}

// Seconds from the spawn to the first damage of a mapped top-level window of the program, or a negative number
// when none came within 10 s. The program is ended with SIGTERM afterwards, which it takes as a quiet close.
double StartOnce(const std::string& program, const fs::path& dir) {
    Watcher& x = X();
    Display* d = x.display;
    while (XPending(d)) { // what an earlier run left behind
        XEvent ignored;
        XNextEvent(d, &ignored);
    }
    const std::string settings = (dir / "varnel32.ini").string();
    std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>("--settings"),
                               const_cast<char*>(settings.c_str()), nullptr};
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string kv = *e;
        if (kv.rfind("XDG_CONFIG_HOME=", 0) != 0 && kv.rfind("QT_QPA_PLATFORM=", 0) != 0)
            env.push_back(kv);
    }
    env.push_back("XDG_CONFIG_HOME=" + dir.string()); // recent files and the like stay in the folder
    std::vector<char*> envp;
    for (std::string& kv : env)
        envp.push_back(kv.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    XSync(d, False);
    const auto start = Clock::now();
    pid_t pid = 0;
    const bool spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!spawned)
        return -1;
    std::set<Window> created, mapped;
    std::vector<Damage> damages;
    double seconds = -1;
    const auto deadline = start + std::chrono::seconds(10);
    while (seconds < 0 && Clock::now() < deadline) {
        if (!XPending(d)) {
            pollfd p{ConnectionNumber(d), POLLIN, 0};
            poll(&p, 1, 50);
            continue;
        }
        XEvent ev;
        XNextEvent(d, &ev);
        if (ev.type == CreateNotify) {
            created.insert(ev.xcreatewindow.window);
            damages.push_back(XDamageCreate(d, ev.xcreatewindow.window, XDamageReportNonEmpty));
            XSync(d, False);
        } else if (ev.type == MapNotify && created.count(ev.xmap.window)) {
            mapped.insert(ev.xmap.window);
        } else if (ev.type == x.damageEvent + XDamageNotify) {
            const auto* damage = reinterpret_cast<XDamageNotifyEvent*>(&ev);
            if (mapped.count(damage->drawable))
                seconds = std::chrono::duration<double>(Clock::now() - start).count();
        }
    }
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    // Damage objects die with their windows; what remains is dropped with the events of the next run.
    XSync(d, True);
    return seconds;
}

void BM_DesktopStart(benchmark::State& state) {
    const char* before = std::getenv("VARNEL_STARTUP_BEFORE_PROGRAM");
    if (!before || !fs::exists(before)) {
        state.SkipWithError("VARNEL_STARTUP_BEFORE_PROGRAM names no earlier program (tools/build-earlier COMMIT)");
        return;
    }
    if (!X().display) {
        state.SkipWithError("no X display with the DAMAGE extension (bench/run starts Xvfb)");
        return;
    }
    char pattern[] = "/tmp/varnel-start-bench-XXXXXX";
    const fs::path dir = mkdtemp(pattern);
    {
        // A settings file as the program writes it for a new user, so no first-start question is asked.
        varnel::Settings s;
        varnel::SetDefaultSettings(s, 0, 0);
        varnel::LoadSettings(s, (dir / "varnel32.ini").string());
    }
    std::vector<double> now, earlier;
    for (auto _ : state) {
        const double b = StartOnce(before, dir);
        const double a = StartOnce(VARNEL32_PROGRAM, dir);
        if (a < 0 || b < 0) {
            state.SkipWithError("a start painted no window within 10 s");
            break;
        }
        state.SetIterationTime(a);
        now.push_back(a);
        earlier.push_back(b);
    }
    std::vector<double> ratios;
    for (size_t i = 0; i < now.size(); ++i)
        ratios.push_back(now[i] / earlier[i]);
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    state.counters["earlier_ms"] = median(earlier) * 1000;
    state.counters["ratio"] = median(ratios);
    fs::remove_all(dir);
}
BENCHMARK(BM_DesktopStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(21);

} // namespace

BENCHMARK_MAIN();
