// The one place where files are opened: whole-file reads of regular files only (never a pipe, a device or a
// folder, and never waiting on one), crash-safe whole-file writes that never replace anything but a regular
// file, and files created new without touching whatever already has the name.
#pragma once

#include <optional>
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
// made read-only, a target that is not a regular file, a link that leads nowhere); WriteFailed: writing, the
// flush to disk or the close broke off, for instance on a full disk.
enum class WriteFileStatus { Ok, OpenFailed, WriteFailed };

// Every file the program writes goes through one of the two functions below. The bytes go into a file of our
// own making (unnamed where the file system allows it, else created new under a temporary name, never
// through a link planted there), are flushed to disk, and only then appear under the file's name; the folder
// is flushed too, so the file survives a power loss. On any failure the old file stays as it was and nothing
// is left beside it.

// Replaces `path` (or creates it). A link to a regular file is written through and stays a link. Temporary
// names this file's earlier saves left behind (`NAME.tmpPID` of a process no longer running) are removed.
WriteFileStatus WriteFileAtomically(const std::string& path, const std::string& bytes);

// Exists: the name is taken by anything at all, a dangling link included; nothing was changed.
enum class NewFileStatus { Ok, Exists, OpenFailed, WriteFailed };
// Creates `path` holding `bytes`; never replaces an entry and never follows a link, also when one appears
// while the bytes are written.
NewFileStatus WriteNewFile(const std::string& path, const std::string& bytes);

// The temporary names an atomic save of `fileName` may use: "NAME.tmpPID", or "NAME.tmpPID-N" when that is
// taken. The pid when `entry` is one of them.
std::optional<long> TemporaryNameOwner(const std::string& entry, const std::string& fileName);

} // namespace varnel
