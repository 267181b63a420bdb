// A print run for window tests: the program's state, a scripted host whose surprises are collected, and a
// print target that keeps every job.
#pragma once

#include "app/program_state.h"
#include "run/print_run.h"
#include "support/journal_target.h"
#include "support/scripted_host.h"

#include <QStringList>

namespace varnel::testing {

struct PrintRunRig {
    PrintRunRig()
        : host([this](const std::string& what) { unexpected << QString::fromStdString(what); }),
          run(state.book, state.settings, state.preview, host, target) {
        SetDefaultSettings(state.settings, 1320, 2412);
        state.preview.InitDisplay();
    }

    void open(const std::string& path, std::u32string_view kind) {
        host.expectOpen(path);
        run.OpenAddressFile(kind);
    }

    ProgramState state;
    QStringList unexpected;
    ScriptedHost host;
    JournalTarget target;
    PrintRun run;
};

} // namespace varnel::testing
