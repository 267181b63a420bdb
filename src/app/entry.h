// The program's entry: the command line or the desktop program.
#pragma once

namespace varnel {

int RunProgram(int argc, char** argv);
// The desktop program with its main window.
int RunDesktop(int argc, char** argv);

} // namespace varnel
