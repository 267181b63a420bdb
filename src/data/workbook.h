// Workbooks as address lists: the first sheet of an Excel (.xlsx, .xls) or LibreOffice (.ods) file, read
// into rows of cell texts, which the import then reads as it reads the lines of a comma-separated list.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace varnel {

enum class WorkbookKind { None, Xlsx, Ods, Xls };

// What the bytes are, by their content whatever the file is called: a ZIP archive holding a spreadsheet's
// parts, or an OLE compound file (the container of .xls). A ZIP or OLE file that holds no spreadsheet is
// still a workbook kind here, so that it is refused as a damaged workbook instead of read as text.
WorkbookKind WorkbookKindOf(std::string_view bytes);

// The most items a row gives (cells far to the right of that are left out) and the most text a sheet gives,
// the same as the largest comma-separated list read.
inline constexpr size_t kWorkbookMaxItems = 1000;
inline constexpr size_t kWorkbookMaxTextChars = 16 * 1024 * 1024;
// The most bytes read out of an archive's parts together: a sheet of 999 addresses is far below it, a ZIP
// bomb far above.
inline constexpr size_t kWorkbookMaxPartBytes = 64 * 1024 * 1024;

// ReaderMissing: the library that reads that kind of workbook (libzip, FreeXL) is not installed.
enum class WorkbookStatus { Ok, TooLarge, Damaged, ReaderMissing };

struct WorkbookRows {
    WorkbookStatus status = WorkbookStatus::Ok;
    // The rows that hold a cell with text, in order; each row's items up to its last non-empty cell, empty
    // cells before it kept as empty items so that columns stay in place.
    std::vector<std::vector<std::u32string>> rows;
};

// The first sheet of the workbook whose bytes these are. Cell texts: a string cell's text, a number in its
// shortest decimal form (a whole number without ".0"; the cell's number format is not applied).
WorkbookRows ReadWorkbookRows(std::string_view bytes, WorkbookKind kind);

// The rows as a list's text: every item quoted, a line each, so the list readers take them as they take a
// comma-separated file (a line break inside a cell stays inside its item).
std::u32string WorkbookListText(const std::vector<std::vector<std::u32string>>& rows);

// A number as a cell shows it without a format: 600042, 1.5, 1e+20.
std::u32string CellNumberText(double value);

} // namespace varnel
