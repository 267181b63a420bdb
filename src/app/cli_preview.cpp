/*
 * Reports that the preview command is not built and returns kExitFailure.
 */
#include "app/cli.h"

namespace varnel {

int RunPreviewCommand(const CliOptions&, CliContext&) {
    CliError(U"preview: not built yet");
    return kExitFailure;
}

} // namespace varnel
