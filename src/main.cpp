// Entry point: the command line when the first argument names a command, else the desktop program.
#include "app/desktop.h"
#include "cli/cli.h"

int main(int argc, char** argv) {
    return varnel::IsCommandLineInvocation(argc, argv) ? varnel::RunCommandLine(argc, argv)
                                                       : varnel::RunDesktop(argc, argv);
}
