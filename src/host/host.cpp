/*
 * Cuts dialog filter texts at their vertical bars into pairs of description and pattern.
 */
#include "host/host.h"

namespace varnel {

FileFilter SplitFileFilter(std::u32string_view filter) {
    const size_t bar = filter.find(U'|');
    if (bar == std::u32string_view::npos)
        return {std::u32string(filter), std::u32string(filter)};
    return {std::u32string(filter.substr(0, bar)), std::u32string(filter.substr(bar + 1))};
}

std::vector<FileFilter> SplitFileFilters(std::u32string_view filter) {
    std::vector<FileFilter> entries;
    for (;;) {
        // Every second bar ends an entry: "a|b|c|d" gives "a|b", then the rest, "c|d". A lone last
        // piece, as in "a|b|c", becomes both description and pattern.
        const size_t bar = filter.find(U'|');
        const size_t next = bar == std::u32string_view::npos ? bar : filter.find(U'|', bar + 1);
        if (next == std::u32string_view::npos) {
            entries.push_back(SplitFileFilter(filter));
            return entries;
        }
        entries.push_back(SplitFileFilter(filter.substr(0, next)));
        filter.remove_prefix(next + 1);
    }
}

} // namespace varnel
