// The program-wide state that lives from start to end: the settings record, the address book, the cells
// of the on-screen card and the postcode dictionary (read-only once loaded). The windows are handed references to it;
// nothing of it is global.
#pragma once

#include "data/address_book.h"
#include "postcode/postcode_dictionary.h"
#include "preview/preview_layout.h"
#include "settings/settings.h"

namespace varnel {

struct ProgramState {
    Settings settings;
    AddressBook book;
    PreviewLayout preview;
    PostcodeDictionary postcodes;
};

} // namespace varnel
