#include "data/file_io.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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
// Nothing when the path is a link that leads nowhere: the save must not put a file in the link's place.
std::optional<std::string> RealTarget(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return path;
    char resolved[PATH_MAX];
    if (!::realpath(path.c_str(), resolved))
        return std::nullopt;
    return std::string(resolved);
}

struct FolderAndName {
    std::string folder;
    std::string name;
};

FolderAndName SplitPath(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {".", path};
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

bool FullDisk(int error) {
    return error == ENOSPC || error == EDQUOT || error == EFBIG || error == EIO;
}

bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

// Whether process `pid` still runs (one of another user counts as running).
bool ProcessRuns(long pid) {
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno != ESRCH);
}

// Removes the temporaries of `name` that a save killed half-way left behind.
void RemoveStaleTemporaries(int dirFd, const std::string& name) {
    const int fd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return;
    }
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(dir)) {
        const std::optional<long> owner = TemporaryNameOwner(entry->d_name, name);
        if (owner && *owner != long(::getpid()) && !ProcessRuns(*owner))
            stale.push_back(entry->d_name);
    }
    ::closedir(dir);
    for (const std::string& entry : stale)
        ::unlinkat(dirFd, entry.c_str(), 0); // removes a planted link, never its target
}

std::string TemporaryName(const std::string& name, int attempt) {
    std::string tmp = name + ".tmp" + std::to_string(::getpid());
    if (attempt > 0)
        tmp += "-" + std::to_string(attempt);
    return tmp;
}

constexpr int kTemporaryAttempts = 50;

// A file being written in a folder: unnamed until it is complete, or under a temporary name of its own.
class PendingFile {
public:
    PendingFile(int dirFd, std::string name) : m_dirFd(dirFd), m_name(std::move(name)) {}
    ~PendingFile() {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_tmp.empty())
            ::unlinkat(m_dirFd, m_tmp.c_str(), 0);
    }

    // False with errno set when no file could be made.
    bool create(mode_t mode) {
        // An unnamed file gets its name through /proc; without it, a named temporary does the same work.
        static const bool procThere = ::access("/proc/self/fd", X_OK) == 0;
        m_fd = procThere ? ::openat(m_dirFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode) : -1;
        if (m_fd >= 0)
            return true;
        if (!procThere)
            errno = EOPNOTSUPP;
        // Only a file system without unnamed files goes on to a named temporary; a folder that cannot be
        // written is refused either way.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT)
            return false;
        for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
            const std::string tmp = TemporaryName(m_name, attempt);
            // O_EXCL refuses any entry, a link planted at the name included.
            m_fd = ::openat(m_dirFd, tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
            if (m_fd >= 0) {
                m_tmp = tmp;
                return true;
            }
            if (errno != EEXIST)
                return false;
        }
        return false;
    }

    // The bytes, on the disk, and the file closed; false with errno set when any step failed.
    bool fill(const std::string& bytes, mode_t keepMode, bool keep) {
        if (keep)
            ::fchmod(m_fd, keepMode);
        return WriteAll(m_fd, bytes) && ::fsync(m_fd) == 0;
    }

    // Gives the unnamed file a temporary name, so it can be renamed over the file. False with errno set.
    bool nameIt() {
        if (!m_tmp.empty())
            return true;
        const std::string self = "/proc/self/fd/" + std::to_string(m_fd);
        for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
            const std::string tmp = TemporaryName(m_name, attempt);
            if (::linkat(AT_FDCWD, self.c_str(), m_dirFd, tmp.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                m_tmp = tmp;
                return true;
            }
            if (errno != EEXIST)
                return false;
        }
        return false;
    }

    bool closeIt() {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

    // Brings the complete file in under its name, replacing whatever regular file had it.
    bool replace() {
        if (!nameIt() || !closeIt())
            return false;
        if (::renameat(m_dirFd, m_tmp.c_str(), m_dirFd, m_name.c_str()) != 0)
            return false;
        m_tmp.clear();
        return true;
    }

    // Brings the complete file in under its name only when the name is free. False with errno EEXIST when
    // it is taken.
    bool addNew() {
        if (m_tmp.empty()) {
            const std::string self = "/proc/self/fd/" + std::to_string(m_fd);
            if (::linkat(AT_FDCWD, self.c_str(), m_dirFd, m_name.c_str(), AT_SYMLINK_FOLLOW) == 0)
                return closeIt();
            if (errno == EEXIST || !nameIt())
                return false;
        }
        if (!closeIt())
            return false;
        if (::renameat2(m_dirFd, m_tmp.c_str(), m_dirFd, m_name.c_str(), RENAME_NOREPLACE) == 0) {
            m_tmp.clear();
            return true;
        }
        if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
            return false;
        // vfat and some FUSE file systems: a second name, then the temporary one taken away.
        if (::linkat(m_dirFd, m_tmp.c_str(), m_dirFd, m_name.c_str(), 0) != 0)
            return false;
        return true; // the destructor removes the temporary name
    }

private:
    int m_dirFd;
    std::string m_name;
    int m_fd = -1;
    std::string m_tmp;
};

