#include "editor/address_file_save.h"

#include "data/address_book.h"
#include "data/address_file.h"
#include "data/file_io.h"
#include "host/host.h"

namespace varnel {

bool SaveAddressFile(AddressBook& book, int count, Host& host) {
    BusyPointer busy(host);
    const std::optional<std::string> path = host.chooseSaveFile(kAddressFileFilter, book.FilePath);
    if (!path)
        return false;
    // A folder, a pipe or a device is no list to replace; asking whether to overwrite it would mislead.
    const SaveTarget target = SaveTargetKind(*path);
    if (target == SaveTarget::NotRegular) {
        host.showMessage(WriteErrorMessage(kAddrNotAFile));
        return false;
    }
    if (target == SaveTarget::RegularFile && !host.askOkCancel(kOverwriteQuestion))
        return false;
    bool asUtf8 = false;
    switch (WriteAddressFile(book, count, *path, &asUtf8)) {
    case WriteStatus::Ok:
        // Old spreadsheets may not read a UTF-8 list; the user should know why this one is.
        // The list now lives in that file: the next save proposes it.
        book.FilePath = *path;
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

} // namespace varnel
