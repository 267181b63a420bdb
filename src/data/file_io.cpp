#include "data/file_io.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace varnel {

ReadFileStatus ReadFileBytes(const std::string& path, std::string& bytes, size_t maxBytes) {
    bytes.clear();
    // Without O_NONBLOCK, opening a named pipe waits for a writer that may never come; the type is known only
    // once it is open, and nothing is read before it is known.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return errno == ENOENT ? ReadFileStatus::Missing : ReadFileStatus::Failed;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return ReadFileStatus::Failed;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return ReadFileStatus::NotRegular;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (st.st_size > 0)
        bytes.reserve(std::min(size_t(st.st_size), maxBytes));
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            bytes.clear();
            return ReadFileStatus::ReadFailed;
        }
        if (n == 0)
            break;
        if (bytes.size() + size_t(n) > maxBytes) { // also a file that grows while it is read
            bytes.append(buf, maxBytes - bytes.size());
            ::close(fd);
            return ReadFileStatus::TooLarge;
        }
        bytes.append(buf, size_t(n));
    }
    ::close(fd);
    return ReadFileStatus::Ok;
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

namespace {

// The file a path finally names: a link is followed, so that saving replaces the file and keeps the link.
std::string RealTarget(const std::string& path) {
    char resolved[PATH_MAX];
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && ::realpath(path.c_str(), resolved))
        return resolved;
    return path;
}

} // namespace

SaveTarget SaveTargetKind(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return errno == ENOENT && ::lstat(path.c_str(), &st) != 0 ? SaveTarget::Missing : SaveTarget::NotRegular;
    return S_ISREG(st.st_mode) ? SaveTarget::RegularFile : SaveTarget::NotRegular;
}

WriteFileStatus WriteFileAtomically(const std::string& path, const std::string& bytes) {
    const std::string target = RealTarget(path);
    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    // A folder, a pipe or a device is never replaced by a file, and a file the user made read-only is not
    // replaced behind their back.
    if (exists && (!S_ISREG(st.st_mode) || ::access(target.c_str(), W_OK) != 0))
        return WriteFileStatus::OpenFailed;
    const std::string tmp = target + ".tmp" + std::to_string(::getpid());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return WriteFileStatus::OpenFailed;
    if (exists)
        ::fchmod(fd, st.st_mode & 07777); // keep the permissions of the file being replaced
    size_t done = 0;
    bool ok = true;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        done += size_t(n);
    }
    if (ok && ::fsync(fd) != 0)
        ok = false;
    if (::close(fd) != 0)
        ok = false;
    if (ok && std::rename(tmp.c_str(), target.c_str()) != 0)
        ok = false;
    if (!ok) {
        std::remove(tmp.c_str());
        return WriteFileStatus::WriteFailed;
    }
    return WriteFileStatus::Ok;
}

CreateFileStatus CreateNewFile(const std::string& path) {
    // O_EXCL also refuses a link of any kind, dangling or not, instead of creating its target.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return errno == EEXIST ? CreateFileStatus::Exists : CreateFileStatus::Failed;
    return ::close(fd) == 0 ? CreateFileStatus::Ok : CreateFileStatus::Failed;
}

} // namespace varnel
