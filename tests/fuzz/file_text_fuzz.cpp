// The text decoder on any bytes, and the file encoding on what it gives: whatever we write reads back as the
// same text, whether it went out as code page 932 or as UTF-8.
#include "fuzz_targets.h"
#include "text/codec.h"

namespace varnel::fuzz {

int FileText(const uint8_t* data, size_t size) {
    const std::string_view bytes = Bytes(data, size);
    for (const std::u32string& text : {DecodeFileText(bytes), DecodeCp932(bytes), FromUtf8(bytes)}) {
        const std::string written = EncodeForFile(text);
        FUZZ_CHECK(DecodeFileText(written) == text);
        FUZZ_CHECK(FromUtf8(ToUtf8(text)) == text);
    }
    return 0;
}

} // namespace varnel::fuzz

VARNEL_FUZZ_ENTRY(FileText)
