#include "host/host.h"

namespace varnel {

FileFilter SplitFileFilter(std::u32string_view filter) {
    const size_t bar = filter.find(U'|');
    if (bar == std::u32string_view::npos)
        return {std::u32string(filter), std::u32string(filter)};
    return {std::u32string(filter.substr(0, bar)), std::u32string(filter.substr(bar + 1))};
}

} // namespace varnel
