#include "settings/settings_path.h"

#include "data/file_io.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace varnel {

std::string WithTrailingSeparator(std::string folder) {
    if (folder.empty() || folder.back() != '/')
        folder.push_back('/');
    return folder;
}

std::string ProgramFolder() {
    char buf[4096];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    std::string folder = n > 0 ? std::string(buf, size_t(n)) : std::string();
    size_t slash = folder.rfind('/');
    if (slash == std::string::npos)
        return "./";
    folder.resize(slash + 1);
    return folder;
}

std::string ChooseSettingsPath(const std::string& programFolder, const char* xdgConfigHome, const char* home) {
    std::string beside = WithTrailingSeparator(programFolder) + kSettingsFileName;
    if (FileExists(beside) || ::access(programFolder.c_str(), W_OK) == 0)
        return beside;
    std::string base;
    if (xdgConfigHome && *xdgConfigHome)
        base = xdgConfigHome;
    else if (home && *home)
        base = std::string(home) + "/.config";
    else
        return beside;
    ::mkdir(base.c_str(), 0700);
    std::string folder = WithTrailingSeparator(base) + "varnel32";
    ::mkdir(folder.c_str(), 0700);
    return folder + "/" + kSettingsFileName;
}

std::string DefaultSettingsPath() {
    return ChooseSettingsPath(ProgramFolder(), std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

} // namespace varnel
