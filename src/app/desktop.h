// The desktop program with its main window; main.cpp starts it when no command-line command is named.
#pragma once

namespace varnel {

int RunDesktop(int argc, char** argv);

} // namespace varnel
