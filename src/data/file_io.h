// Whole-file reads and crash-safe whole-file writes.
#pragma once

#include <string>

namespace varnel {

enum class ReadFileStatus { Ok, Missing, Failed };

ReadFileStatus ReadFileBytes(const std::string& path, std::string& bytes);
bool FileExists(const std::string& path);

// Writes to a temporary file beside `path`, flushes it to disk and renames it over `path`, so the file is
// either the old one or the new one, never half of each. False on any failure; the old file then stays.
bool WriteFileAtomically(const std::string& path, const std::string& bytes);

} // namespace varnel
