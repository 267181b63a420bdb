// The settings file: eight lines of quoted items, read at start-up, created when missing, written at exit
// through a temporary file and a rename so that it is never left half-written.
#pragma once

#include "settings/settings.h"

#include <string>

namespace varnel {

// Failure numbers shown after the settings file message.
enum SettingsError : int {
    kSettingsOk = 0,
    kSettingsShortFile = 62,   // fewer items than the eight lines hold, or a quote left open
    kSettingsCannotRead = 75,  // exists but cannot be opened or read
    kSettingsCannotWrite = 76, // cannot be created or replaced
};

enum class SettingsLoad { Loaded, Empty, Created, Missing, Failed };

struct SettingsLoadResult {
    SettingsLoad status = SettingsLoad::Failed;
    int error = kSettingsOk;
};

// Reads the file into `settings` and never writes it; a missing file gives Missing and leaves `settings`.
SettingsLoadResult ReadSettings(Settings& settings, const std::string& path);
// Reads the file into `settings`; a missing file is created from the current `settings` with the new-file
// choices (SetNewFileSettings), which `settings` then holds as well.
SettingsLoadResult LoadSettings(Settings& settings, const std::string& path);
// Replaces the file with `settings`; returns kSettingsOk or the failure number.
int SaveSettings(const Settings& settings, const std::string& path);

// The bytes SaveSettings writes.
std::string SettingsFileBytes(const Settings& settings);
// Parses file bytes; false (and settings untouched) when the file holds too few items.
bool ParseSettingsText(std::u32string_view text, Settings& settings);

// Start-up: defaults with the window's position, FileKind emptied, then LoadSettings(path).
SettingsLoadResult InitSettings(Settings& settings, AddressBook& book, double top, double left,
                                const std::string& path);

std::u32string SettingsErrorMessage(int error);

} // namespace varnel
