// An imported list as it stands in its file, kept beside the records read from it, so that fixes made in the
// record editor can be written back into the user's own file: every line nobody changed byte for byte, a
// changed record with only its changed items replaced, in the file's own encoding, quoting and line ends.
#pragma once

#include "data/address_book.h"
#include "data/import_settings.h"
#include "data/workbook.h"
#include "text/codec.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace varnel {

struct ImportSource {
    // Records stand one to a line: the list can be written back in its own layout. Otherwise only the
    // mapping and the headings below are kept, for a conversion to a standard layout.
    bool perLine = false;
    ListEncoding encoding = ListEncoding::Cp932;
    WorkbookKind workbook = WorkbookKind::None;
    // The file's bytes as the save works on them: as they stand for code page 932 and UTF-8 (without the
    // mark), the text in UTF-8 for UTF-16 and for a workbook's sheet. Structure (quotes, commas, line ends,
    // blanks) is ASCII in each, so items are found in the bytes themselves.
    std::string lead;  // before the first record: the header line and any blank lines
    struct Line {
        std::string bytes; // the record's line with its line end (none for a last line that had none)
        std::string after; // the blank lines that follow it
        AddressRecord asRead;
    };
    std::vector<Line> lines;
    std::array<std::u32string, 9> cols; // the mapping the records were read with
    InportJointItems joint;             // the items of the honorifics and the further joint names, if read
    size_t items = 0;                   // items a new line gets: the header's, else the items per record
    bool quoteAll = false;              // the file quotes every item
    std::string lineEnd = "\r\n";
    std::vector<std::u32string> headings; // the header line's items, empty without a header
    std::string digest;                 // size and hash of the file as read, to tell a change on disk
};

// After an import was read: what its file holds. `perLine` is false when the records do not stand one to a
// line in it (records that straddle lines cannot be written back in place); nullptr when the file cannot be
// read again.
std::shared_ptr<const ImportSource> KeepImportSource(const std::string& path, const std::array<std::u32string, 9>& cols,
                                                     bool header, const std::vector<AddressRecord>& records,
                                                     const InportJointItems& joint = {});

// Gives the book's records their lines: record i of `records` is line i of the source.
void AttachImportSource(AddressBook& book, std::shared_ptr<const ImportSource> source);

// What a save in the list's own layout says besides writing.
struct ImportSaveNotes {
    bool joinedIntoFirst = false; // a field of several items saved its change into the first one
    bool nameNotSplit = false;    // a changed name went whole into the surname item
    bool unencodable = false;     // a value the file's encoding cannot hold (the bytes are then UTF-8)
};

// The bytes of the list in its own layout, entries 0..count-1 of the book, in the file's encoding;
// `asUtf8` writes UTF-8 with a mark instead (the answer when the encoding cannot hold a value).
std::string ImportFileBytes(const AddressBook& book, int count, bool asUtf8, ImportSaveNotes& notes);

// The file a workbook's list is saved to: the same name with .csv (名簿.xlsx -> 名簿.csv).
std::string CsvTwinPath(const std::string& workbookPath);

// True when the file still holds what was read.
bool ImportFileUnchanged(const ImportSource& source, const std::string& path);

// The standard layout an import converts to: 個人連名 when the joint name is mapped, else 勤務先 when the
// workplace is, else 個人標準.
std::u32string ConversionKind(const std::array<std::u32string, 9>& cols);
// The headings (or item numbers) of the items a conversion to `kind` does not keep, "、" between.
std::u32string DroppedItems(const ImportSource& source, std::u32string_view kind);

inline constexpr std::u32string_view kJoinedIntoFirstMessage = U"結合した項目は最初の項目にまとめて保存しました。";
inline constexpr std::u32string_view kNameNotSplitMessage =
    U"氏名を姓と名に分けられなかったため、姓の項目にまとめて保存しました。";
inline constexpr std::u32string_view kNotPerLineMessage =
    U"この一覧は１件が複数の行にまたがっているため、元の形では保存できません。標準フォーマットに変換して保存しますか？";
inline constexpr std::u32string_view kAskUtf8Message =
    U"元のファイルの文字コードで保存できない文字があります。UTF-8（BOM付き）で保存しますか？";
inline constexpr std::u32string_view kChangedOnDiskQuestion =
    U"ファイルが読み込んだ後で変更されています。置き換えますか？";

} // namespace varnel
