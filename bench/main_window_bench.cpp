// The program's start as the user sees it: the main window built, started (settings read, cells prepared)
// and painted once, with the Japanese fonts in place.
#include "app/main_window.h"
#include "app/print_targets.h"
#include "app/program_state.h"
#include "ui/qt_host.h"

#include "offscreen_main.h"

#include <QDir>
#include <QPixmap>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace varnel;

void BM_MainWindowShown(benchmark::State& state) {
    QTemporaryDir dir;
    const std::string settingsPath = QDir(dir.path()).filePath(QStringLiteral("varnel32.ini")).toStdString();
    for (auto _ : state) {
        auto programState = std::make_unique<ProgramState>();
        QtHost host;
        DesktopPrintTarget target(host, dir.path(), true);
        MainWindow window(*programState, host, target, settingsPath);
        if (!window.startUp()) {
            state.SkipWithError("start-up failed");
            break;
        }
        QPixmap picture = window.grab();
        benchmark::DoNotOptimize(picture);
    }
}
BENCHMARK(BM_MainWindowShown)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return RunOffscreenBenchmarks(argc, argv);
}
