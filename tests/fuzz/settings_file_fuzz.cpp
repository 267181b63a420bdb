// The settings-file reader on any bytes: it never fails half-way (the record is read whole or left alone),
// and a record it read, written and read again, is the same record and the same bytes.
#include "fuzz_targets.h"
#include "settings/settings.h"
#include "settings/settings_file.h"
#include "text/codec.h"

namespace varnel::fuzz {

int SettingsFile(const uint8_t* data, size_t size) {
    Settings read;
    SetDefaultSettings(read, 1320, 2412);
    const Settings defaults = read;
    if (!ParseSettingsText(DecodeFileText(Bytes(data, size)), read)) {
        FUZZ_CHECK(read == defaults);
        return 0;
    }
    const std::string written = SettingsFileBytes(read);
    Settings again;
    SetDefaultSettings(again, 0, 0);
    FUZZ_CHECK(ParseSettingsText(DecodeFileText(written), again));
    FUZZ_CHECK(again == read);
    FUZZ_CHECK(SettingsFileBytes(again) == written);
    return 0;
}

} // namespace varnel::fuzz

VARNEL_FUZZ_ENTRY(SettingsFile)
