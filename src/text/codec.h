// Bytes of address lists and the settings file <-> text.
// Files are code page 932 (Shift-JIS as Windows writes it); lists exported by current spreadsheets are UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace varnel {

// UTF-8 when the bytes start with a byte-order mark (which is dropped), or are valid UTF-8 holding
// non-ASCII bytes; otherwise code page 932. Bytes that do not decode become U+FFFD.
std::u32string DecodeFileText(std::string_view bytes);

// The encodings an address list comes in. Spreadsheets and address books export UTF-8 (with or without a
// byte-order mark) or UTF-16 ("Unicode text"); some tools put a UTF-8 mark in front of Shift-JIS bytes.
enum class ListEncoding { Cp932, Utf8, Utf8Mark, Utf8MarkThenCp932, Utf16Le, Utf16Be };

// An address list's text: as DecodeFileText, and also UTF-16 with its mark, and a UTF-8 mark followed by bytes
// that are not UTF-8 but are whole code page 932 (read as code page 932). Nothing when a mark promises UTF-8
// and the bytes are neither, so that no list is read as replacement characters a later save would keep.
std::optional<std::u32string> DecodeListText(std::string_view bytes, ListEncoding* encoding = nullptr);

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
