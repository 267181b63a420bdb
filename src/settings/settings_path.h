// Where the settings file lives: beside the program when that is possible (the portable case), else in
// the user's configuration folder.
#pragma once

#include <string>

namespace varnel {

inline constexpr const char* kSettingsFileName = "varnel32.ini";

// The folder that holds the running program, ending in exactly one '/'.
std::string ProgramFolder();
std::string WithTrailingSeparator(std::string folder);

// varnel32.ini in the program folder when it exists there or the folder is writable; otherwise
// $XDG_CONFIG_HOME/varnel32/varnel32.ini (or ~/.config/...), creating that folder.
std::string DefaultSettingsPath();
std::string ChooseSettingsPath(const std::string& programFolder, const char* xdgConfigHome, const char* home);

} // namespace varnel
