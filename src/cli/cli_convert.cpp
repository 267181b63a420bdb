// `varnel32 convert`: the list written as the record editor's save writes it, without the editor: in its own
// layout (an import back into its own form, every line as it stands) or converted to a standard layout.
#include "cli/cli.h"

#include "data/address_file.h"
#include "data/file_io.h"
#include "data/import_source.h"
#include "data/kind_option.h"
#include "text/codec.h"

namespace varnel {

int RunConvertCommand(const CliOptions& o, CliContext& c) {
    const int count = c.book.RecordCount.value();
    std::string bytes;
    if (o.convertTo == "same" && c.book.FileKind == file_kind::Inport) {
        if (!c.book.Source || !c.book.Source->perLine) {
            CliError(U"この一覧は１件が複数の行にまたがっているため、元の形では書き出せません。");
            return kExitFailure;
        }
        ImportSaveNotes notes;
        bytes = ImportFileBytes(c.book, count, false, notes);
    } else {
        AddressBook out = c.book;
        if (o.convertTo != "same")
            out.FileKind = *FileKindFromOption(o.convertTo);
        if (c.book.Source) {
            const std::u32string dropped = DroppedItems(*c.book.Source, out.FileKind);
            if (!dropped.empty())
                CliError(dropped + U" は保存されません");
        }
        bytes = EncodeForFile(AddressFileText(out, count));
    }
    switch (WriteFileAtomically(o.convertOut, bytes)) {
    case WriteFileStatus::Ok:
        return kExitOk;
    case WriteFileStatus::OpenFailed:
        CliError(WriteErrorMessage(kAddrCannotCreate));
        return kExitFailure;
    case WriteFileStatus::WriteFailed:
        break;
    }
    CliError(WriteErrorMessage(kAddrCannotWrite));
    return kExitFailure;
}

} // namespace varnel
