// Things that stand where a list or the settings file is expected but are not regular files: a named pipe, a
// device, a folder, and links to each of them. Made afresh in a test's own folder.
#pragma once

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace varnel::testing_support {

struct SpecialFile {
    std::string name;
    std::string path;
};

inline std::vector<SpecialFile> MakeSpecialFiles(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    std::vector<SpecialFile> made;
    const fs::path pipe = dir / "pipe.csv";
    if (::mkfifo(pipe.c_str(), 0644) == 0)
        made.push_back({"named pipe", pipe.string()});
    made.push_back({"device /dev/zero", "/dev/zero"});
    made.push_back({"device /dev/null", "/dev/null"});
    const fs::path folder = dir / "folder.csv";
    fs::create_directory(folder);
    made.push_back({"folder", folder.string()});
    for (const auto& [name, target] : {std::pair<std::string, fs::path>{"link to the pipe", pipe},
                                       {"link to /dev/zero", "/dev/zero"},
                                       {"link to the folder", folder}}) {
        const fs::path link = dir / ("link-" + std::to_string(made.size()) + ".csv");
        fs::create_symlink(target, link);
        made.push_back({name, link.string()});
    }
    return made;
}

// Runs `work`; false when it has not returned within a few seconds. A read blocked on a named pipe is then
// set free by opening the pipe's other end, so the test fails instead of hanging.
inline bool ReturnsPromptly(const std::function<void()>& work, const std::string& pipeToRelease = {}) {
    std::future<void> done = std::async(std::launch::async, work);
    if (done.wait_for(std::chrono::seconds(5)) == std::future_status::ready)
        return true;
    if (!pipeToRelease.empty()) {
        const int fd = ::open(pipeToRelease.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    }
    done.wait();
    return false;
}

} // namespace varnel::testing_support
