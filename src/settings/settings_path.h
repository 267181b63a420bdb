// Where the settings file lives: the file named on the command line; beside the program only when a
// portable install placed it there; otherwise in the user's configuration folder.
#pragma once

#include <optional>
#include <string>

namespace varnel {

inline constexpr const char* kSettingsFileName = "varnel32.ini";

// The folder that holds the running program, ending in exactly one '/'.
std::string ProgramFolder();
std::string WithTrailingSeparator(std::string folder);

// `given` (--settings) when there is one; else varnel32.ini in `programFolder` when that file already exists
// (a writable folder alone is not enough: a build folder must not collect settings); else
// $XDG_CONFIG_HOME/varnel32/varnel32.ini, or ~/.config/varnel32/varnel32.ini; beside the program only when
// there is neither. Looks, creates nothing.
std::string ChooseSettingsPath(const std::optional<std::string>& given, const std::string& programFolder,
                               const char* xdgConfigHome, const char* home);
// ChooseSettingsPath for this program and this user.
std::string DefaultSettingsPath(const std::optional<std::string>& given = std::nullopt);
// Creates the folder of a settings file in the configuration folder (owner only), so that the file can be
// written at exit; false when it cannot be made.
bool CreateSettingsFolder(const std::string& settingsPath);

} // namespace varnel
