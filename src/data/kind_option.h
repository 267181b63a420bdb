// The names a list's kind goes by on a command line: the four Japanese kinds and their English words. The
// command-line commands and the desktop program take the same ones.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace varnel {

// The file kind of `--kind TEXT` (UTF-8), or nothing for a name that is none of them.
std::optional<std::u32string> FileKindFromOption(std::string_view text);

} // namespace varnel
