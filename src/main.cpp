// Entry point: the command line when the first argument names a command, else the desktop program. The
// windows and the printer live in a module opened here when they are needed (the desktop program, a print
// job on a printer), so the other commands load no widget, printer or network library.
#include "cli/cli.h"
#include "print/page_sink.h"
#include "settings/settings_path.h"

#include <dlfcn.h>

#include <iostream>
#include <memory>
#include <string>

namespace {

// Beside the program in the build tree, where the package puts it once installed.
void* DesktopModule() {
    static void* module = [] {
        std::string error;
        for (const std::string& folder : {varnel::ProgramFolder(), varnel::ProgramFolder() + VARNEL_MODULE_DIR "/"}) {
            if (void* m = dlopen((folder + "varnel32-desktop.so").c_str(), RTLD_NOW | RTLD_LOCAL))
                return m;
            if (error.empty())
                error = dlerror();
        }
        std::cerr << "varnel32: the windows and the printer cannot be loaded: " << error << std::endl;
        return static_cast<void*>(nullptr);
    }();
    return module;
}

template <typename Function> Function* Entry(const char* name) {
    void* module = DesktopModule();
    return module ? reinterpret_cast<Function*>(dlsym(module, name)) : nullptr;
}

} // namespace

int main(int argc, char** argv) {
    if (!varnel::IsCommandLineInvocation(argc, argv)) {
        auto* runDesktop = Entry<int(int, char**)>("varnel32_run_desktop");
        return runDesktop ? runDesktop(argc, argv) : 1;
    }
    varnel::CliPrinter printer;
    printer.available = [] {
        auto* available = Entry<bool()>("varnel32_printer_available");
        return available && available();
    };
    printer.openJob = [](const varnel::Settings& settings) -> std::unique_ptr<varnel::PageSink> {
        auto* open = Entry<varnel::PageSink*(const varnel::Settings*)>("varnel32_open_printer_job");
        return std::unique_ptr<varnel::PageSink>(open ? open(&settings) : nullptr);
    };
    return varnel::RunCommandLine(argc, argv, printer);
}
