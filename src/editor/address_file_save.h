// Saving the address book from the editor: the save dialog, the overwrite question and the messages around
// the file writer. The file itself is written by WriteAddressFile beside the reader.
#pragma once

#include <string_view>

namespace varnel {

class AddressBook;
class Host;

inline constexpr std::u32string_view kSavedAsUtf8Message =
    U"Shift-JISで保存できない文字があるため、UTF-8で保存しました。";

// Asks for the file (proposing the list's own one), then writes entries 0..count-1 in the layout of the book's
// kind. True only when the file now holds them, which then becomes the book's FilePath; every other outcome
// has left any file there as it was and has been told to the user (a cancel silently).
bool SaveAddressFile(AddressBook& book, int count, Host& host);

} // namespace varnel
