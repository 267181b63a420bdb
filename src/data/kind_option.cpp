/*
 * Turns a kind given as text into the matching file_kind name; Japanese names are compared after
 * decoding, English words as raw bytes, both exactly, so "Standard" gives nothing.
 */
#include "data/kind_option.h"

#include "data/address_book.h"
#include "text/codec.h"

namespace varnel {

std::optional<std::u32string> FileKindFromOption(std::string_view text) {
    const std::u32string kind = FromUtf8(text);
    for (const auto& [name, english] : {std::pair{file_kind::Kojin, "standard"}, std::pair{file_kind::Renmei, "joint"},
                                        std::pair{file_kind::Kinmu, "work"}, std::pair{file_kind::Inport, "import"}}) {
        if (kind == name || text == english)
            return std::u32string(name);
    }
    return std::nullopt;
}

} // namespace varnel
