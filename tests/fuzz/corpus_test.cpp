// Every stored input of every fuzz target, seeds and the inputs that once found a fault alike, run through
// the target in the ordinary suite, so a fault the fuzzer found can never come back unnoticed.
#include "fuzz_targets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace varnel::fuzz {
namespace {

namespace fs = std::filesystem;

class FuzzCorpus : public ::testing::TestWithParam<NamedTarget> {};

TEST_P(FuzzCorpus, EveryStoredInputKeepsTheProperties) {
    onBrokenProperty = [](const char* what, const char* file, int line) {
        ADD_FAILURE_AT(file, line) << "property broken: " << what;
    };
    const fs::path folder = fs::path(VARNEL_FUZZ_CORPUS) / GetParam().name;
    ASSERT_TRUE(fs::is_directory(folder)) << folder;
    std::vector<fs::path> inputs;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file())
            inputs.push_back(entry.path());
    EXPECT_FALSE(inputs.empty()) << "no seeds in " << folder;
    for (const fs::path& input : inputs) {
        SCOPED_TRACE(input.filename().string());
        std::ifstream in(input, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        GetParam().run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    onBrokenProperty = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpus, ::testing::ValuesIn(kTargets),
                         [](const ::testing::TestParamInfo<NamedTarget>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace varnel::fuzz