class Folder {
public:
    explicit Folder(const std::string& path) : m_fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
    ~Folder() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int fd() const { return m_fd; }
    // The new entry on the disk as well; a file system that cannot flush a folder has nothing to flush.
    void sync() const { ::fsync(m_fd); }

private:
    int m_fd;
};

} // namespace

std::optional<long> TemporaryNameOwner(const std::string& entry, const std::string& fileName) {
    const std::string prefix = fileName + ".tmp";
    if (entry.size() <= prefix.size() || entry.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    long pid = 0;
    size_t at = prefix.size();
    for (; at < entry.size() && entry[at] >= '0' && entry[at] <= '9'; ++at) {
        if (pid > 99999999)
            return std::nullopt;
        pid = pid * 10 + (entry[at] - '0');
    }
    if (at == prefix.size())
        return std::nullopt;
    if (at < entry.size()) {
        if (entry[at] != '-' || at + 1 == entry.size())
            return std::nullopt;
        for (++at; at < entry.size(); ++at)
            if (entry[at] < '0' || entry[at] > '9')
                return std::nullopt;
    }
    return pid;
}

SaveTarget SaveTargetKind(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return errno == ENOENT && ::lstat(path.c_str(), &st) != 0 ? SaveTarget::Missing : SaveTarget::NotRegular;
    return S_ISREG(st.st_mode) ? SaveTarget::RegularFile : SaveTarget::NotRegular;
}

WriteFileStatus WriteFileAtomically(const std::string& path, const std::string& bytes) {
    const std::optional<std::string> target = RealTarget(path);
    if (!target || path.empty())
        return WriteFileStatus::OpenFailed;
    struct stat st {};
    const bool exists = ::stat(target->c_str(), &st) == 0;
    // A folder, a pipe or a device is never replaced by a file, and a file the user made read-only is not
    // replaced behind their back.
    if (exists && (!S_ISREG(st.st_mode) || ::access(target->c_str(), W_OK) != 0))
        return WriteFileStatus::OpenFailed;
    const FolderAndName where = SplitPath(*target);
    const Folder folder(where.folder);
    if (folder.fd() < 0 || where.name.empty())
        return WriteFileStatus::OpenFailed;
    RemoveStaleTemporaries(folder.fd(), where.name);
    PendingFile file(folder.fd(), where.name);
    if (!file.create(0644))
        return FullDisk(errno) ? WriteFileStatus::WriteFailed : WriteFileStatus::OpenFailed;
    if (!file.fill(bytes, st.st_mode & 07777, exists) || !file.replace())
        return WriteFileStatus::WriteFailed;
    folder.sync();
    return WriteFileStatus::Ok;
}

NewFileStatus WriteNewFile(const std::string& path, const std::string& bytes) {
    const FolderAndName where = SplitPath(path);
    struct stat st {};
    if (where.name.empty())
        return NewFileStatus::OpenFailed;
    const Folder folder(where.folder);
    if (folder.fd() < 0)
        return NewFileStatus::OpenFailed;
    if (::fstatat(folder.fd(), where.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
        return NewFileStatus::Exists;
    PendingFile file(folder.fd(), where.name);
    if (!file.create(0644))
        return FullDisk(errno) ? NewFileStatus::WriteFailed : NewFileStatus::OpenFailed;
    if (!file.fill(bytes, 0, false))
        return NewFileStatus::WriteFailed;
    if (!file.addNew())
        return errno == EEXIST ? NewFileStatus::Exists : NewFileStatus::WriteFailed;
    folder.sync();
    return NewFileStatus::Ok;
}

} // namespace varnel
