// The desktop program's own command line: --settings FILE, --pdf-dir DIR and a list to open with its --kind,
// beside the options that the window toolkit takes for itself; and whether there is a display to open the
// window on.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace varnel {

struct DesktopOptions {
    std::optional<std::string> settingsPath;
    std::optional<std::string> pdfDir;
    // A list to open once the window is up, as the open item of `kind` would open it (a file manager's "open
    // with"); the kind is 個人標準 unless --kind names another.
    std::optional<std::string> listPath;
    std::u32string kind;
    bool help = false;
    // The toolkit was told its platform on the command line ("-platform offscreen").
    bool platformGiven = false;
};

// `args` without the program name. False with `error` set on a usage error.
bool ParseDesktopArgs(const std::vector<std::string>& args, DesktopOptions& options, std::string& error);

// True when a window can be opened: an X or Wayland display, or a platform chosen explicitly.
bool DisplayAvailable(const std::function<const char*(const char*)>& getenv, bool platformGiven);
// The one line said instead of opening a window when there is no display.
std::string NoDisplayMessage();

std::string DesktopUsage();

} // namespace varnel
