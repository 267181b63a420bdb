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
// kind. An imported list goes back into its own file in its own layout (a workbook into a CSV beside it):
// lines nobody changed byte for byte, changed records with only their changed items replaced. True only when the file
// now holds them, which then becomes the book's FilePath; every other outcome has left any file there as it was and has
// been told to the user (a cancel silently).
bool SaveAddressFile(AddressBook& book, int count, Host& host);

inline constexpr std::u32string_view kNotImportedMessage =
    U"インポートした一覧を開いてから変換してください。標準フォーマットの一覧はそのまま保存できます。";
inline constexpr std::u32string_view kConvertCaption = U"標準フォーマットに変換して保存...";
// Writes an imported list as a standard layout (個人連名 when the joint name is mapped, else 勤務先 when the
// workplace is, else 個人標準) into a file the user chooses, after saying which items it drops. The loaded
// list stays the imported one.
bool ConvertImportedList(const AddressBook& book, int count, Host& host);

} // namespace varnel
