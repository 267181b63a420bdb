#include "app/entry.h"

#include "app/cli.h"

#include <iostream>

namespace varnel {

// Until the main window is built, the program shows how to use the command line.
int RunDesktop(int, char**) {
    std::cout << CliUsage();
    return 0;
}

} // namespace varnel
