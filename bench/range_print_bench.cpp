// Range printing as the user runs it: a list of 100 records open in the main window, the range window's ＯＫ
// printing the range as one PDF of a page per card in a fresh folder (no printer), with the progress dialog, the card and the
// counters following each card; once without the sent/received record, once keeping it (every card sets 出
// and the record file is written when the range has ended).
#include "app/main_window.h"
#include "app/print_targets.h"
#include "app/program_state.h"
#include "data/address_book.h"
#include "host/host.h"
#include "run/pdf_card_names.h"
#include "run/print_run.h"
#include "windows/range_print_window.h"

#include "offscreen_main.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace varnel;

// Says nothing and answers OK: the one message of the run is where the card files go.
class QuietHost : public Host {
public:
    void showMessage(std::u32string_view) override {}
    bool askOkCancel(std::u32string_view) override { return true; }
    std::optional<std::size_t> chooseFromList(std::u32string_view, const std::vector<std::u32string>&) override {
        return std::nullopt;
    }
    int askThreeButtons(std::u32string_view, std::u32string_view, std::u32string_view, std::u32string_view) override {
        return 1;
    }
    std::optional<std::string> chooseOpenFile(std::u32string_view) override { return std::nullopt; }
    std::optional<std::string> chooseSaveFile(std::u32string_view, const std::string&) override { return std::nullopt; }
    void beep() override {}
    void setBusy(bool) override {}
};

constexpr int kCards = 100;

bool WriteList(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (int i = 1; i <= kCards; ++i)
        file.write(QStringLiteral("\"山田太郎%1\",\"123-4567\",\"東京都千代田区千代田\",\"１丁目%1番地\",\"\"\r\n")
                       .arg(i)
                       .toUtf8());
    return true;
}

void RunRangeTo100PdfFiles(benchmark::State& state, bool keepRecord) {
    QTemporaryDir dir;
    const QString list = QDir(dir.path()).filePath(QStringLiteral("list.csv"));
    if (!WriteList(list)) {
        state.SkipWithError("list not written");
        return;
    }
    const std::string settingsPath = QDir(dir.path()).filePath(QStringLiteral("varnel32.ini")).toStdString();
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString folder = QDir(dir.path()).filePath(QStringLiteral("cards%1").arg(run++));
        auto programState = std::make_unique<ProgramState>();
        QuietHost host;
        PdfFolderTarget target(host, folder);
        MainWindow window(*programState, host, target, settingsPath);
        const bool started = window.startUp();
        programState->settings.Sousin = keepRecord ? U"Y" : U"";
        QFile::remove(QDir(dir.path()).filePath(QStringLiteral("list-送受信.csv")));
        const bool ready =
            started && window.printRun().OpenAddressFileAt(file_kind::Kojin, QFile::encodeName(list).toStdString());
        if (!ready) {
            state.SkipWithError("list not opened");
            break;
        }
        window.show();
        RangePrintWindow range(window.printRun(), programState->book, host, &window);
        range.show();
        state.ResumeTiming();

        range.comOK_Click();

        state.PauseTiming();
        const QString rangeFile = QString::fromStdString(CardRangeFileName(1, kCards));
        if (programState->book.PrintCount.value() != kCards || QDir(folder).entryList(QDir::Files) != QStringList{rangeFile}) {
            state.SkipWithError("not every card was printed");
            break;
        }
        if (keepRecord && window.printRun().sendRecord().records().size() != size_t(kCards)) {
            state.SkipWithError("the record does not hold every card");
            break;
        }
        state.ResumeTiming();
    }
}
void BM_RangeTo100PdfFiles(benchmark::State& state) {
    RunRangeTo100PdfFiles(state, false);
}
BENCHMARK(BM_RangeTo100PdfFiles)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RangeTo100PdfFilesKeepingTheRecord(benchmark::State& state) {
    RunRangeTo100PdfFiles(state, true);
}
BENCHMARK(BM_RangeTo100PdfFilesKeepingTheRecord)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    return RunOffscreenBenchmarks(argc, argv);
}
