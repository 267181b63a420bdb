// The text of an address list file, whatever it came as: a comma-separated list in one of the encodings lists
// come in, or the first sheet of a workbook, which then reads as a list of quoted items.
#pragma once

#include "data/workbook.h"
#include "text/codec.h"

#include <string>

namespace varnel {

struct ListSource {
    // kAddrOk (0) when `text` holds the list; else the read error code (the address file's codes), and
    // `opened` tells whether the file could be opened at all.
    int error = 0;
    bool opened = true;
    std::u32string text;
    ListEncoding encoding = ListEncoding::Cp932;
    WorkbookKind workbook = WorkbookKind::None;
    // A comma-separated file larger than the read limit: `text` holds its beginning (enough to tell that it
    // passes the record limit) and `error` says it is too large.
    bool truncated = false;
};

// Reads `path` by the rules of every file read (regular files only, never waiting on a pipe, within the read
// limit) and decodes it; a workbook is recognised by its content, whatever its name.
ListSource ReadListSource(const std::string& path);
// The decoded text of a list file (a workbook's first sheet as quoted items); false when it cannot be read
// whole (the address-file reader then says why). `workbook`, when given, tells whether it was a workbook.
bool ReadListText(const std::string& path, std::u32string& text, WorkbookKind* workbook = nullptr);
// Whether the file is a workbook, by its content; None also when it cannot be read.
WorkbookKind WorkbookKindOfFile(const std::string& path);
// The same for bytes already read whole.
ListSource ListSourceOfBytes(std::string_view bytes);

} // namespace varnel
