// Bytes of address lists and the settings file <-> text.
// Files are code page 932 (Shift-JIS as Windows writes it); lists exported by current spreadsheets are UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace varnel {

// UTF-8 when the bytes start with a byte-order mark (which is dropped), or are valid UTF-8 holding
// non-ASCII bytes; otherwise code page 932. Bytes that do not decode become U+FFFD.
std::u32string DecodeFileText(std::string_view bytes);

std::u32string DecodeCp932(std::string_view bytes);

// Code page 932 bytes. Characters the code page lacks are left out and counted in *unencodable.
std::string EncodeCp932(std::u32string_view text, size_t* unencodable = nullptr);

bool IsValidUtf8(std::string_view bytes);
// Invalid sequences become U+FFFD.
std::u32string FromUtf8(std::string_view bytes);
std::string ToUtf8(std::u32string_view text);

// The bytes a file of ours is written in: code page 932, or UTF-8 with a byte-order mark when code page 932
// would not read back as the same text, so that nothing the user typed is lost or changed.
std::string EncodeForFile(std::u32string_view text);

} // namespace varnel
