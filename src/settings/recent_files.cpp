/*
 * Turns the fixed array of entry texts into parsed entries and back. Adding and removing both
 * rebuild the whole array: Usable copies out what still parses, minus the given path, and Store
 * writes the result from the front. Paths match only as exact text, so they should come from
 * RecentFilePath.
 */
#include "settings/recent_files.h"

#include "data/address_book.h"
#include "text/codec.h"

#include <filesystem>
#include <vector>

namespace varnel {

namespace {

bool IsFileKind(std::u32string_view kind) {
    return kind == file_kind::Kojin || kind == file_kind::Renmei || kind == file_kind::Kinmu ||
           kind == file_kind::Inport;
}

void Store(RecentFiles& files, const std::vector<RecentFile>& kept) {
    // Four kept entries and a new one make five, and the fifth is not written; slots left over
    // become empty, which ParseRecentFile rejects for lack of a tab.
    for (size_t i = 0; i < files.size(); ++i)
        files[i] = i < kept.size() ? RecentFileEntry(kept[i]) : std::u32string();
}

std::vector<RecentFile> Usable(const RecentFiles& files, std::u32string_view leaveOut) {
    std::vector<RecentFile> kept;
    for (const std::u32string& entry : files)
        if (std::optional<RecentFile> file = ParseRecentFile(entry); file && file->path != leaveOut)
            kept.push_back(*file);
    return kept;
}

} // namespace

std::optional<RecentFile> ParseRecentFile(std::u32string_view entry) {
    // The first tab splits, so a later one stays in the path.
    const size_t tab = entry.find(U'\t');
    if (tab == std::u32string_view::npos)
        return std::nullopt;
    RecentFile file{std::u32string(entry.substr(0, tab)), std::u32string(entry.substr(tab + 1))};
    if (!IsFileKind(file.kind) || file.path.empty())
        return std::nullopt;
    return file;
}

std::u32string RecentFileEntry(const RecentFile& file) {
    return file.kind + U"\t" + file.path;
}

std::u32string RecentFileCaption(const RecentFile& file) {
    return file.kind + U": " + file.path;
}

void AddRecentFile(RecentFiles& files, const RecentFile& file) {
    std::vector<RecentFile> kept = Usable(files, file.path);
    kept.insert(kept.begin(), file);
    Store(files, kept);
}

void RemoveRecentFile(RecentFiles& files, std::u32string_view path) {
    Store(files, Usable(files, path));
}

std::u32string RecentFilePath(const std::string& path) {
    // A name that is not UTF-8 could not be written back byte for byte; such a list is not kept.
    if (!IsValidUtf8(path))
        return {};
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    // "/a/../b" becomes "/b" as text alone, without following links; when `absolute` fails, the
    // path is kept as given.
    return FromUtf8(error ? path : absolute.lexically_normal().string());
}

} // namespace varnel
