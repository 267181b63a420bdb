// Whole-file reads and crash-safe whole-file writes.
#pragma once

#include <string>

namespace varnel {

enum class ReadFileStatus { Ok, Missing, Failed, TooLarge };

// Address lists and the settings file are small (a full list of 999 records is about 100 KB); anything far
// larger is not one of them, and reading it whole would only exhaust memory.
inline constexpr size_t kMaxFileBytes = 16 * 1024 * 1024;

// The whole file; TooLarge (and `bytes` empty) when it holds more than `maxBytes`.
ReadFileStatus ReadFileBytes(const std::string& path, std::string& bytes, size_t maxBytes = kMaxFileBytes);
bool FileExists(const std::string& path);

// Writes to a temporary file beside `path`, flushes it to disk and renames it over `path`, so the file is
// either the old one or the new one, never half of each. False on any failure; the old file then stays.
bool WriteFileAtomically(const std::string& path, const std::string& bytes);

} // namespace varnel
