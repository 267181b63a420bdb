// The one place where files are opened: whole-file reads of regular files only (never a pipe, a device or a
// folder, and never waiting on one), crash-safe whole-file writes that never replace anything but a regular
// file, and files created new without touching whatever already has the name.
#pragma once

#include <string>

namespace varnel {

// Failed: the file exists but could not be opened; NotRegular: it is a folder, a pipe, a device or a socket
// (a link counts as what it points to); ReadFailed: it opened but reading it broke off.
enum class ReadFileStatus { Ok, Missing, Failed, NotRegular, ReadFailed, TooLarge };

// Address lists and the settings file are small (a full list of 999 records is about 100 KB); anything far
// larger is not one of them, and reading it whole would only exhaust memory.
inline constexpr size_t kMaxFileBytes = 16 * 1024 * 1024;

// The whole file. TooLarge when it holds more than `maxBytes`; `bytes` then holds the first `maxBytes`, so a
// caller can still tell what kind of content it is. Nothing is read from anything but a regular file.
ReadFileStatus ReadFileBytes(const std::string& path, std::string& bytes, size_t maxBytes = kMaxFileBytes);
bool FileExists(const std::string& path);

// What a save would replace: nothing, a regular file (also through a link), or something else that a save
// must leave alone (a folder, a pipe, a device).
enum class SaveTarget { Missing, RegularFile, NotRegular };
SaveTarget SaveTargetKind(const std::string& path);

// OpenFailed: nothing could be opened for writing (a folder that is missing or not writable, a file the user
// made read-only, a target that is not a regular file); WriteFailed: writing broke off, for instance on a
// full disk.
enum class WriteFileStatus { Ok, OpenFailed, WriteFailed };

// Writes to a temporary file beside `path` (beside the file a link points to, so the link stays), flushes
// it to disk and renames it over the file, so the file is either the old one or the new one, never half of
// each. On failure the old file stays as it was.
WriteFileStatus WriteFileAtomically(const std::string& path, const std::string& bytes);

// Exists: the name is taken by anything at all, a dangling link included; nothing was changed.
enum class CreateFileStatus { Ok, Exists, Failed };
// Creates `path` as a new, empty regular file, atomically with respect to other programs creating the same
// name; an existing entry is never opened and a link is never followed.
CreateFileStatus CreateNewFile(const std::string& path);

} // namespace varnel
