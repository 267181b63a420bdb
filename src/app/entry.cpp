/*
 * Routes one start to the command line or the desktop program.
 */
#include "app/entry.h"

#include "app/cli.h"

namespace varnel {

int RunProgram(int argc, char** argv) {
    if (IsCommandLineInvocation(argc, argv))
        return RunCommandLine(argc, argv);
    return RunDesktop(argc, argv);
}

} // namespace varnel
