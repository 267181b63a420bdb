/*
 * Turns a list file, plain text or workbook, into one decoded text with its encoding and error
 * code. ReadListSource reads the bytes and hands them to ListSourceOfBytes, which tests for a
 * workbook before it tries to decode text. ReadListText narrows the result to success or failure.
 */
#include "data/list_source.h"

#include "data/address_file.h"
#include "data/file_io.h"

namespace varnel {

ListSource ListSourceOfBytes(std::string_view bytes) {
    ListSource source;
    source.workbook = WorkbookKindOf(bytes);
    if (source.workbook != WorkbookKind::None) {
        WorkbookRows rows = ReadWorkbookRows(bytes, source.workbook);
        switch (rows.status) {
        case WorkbookStatus::Ok:
            source.text = WorkbookListText(rows.rows);
            source.encoding = ListEncoding::Utf8;
            break;
        case WorkbookStatus::TooLarge:
            source.error = kAddrWorkbookTooLarge;
            break;
        case WorkbookStatus::Damaged:
            source.error = kAddrWorkbookDamaged;
            break;
        case WorkbookStatus::ReaderMissing:
            source.error = kAddrWorkbookReaderMissing;
            break;
        }
        return source;
    }
    if (std::optional<std::u32string> text = DecodeListText(bytes, &source.encoding))
        source.text = std::move(*text);
    else
        source.error = kAddrNotText;
    return source;
}

WorkbookKind WorkbookKindOfFile(const std::string& path) {
    std::string bytes;
    const ReadFileStatus status = ReadFileBytes(path, bytes);
    // A file over the size limit still gets an answer, judged from the bytes that were read.
    if (status != ReadFileStatus::Ok && status != ReadFileStatus::TooLarge)
        return WorkbookKind::None;
    return WorkbookKindOf(bytes);
}

ListSource ReadListSource(const std::string& path) {
    std::string bytes;
    ListSource failed;
    switch (ReadFileBytes(path, bytes)) {
    case ReadFileStatus::Ok:
        return ListSourceOfBytes(bytes);
    case ReadFileStatus::TooLarge: {
        // A cut workbook gives no text, unlike a cut text list, whose beginning is kept below.
        if (WorkbookKindOf(bytes) != WorkbookKind::None) {
            failed.workbook = WorkbookKindOf(bytes);
            failed.error = kAddrWorkbookTooLarge;
            return failed;
        }
        ListSource head = ListSourceOfBytes(bytes);
        head.truncated = true;
        // An error from decoding, such as kAddrNotText, stays; only a beginning that decoded is
        // reported as too large.
        if (head.error == kAddrOk)
            head.error = kAddrTooLarge;
        return head;
    }
    case ReadFileStatus::ReadFailed:
        failed.error = kAddrCannotRead;
        return failed;
    case ReadFileStatus::NotRegular:
        failed.error = kAddrNotAFile;
        return failed;
    case ReadFileStatus::Missing:
    case ReadFileStatus::Failed:
        break;
    }
    // ReadFailed gives the same error code; opened is what tells the two apart.
    failed.opened = false;
    failed.error = kAddrCannotRead;
    return failed;
}

bool ReadListText(const std::string& path, std::u32string& text, WorkbookKind* workbook) {
    ListSource source = ReadListSource(path);
    if (workbook)
        *workbook = source.workbook;
    // A truncated list fails here too; text is then left as it was, while workbook has already
    // been set.
    if (source.error != kAddrOk)
        return false;
    text = std::move(source.text);
    return true;
}

} // namespace varnel
