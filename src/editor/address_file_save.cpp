#include "editor/address_file_save.h"

#include "data/address_book.h"
#include "data/address_file.h"
#include "data/file_io.h"
#include "data/import_source.h"
#include "host/host.h"
#include "text/codec.h"

namespace varnel {

namespace {

// The save dialog and the questions before a file is replaced; the path to write, or nothing when the user
// went no further or the target is no file to replace (said so).
std::optional<std::string> ChooseTarget(Host& host, const std::string& proposed) {
    const std::optional<std::string> path = host.chooseSaveFile(kAddressFileFilter, proposed);
    if (!path)
        return std::nullopt;
    // A folder, a pipe or a device is no list to replace; asking whether to overwrite it would mislead.
    const SaveTarget target = SaveTargetKind(*path);
    if (target == SaveTarget::NotRegular) {
        host.showMessage(WriteErrorMessage(kAddrNotAFile));
        return std::nullopt;
    }
    if (target == SaveTarget::RegularFile && !host.askOkCancel(kOverwriteQuestion))
        return std::nullopt;
    return path;
}

bool ReportWrite(WriteFileStatus status, Host& host) {
    switch (status) {
    case WriteFileStatus::Ok:
        return true;
    case WriteFileStatus::OpenFailed:
        host.showMessage(WriteErrorMessage(kAddrCannotCreate));
        return false;
    case WriteFileStatus::WriteFailed:
        break;
    }
    host.showMessage(WriteErrorMessage(kAddrCannotWrite));
    return false;
}

// Entries 0..count-1 in the standard layout of `book`'s kind, into a file the user chooses.
bool SaveStandard(const AddressBook& book, int count, Host& host, const std::string& proposed,
                  std::string* savedTo = nullptr) {
    const std::optional<std::string> path = ChooseTarget(host, proposed);
    if (!path)
        return false;
    bool asUtf8 = false;
    switch (WriteAddressFile(book, count, *path, &asUtf8)) {
    case WriteStatus::Ok:
        if (savedTo)
            *savedTo = *path;
        // Old spreadsheets may not read a UTF-8 list; the user should know why this one is.
        if (asUtf8)
            host.showMessage(kSavedAsUtf8Message);
        return true;
    case WriteStatus::NotStandardKind:
        host.showMessage(kNotStandardMessage);
        return false;
    case WriteStatus::OpenFailed:
        host.showMessage(WriteErrorMessage(kAddrCannotCreate));
        return false;
    case WriteStatus::WriteFailed:
        break;
    }
    host.showMessage(WriteErrorMessage(kAddrCannotWrite));
    return false;
}

std::string FileName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// An imported list into its own file, every line nobody changed as it stands.
bool SaveImported(AddressBook& book, int count, Host& host) {
    const ImportSource& source = *book.Source;
    const bool workbook = source.workbook != WorkbookKind::None;
    std::string proposed = book.FilePath;
    if (workbook) {
        // A workbook is never written: its list goes into a CSV of the same layout beside it.
        proposed = CsvTwinPath(book.FilePath);
        host.showMessage(U"表計算ファイルには保存できないため、同じ形のCSVファイル「" + FromUtf8(FileName(proposed)) +
                         U"」に保存します。");
    }
    const std::optional<std::string> path = ChooseTarget(host, proposed);
    if (!path)
        return false;
    if (!workbook && *path == book.FilePath && !ImportFileUnchanged(source, *path) &&
        !host.askOkCancel(kChangedOnDiskQuestion))
        return false;
    ImportSaveNotes notes;
    std::string bytes = ImportFileBytes(book, count, false, notes);
    if (notes.unencodable) {
        if (!host.askOkCancel(kAskUtf8Message))
            return false;
        notes = {};
        bytes = ImportFileBytes(book, count, true, notes);
    }
    if (!ReportWrite(WriteFileAtomically(*path, bytes), host))
        return false;
    // The file now holds the records as they are: the next save starts from it.
    std::vector<AddressRecord> records;
    for (int i = 0; i < count && AddressBook::isEntryIndex(i); ++i)
        records.push_back(book.entry(i));
    const std::array<std::u32string, 9> cols = source.cols;
    const InportJointItems joint = source.joint;
    const bool header = !source.headings.empty();
    book.FilePath = *path;
    AttachImportSource(book, KeepImportSource(*path, cols, header, records, joint));
    if (notes.joinedIntoFirst)
        host.showMessage(kJoinedIntoFirstMessage);
    if (notes.nameNotSplit)
        host.showMessage(kNameNotSplitMessage);
    return true;
}

// "名簿.csv" -> "名簿-個人連名.csv", beside the list, so a conversion never proposes to replace the import.
std::string ConvertedPath(const std::string& path, std::u32string_view kind) {
    const std::string twin = CsvTwinPath(path.empty() ? std::string("住所録.csv") : path);
    return twin.substr(0, twin.size() - 4) + "-" + ToUtf8(kind) + ".csv";
}

} // namespace

bool SaveAddressFile(AddressBook& book, int count, Host& host) {
    BusyPointer busy(host);
    if (book.FileKind == file_kind::Inport) {
        // Said before any dialog: without its file there is nothing to write the import back into.
        if (!book.Source) {
            host.showMessage(kNotStandardMessage);
            return false;
        }
        if (!book.Source->perLine) {
            if (host.askOkCancel(kNotPerLineMessage))
                return ConvertImportedList(book, count, host);
            return false;
        }
        return SaveImported(book, count, host);
    }
    std::string saved;
    if (!SaveStandard(book, count, host, book.FilePath, &saved))
        return false;
    // The list now lives in that file: the next save proposes it.
    book.FilePath = saved;
    return true;
}

bool ConvertImportedList(const AddressBook& book, int count, Host& host) {
    BusyPointer busy(host);
    if (book.FileKind != file_kind::Inport || !book.Source) {
        host.showMessage(kNotStandardMessage);
        return false;
    }
    AddressBook converted = book;
    converted.FileKind = ConversionKind(book.Source->cols);
    const std::u32string dropped = DroppedItems(*book.Source, converted.FileKind);
    if (!dropped.empty())
        host.showMessage(dropped + U" は保存されません");
    return SaveStandard(converted, count, host, ConvertedPath(book.FilePath, converted.FileKind));
}

} // namespace varnel
