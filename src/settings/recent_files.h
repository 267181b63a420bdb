// The lists opened last, kept in the settings file newest first as "kind<TAB>path", so that a list can be
// opened again with the layout it was read in.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace varnel {

inline constexpr int kRecentFileCount = 4;
using RecentFiles = std::array<std::u32string, kRecentFileCount>;

struct RecentFile {
    std::u32string kind; // one of the four file kinds
    std::u32string path; // absolute
};

inline constexpr std::u32string_view kRecentFileMissingMessage =
    U"ファイルが見つかりません。最近使ったファイルの一覧から外します。\n";

// An entry of the settings file; nothing for an empty entry, an unknown kind or an empty path.
std::optional<RecentFile> ParseRecentFile(std::u32string_view entry);
std::u32string RecentFileEntry(const RecentFile& file);
// What the menu shows: "個人連名: /path/list.csv".
std::u32string RecentFileCaption(const RecentFile& file);

// `file` becomes the newest entry; an entry for the same path goes (a list has one layout), the oldest
// falls off the end. Unusable entries are dropped on the way.
void AddRecentFile(RecentFiles& files, const RecentFile& file);
void RemoveRecentFile(RecentFiles& files, std::u32string_view path);

// `path` made absolute against the current folder, in the form the entries keep; empty for a name that is
// not UTF-8.
std::u32string RecentFilePath(const std::string& path);

} // namespace varnel
