// A small file system of a test's own: a tmpfs mounted in a child process's private mount namespace, so a
// test can fill the disk or make a folder read-only (which holds even for root) without touching the
// machine. Needs root or unprivileged user namespaces; where neither is there, the caller skips.
#pragma once

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <optional>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace varnel::testing_support {

namespace detail {

inline bool WriteProcFile(const char* path, const std::string& text) {
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    ::close(fd);
    return ok;
}

inline bool EnterPrivateMountNamespace() {
    if (::unshare(CLONE_NEWNS) != 0) {
        const uid_t uid = ::getuid();
        const gid_t gid = ::getgid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return false;
        WriteProcFile("/proc/self/setgroups", "deny");
        if (!WriteProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !WriteProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return false;
    }
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

} // namespace detail

// What a check may do to its file system.
struct SmallDisk {
    std::filesystem::path dir;

    // Writes a filler file until the disk is full.
    void fillUp() const {
        const int fd = ::open((dir / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        static const char block[4096] = {};
        while (fd >= 0 && ::write(fd, block, sizeof block) > 0) {
        }
        while (fd >= 0 && ::write(fd, block, 1) > 0) {
        }
        if (fd >= 0)
            ::close(fd);
    }
    // From now on nothing can be created, changed or removed there, not even by root.
    bool makeReadOnly() const {
        return ::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, "size=256k") == 0;
    }
};

// Runs `check` in a child process with a 256 KiB tmpfs on `dir` (an empty folder). The check returns what
// went wrong, or an empty text. Nothing when no such file system can be had here.
inline std::optional<std::string> OnASmallDisk(const std::filesystem::path& dir,
                                               const std::function<std::string(const SmallDisk&)>& check) {
    int fds[2];
    if (::pipe(fds) != 0)
        return std::string("no pipe");
    const pid_t child = ::fork();
    if (child < 0)
        return std::string("no fork");
    if (child == 0) {
        ::close(fds[0]);
        if (!detail::EnterPrivateMountNamespace() ||
            ::mount("tmpfs", dir.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k") != 0)
            ::_exit(77);
        const std::string failures = check(SmallDisk{dir});
        (void)!::write(fds[1], failures.data(), failures.size());
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string said;
    char buf[512];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
        said.append(buf, size_t(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77)
        return std::nullopt;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return said + " (the check did not finish)";
    return said;
}

} // namespace varnel::testing_support
