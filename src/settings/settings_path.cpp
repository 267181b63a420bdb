/*
 * Works out which settings path to use and can create its folder. DefaultSettingsPath gathers the
 * program folder and the environment and passes them to ChooseSettingsPath, which decides from its
 * arguments and one file check.
 */
#include "settings/settings_path.h"

#include "data/file_io.h"

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace varnel {

// Both "/a" and "/a/" give "/a/"; an empty name becomes "/", the root.
std::string WithTrailingSeparator(std::string folder) {
    if (folder.empty() || folder.back() != '/')
        folder.push_back('/');
    return folder;
}

std::string ProgramFolder() {
    char buf[4096];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    // readlink adds no terminator, so the length comes from n. A failure gives an empty string,
    // which ends as "./" below.
    std::string folder = n > 0 ? std::string(buf, size_t(n)) : std::string();
    size_t slash = folder.rfind('/');
    if (slash == std::string::npos)
        return "./";
    folder.resize(slash + 1);
    return folder;
}

std::string ChooseSettingsPath(const std::optional<std::string>& given, const std::string& programFolder,
                               const char* xdgConfigHome, const char* home) {
    if (given)
        return *given;
    const std::string beside = WithTrailingSeparator(programFolder) + kSettingsFileName;
    if (FileExists(beside))
        return beside;
    std::string base;
    // A variable that is set but empty counts as not set.
    if (xdgConfigHome && *xdgConfigHome)
        base = xdgConfigHome;
    else if (home && *home)
        base = std::string(home) + "/.config";
    else
        return beside;
    return WithTrailingSeparator(base) + "varnel32/" + kSettingsFileName;
}

std::string DefaultSettingsPath(const std::optional<std::string>& given) {
    return ChooseSettingsPath(given, ProgramFolder(), std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

bool CreateSettingsFolder(const std::string& settingsPath) {
    const std::filesystem::path folder = std::filesystem::path(settingsPath).parent_path();
    if (folder.empty())
        return true;
    std::error_code error;
    // Tested first because create_directories also returns false when the folder already exists.
    // An existing folder therefore keeps its permissions.
    if (std::filesystem::is_directory(folder, error))
        return true;
    if (!std::filesystem::create_directories(folder, error))
        return false;
    ::chmod(folder.c_str(), 0700);
    return true;
}

} // namespace varnel
