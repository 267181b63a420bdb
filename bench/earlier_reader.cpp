// The list reader of an earlier version, compiled from that version's source tree with its namespace renamed
// (varnel becomes varnel_earlier, bench/import_read.cmake), so that it links beside today's: the import
// benchmark times both in the same run.
#include "data/address_file.h"

#include <cstddef>

std::size_t EarlierReadImportRecords(std::u32string_view text, const std::array<std::u32string, 9>& inportCols) {
    return varnel::ReadAddressRecords(text, varnel::file_kind::Inport, inportCols).records.size();
}
