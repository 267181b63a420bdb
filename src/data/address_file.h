// Address lists: reading the records of the three standard layouts or through the import mapping, and
// writing the standard layouts. Reading is all or nothing: the book changes only after a whole good read.
#pragma once

#include "data/address_book.h"
#include "data/import_settings.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace varnel {

struct ListSource;

struct Settings;

// Failure numbers appended to the read and write error messages.
enum AddressFileError : int {
    kAddrOk = 0,
    kAddrEndOfFileInRecord = 62, // the items ran out in the middle of a record
    kAddrUnterminatedQuote = 63, // a quoted item without its closing quote
    kAddrCannotRead = 57,        // the file opened but could not be read through
    kAddrTooLarge = 7,           // far larger than any address list
    kAddrCannotWrite = 61,       // writing or replacing the file broke off
    kAddrNotAFile = 75,          // a folder, a pipe or a device, never read from
    kAddrCannotCreate = 70,      // the file could not be opened for writing
    kAddrNotText = 65,           // a UTF-8 mark in front of bytes that are neither UTF-8 nor Shift-JIS
    kAddrWorkbookTooLarge = 66,  // a workbook whose sheet or archive is far larger than any address list
    kAddrWorkbookDamaged = 67,   // a workbook whose archive or sheet cannot be read
    kAddrWorkbookReaderMissing = 68, // the library that reads workbooks of that kind is not installed
};

enum class ReadStatus { Ok, OpenFailed, ReadError, RecordLimit };

struct ReadResult {
    ReadStatus status = ReadStatus::Ok;
    int error = kAddrOk;
    std::vector<AddressRecord> records;
};

// Items per record of a standard kind (5 or 6), or 0 when `kind` is not one.
int StandardItemCount(std::u32string_view kind);

// Reads the records of `text` in the layout of `kind`, using `inportCols` for the import kind. An import read
// `recordPerLine` (a list under a header line) takes one record from each line that holds an item: a short
// line as if its missing items were empty, a long one without the items past the record; otherwise records
// follow each other whatever the lines.
// An import also reads the item `notesItem` names (InportBikou) into Bikou, for the marks a note may hold.
// Every field but the postcode through `convert` (the katakana width conversion of KanaZen), as reading
// brings letters and digits to full width.
void ConvertReadFields(std::vector<AddressRecord>& records, std::u32string (*convert)(std::u32string_view));

ReadResult ReadAddressRecords(std::u32string_view text, std::u32string_view kind,
                              const std::array<std::u32string, 9>& inportCols, bool recordPerLine = false,
                              std::u32string_view notesItem = {}, const InportJointItems& joint = {});
ReadResult ReadAddressRecordsFromFile(const std::string& path, std::u32string_view kind,
                                      const std::array<std::u32string, 9>& inportCols, bool recordPerLine = false,
                                      std::u32string_view notesItem = {}, const InportJointItems& joint = {});
// The same from a read already made: the records of a list read whole, else why it cannot be read.
ReadResult ReadAddressRecordsFromSource(const ListSource& source, std::u32string_view kind,
                                        const std::array<std::u32string, 9>& inportCols, bool recordPerLine = false,
                                        std::u32string_view notesItem = {}, const InportJointItems& joint = {});

// A good read into the book: entries 0..n-1 overwritten, the counters start a new print run.
void StoreReadRecords(AddressBook& book, const std::vector<AddressRecord>& records);

// True when the import mapping names the name, postcode and address-1 items and the items per record.
bool ImportSettingsUsable(const std::array<std::u32string, 9>& inportCols);

// The lines of entries 0..count-1 in the standard layout of the book's kind (empty for the import kind).
std::u32string AddressFileText(const AddressBook& book, int count);

// OpenFailed: the file could not be opened for writing (nothing was written); WriteFailed: writing broke
// off (the old file is left as it was).
enum class WriteStatus { Ok, NotStandardKind, OpenFailed, WriteFailed };
// Writes the standard layout to `path` (atomically: a failed write leaves the old file). `asUtf8` tells
// whether the text needed UTF-8 because code page 932 could not hold it.
WriteStatus WriteAddressFile(const AddressBook& book, int count, const std::string& path, bool* asUtf8 = nullptr);

std::u32string ReadErrorMessage(int error);
std::u32string WriteErrorMessage(int error);
inline constexpr std::u32string_view kRecordLimitMessage =
    U"ﾚｺｰﾄﾞ件数が1000件をオーバしましたので、ファイルを分割して下さい。";
inline constexpr std::u32string_view kNotStandardMessage = U"標準フォーマット以外は出力できません。";
inline constexpr std::u32string_view kOverwriteQuestion = U"既にFileがあります。上書きしますか？";

} // namespace varnel
