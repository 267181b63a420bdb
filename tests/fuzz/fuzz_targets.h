// The fuzz targets: each takes one input and checks the properties its reader promises. libFuzzer drives
// them in the fuzzing build (./test --fuzz); the corpus test runs every stored input through them in the
// ordinary suite, so an input that once found a fault stays a regression test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace varnel::fuzz {

using Target = int (*)(const uint8_t* data, size_t size);

int QuotedItems(const uint8_t* data, size_t size);
int AddressFile(const uint8_t* data, size_t size);
int SettingsFile(const uint8_t* data, size_t size);
int FileText(const uint8_t* data, size_t size);
int Layouts(const uint8_t* data, size_t size);
int PostcodeTable(const uint8_t* data, size_t size);
int ListCheck(const uint8_t* data, size_t size);

struct NamedTarget {
    const char* name; // also the folder of its corpus under tests/fuzz/corpus
    Target run;
};
inline constexpr NamedTarget kTargets[] = {
    {"quoted_items", QuotedItems}, {"address_file", AddressFile}, {"settings_file", SettingsFile},
    {"file_text", FileText},       {"layouts", Layouts},          {"postcode_table", PostcodeTable},
    {"list_check", ListCheck},
};

// Set by the corpus test, so that a broken property fails the test rather than ending it.
inline void (*onBrokenProperty)(const char* what, const char* file, int line) = nullptr;

inline void Broken(const char* what, const char* file, int line) {
    if (onBrokenProperty) {
        onBrokenProperty(what, file, line);
        return;
    }
    std::fprintf(stderr, "%s:%d: property broken: %s\n", file, line, what);
    std::abort();
}

inline std::string_view Bytes(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

} // namespace varnel::fuzz

#define FUZZ_CHECK(condition)                                                                                          \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            ::varnel::fuzz::Broken(#condition, __FILE__, __LINE__);                                                    \
    } while (0)

// The entry point libFuzzer calls, in the fuzzing build only (one target per executable).
#ifdef VARNEL_LIBFUZZER
#define VARNEL_FUZZ_ENTRY(function)                                                                                    \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {                                          \
        return ::varnel::fuzz::function(data, size);                                                                   \
    }
#else
#define VARNEL_FUZZ_ENTRY(function)
#endif
