// A fresh folder of its own for each test, so tests run side by side (several build folders, ctest -j)
// never share or remove each other's files.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace varnel::testing_support {

inline std::filesystem::path MakeUniqueTempDir(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    return pattern;
}

} // namespace varnel::testing_support
