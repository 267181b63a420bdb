// Whole-file reads and crash-safe whole-file writes.
#pragma once

#include <string>

namespace varnel {

// Failed: the file exists but could not be opened; ReadFailed: it opened but reading it broke off.
enum class ReadFileStatus { Ok, Missing, Failed, ReadFailed, TooLarge };

// Address lists and the settings file are small (a full list of 999 records is about 100 KB); anything far
// larger is not one of them, and reading it whole would only exhaust memory.
inline constexpr size_t kMaxFileBytes = 16 * 1024 * 1024;

// The whole file. TooLarge when it holds more than `maxBytes`; `bytes` then holds the first `maxBytes`, so a
// caller can still tell what kind of content it is.
ReadFileStatus ReadFileBytes(const std::string& path, std::string& bytes, size_t maxBytes = kMaxFileBytes);
bool FileExists(const std::string& path);

// OpenFailed: nothing could be opened for writing (a folder that is missing or not writable, a file the user
// made read-only); WriteFailed: writing broke off, for instance on a full disk.
enum class WriteFileStatus { Ok, OpenFailed, WriteFailed };

// Writes to a temporary file beside `path` (beside the file a link points to, so the link stays), flushes
// it to disk and renames it over the file, so the file is either the old one or the new one, never half of
// each. On failure the old file stays as it was.
WriteFileStatus WriteFileAtomically(const std::string& path, const std::string& bytes);

} // namespace varnel
