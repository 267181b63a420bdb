// Build-time converter: reads the four JSON files of the postcode package and writes the postcode table.
//   make_postcode_table MASTER_FOLDER SOURCE_NAME OUTPUT
#include "postcode/postcode_convert.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>

namespace {

// Binary mode hands the bytes to the converter unchanged, without line-end translation. A file
// that opens but is empty gives an empty string, not nothing, and is then refused by the JSON
// reader.
std::optional<std::string> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return text;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: make_postcode_table MASTER_FOLDER SOURCE_NAME OUTPUT\n";
        // 2 means a wrong call; a failure to read, convert or write returns 1.
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    varnel::PostcodeSource source;
    source.name = argv[2];
    // Each file name is paired with the field it fills, so one loop body serves the four files and
    // stops at the first that cannot be read.
    for (auto [file, text] : {std::pair{"pref.json", &source.prefJson}, std::pair{"city.json", &source.cityJson},
                              std::pair{"zip5.json", &source.zip5Json}, std::pair{"zip7.json", &source.zip7Json}}) {
        auto read = ReadAll(folder + file);
        if (!read) {
            std::cerr << "make_postcode_table: cannot read " << folder << file << "\n";
            return 1;
        }
        *text = std::move(*read);
    }
    const varnel::PostcodeConversion result = varnel::ConvertPostcodeSource(source);
    // An empty table is the sign of failure, and the error text then says why.
    if (result.table.empty()) {
        std::cerr << "make_postcode_table: " << result.error << "\n";
        return 1;
    }
    // Through a temporary file, so that a failed run never leaves a half-written table for the build to install.
    const std::string output = argv[3];
    const std::string temporary = output + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(result.table.data()),
                  static_cast<std::streamsize>(result.table.size()));
        // Closing flushes what is still buffered, so the check after it also sees a write that
        // fails only then, as on a full disk.
        out.close();
        if (!out) {
            std::remove(temporary.c_str());
            std::cerr << "make_postcode_table: cannot write " << temporary << "\n";
            return 1;
        }
    }
    // The stream is closed by now, which Windows needs before it renames a file.
    if (std::rename(temporary.c_str(), output.c_str()) != 0) {
        std::remove(temporary.c_str());
        std::cerr << "make_postcode_table: cannot write " << output << "\n";
        return 1;
    }
    return 0;
}
