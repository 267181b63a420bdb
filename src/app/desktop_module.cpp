// The windows and the printer as a module of their own, opened by the program only when it needs them: the
// command line's commands that print to PDF or only read start without the widget, printer and network
// libraries. Its entries are plain C functions, found by name.
#include "app/desktop.h"
#include "app/printer_sink.h"

extern "C" {

__attribute__((visibility("default"))) int varnel32_run_desktop(int argc, char** argv) {
    return varnel::RunDesktop(argc, argv);
}

__attribute__((visibility("default"))) bool varnel32_printer_available() {
    return varnel::PrinterSink::DefaultPrinterAvailable();
}

// A print job on the paper the settings ask for; the caller owns it.
__attribute__((visibility("default"))) varnel::PageSink* varnel32_open_printer_job(const varnel::Settings* settings) {
    return new varnel::PrinterSink(varnel::PrinterPaper(settings));
}
}
