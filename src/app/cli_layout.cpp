/*
 * Both commands ignore their arguments, report that they are not built yet and return
 * kExitFailure.
 */
#include "app/cli.h"

namespace varnel {

int RunLayoutCommand(const CliOptions&, CliContext&) {
    CliError(U"layout: not built yet");
    return kExitFailure;
}

int RunPrintCommand(const CliOptions&, CliContext&) {
    CliError(U"print: not built yet");
    return kExitFailure;
}

} // namespace varnel
