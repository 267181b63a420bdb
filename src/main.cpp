// Entry point: the command line when the first argument names a command, else the desktop program. The
// command line gets the system printer from here, as it builds without the widgets the printer needs.
#include "app/desktop.h"
#include "app/printer_sink.h"
#include "cli/cli.h"

int main(int argc, char** argv) {
    if (!varnel::IsCommandLineInvocation(argc, argv))
        return varnel::RunDesktop(argc, argv);
    varnel::CliPrinter printer;
    printer.available = [] { return varnel::PrinterSink::DefaultPrinterAvailable(); };
    printer.openJob = [](const varnel::Settings& settings) -> std::unique_ptr<varnel::PageSink> {
        return std::make_unique<varnel::PrinterSink>(varnel::PrinterPaper(&settings));
    };
    return varnel::RunCommandLine(argc, argv, printer);
}
