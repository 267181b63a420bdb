#include "app/list_handoff.h"

#include "data/kind_option.h"
#include "text/codec.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace varnel {

namespace {

constexpr QByteArrayView kMagic = "VARNEL32-LIST 1\n";
constexpr char kTaken = 'K';
constexpr int kLengthBytes = 4;
constexpr int kConnectionTimeoutMs = 5000;

// The file a settings path names, spelled one way for all its names. A file not made yet is named through its
// folder, so the first start (before it creates the file) and every later one meet at the same server.
QString CanonicalSettingsPath(const std::string& settingsPath) {
    const QFileInfo info(QFile::decodeName(QByteArray::fromStdString(settingsPath)));
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    const QString folder = info.absoluteDir().canonicalPath();
    return folder.isEmpty() ? info.absoluteFilePath() : folder + QLatin1Char('/') + info.fileName();
}

// A folder that only this user can enter, reached without a link.
bool IsPrivateFolder(const QString& path) {
    struct stat st {};
    return !path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

} // namespace

QString HandoffFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (IsPrivateFolder(runtime))
        return runtime;
    const QString own = QDir::tempPath() + QStringLiteral("/varnel32-") + QString::number(::geteuid());
    ::mkdir(QFile::encodeName(own).constData(), 0700); // an existing one is checked like any other
    return IsPrivateFolder(own) ? own : QString();
}

QString HandoffServerName(const std::string& settingsPath) {
    const QString folder = HandoffFolder();
    if (folder.isEmpty())
        return {};
    const QByteArray hash =
        QCryptographicHash::hash(QFile::encodeName(CanonicalSettingsPath(settingsPath)), QCryptographicHash::Sha256);
    return folder + QStringLiteral("/varnel32-") + QString::fromLatin1(hash.toHex().left(32));
}

bool PeerIsThisUser(qintptr socketDescriptor) {
    ucred peer{};
    socklen_t length = sizeof peer;
    return socketDescriptor >= 0 && ::getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 &&
           length == sizeof peer && peer.uid == ::geteuid();
}

std::u32string ListNotHandedMessage(const std::string& listPath) {
    return U"起動中のヴァーネル－３２に一覧を渡せませんでした。\n" + FromUtf8(listPath);
}

std::u32string HandoffNameTakenMessage(const QString& serverName) {
    return U"ほかの起動から一覧を受け取るための名前が使われているため、一覧を受け取れません。\n" +
           serverName.toStdU32String();
}

QByteArray EncodeHandedList(const HandedList& list) {
    QByteArray payload(kMagic.data(), kMagic.size());
    payload += QByteArray::fromStdString(ToUtf8(list.kind));
    payload += '\0';
    payload += QByteArray::fromStdString(list.path);
    QByteArray frame(kLengthBytes, '\0');
    qToBigEndian<quint32>(quint32(payload.size()), frame.data());
    return frame + payload;
}

std::optional<HandedList> DecodeHandedList(const QByteArray& payload) {
    if (payload.size() > kMaxHandedListBytes || !payload.startsWith(kMagic))
        return std::nullopt;
    const QByteArray body = payload.mid(kMagic.size());
    const qsizetype nul = body.indexOf('\0');
    if (nul < 0)
        return std::nullopt;
    const std::optional<std::u32string> kind = FileKindFromOption(body.left(nul).toStdString());
    const QByteArray path = body.mid(nul + 1);
    if (!kind || path.isEmpty() || path.contains('\0'))
        return std::nullopt;
    return HandedList{*kind, path.toStdString()};
}

// The two ends speak over a Unix socket in the user's own folder, with the system's calls directly: the
// program then needs no network library (and none of what that library brings along) to start.
namespace {

bool SocketAddress(const QByteArray& path, sockaddr_un& address, socklen_t& length) {
    if (path.isEmpty() || size_t(path.size()) >= sizeof address.sun_path || path.contains('\0'))
        return false;
    address = {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    length = socklen_t(offsetof(sockaddr_un, sun_path) + size_t(path.size()) + 1);
    return true;
}

// A socket connected to the server at `name`, or -1 when nobody listens there.
int ConnectTo(const QString& name) {
    sockaddr_un address;
    socklen_t length = 0;
    if (!SocketAddress(QFile::encodeName(name), address, length))
        return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Waits for `events` on `fd` until the deadline; false when it passed first.
bool WaitFor(int fd, short events, const QDeadlineTimer& deadline) {
    for (;;) {
        pollfd p{fd, events, 0};
        const int result = ::poll(&p, 1, int(qMax<qint64>(0, deadline.remainingTime())));
        if (result > 0)
            return true;
        if (result == 0 || errno != EINTR)
            return false;
    }
}

bool SendAll(int fd, const QByteArray& bytes, const QDeadlineTimer& deadline) {
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n > 0) {
            sent += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && WaitFor(fd, POLLOUT, deadline))
            continue;
        return false;
    }
    return true;
}

// Whether a program of this user answers on `name`.
bool SomeoneListens(const QString& name) {
    const int fd = ConnectTo(name);
    if (fd < 0)
        return false;
    const bool ours = PeerIsThisUser(fd);
    ::close(fd);
    return ours;
}

} // namespace

// One connection from a second start: it delivers at most one list and is closed after it, after anything
// that is no list, or when it says nothing useful in time.
class ListHandoffServer::Connection : public QObject {
public:
    Connection(int fd, ListHandoffServer* server) : QObject(server), m_fd(fd), m_server(server) {
        m_notifier = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &Connection::readSome);
        QTimer::singleShot(kConnectionTimeoutMs, this, &Connection::drop);
    }
    ~Connection() override { closeSocket(); }

    void readSome() {
        if (m_fd < 0)
            return;
        char chunk[4096];
        for (;;) {
            const ssize_t n = ::read(m_fd, chunk, sizeof chunk);
            if (n > 0) {
                m_buffer.append(chunk, n);
                if (!take())
                    return;
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return;
            drop(); // the other end went away, or the socket failed
            return;
        }
    }

private:
    // Acts on what has come so far; false once the connection is done with.
    bool take() {
        if (m_buffer.size() < kLengthBytes)
            return true;
        const quint32 length = qFromBigEndian<quint32>(m_buffer.constData());
        if (length > quint32(kMaxHandedListBytes)) {
            drop();
            return false;
        }
        if (m_buffer.size() < kLengthBytes + qsizetype(length))
            return true;
        const std::optional<HandedList> list = DecodeHandedList(m_buffer.mid(kLengthBytes, length));
        if (list) {
            ::send(m_fd, &kTaken, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
            // Opening asks questions and may take a while; the second start has its answer before that.
            ListHandoffServer* server = m_server;
            QTimer::singleShot(0, server, [server, list = *list] { server->m_received(list); });
        }
        drop();
        return false;
    }

    void closeSocket() {
        if (m_fd < 0)
            return;
        m_notifier->setEnabled(false);
        ::close(m_fd);
        m_fd = -1;
    }

    void drop() {
        closeSocket();
        deleteLater();
    }

    int m_fd;
    ListHandoffServer* m_server;
    QSocketNotifier* m_notifier = nullptr;
    QByteArray m_buffer;
};

ListHandoffServer::ListHandoffServer(std::function<void(const HandedList&)> received, QObject* parent)
    : QObject(parent), m_received(std::move(received)) {}

ListHandoffServer::~ListHandoffServer() {
    close();
}

void ListHandoffServer::close() {
    delete m_notifier;
    m_notifier = nullptr;
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
        ::unlink(m_boundPath.constData());
    }
    m_boundPath.clear();
}

bool ListHandoffServer::bindTo(const QString& name) {
    const QByteArray path = QFile::encodeName(name);
    sockaddr_un address;
    socklen_t length = 0;
    if (!SocketAddress(path, address, length))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return false;
    }
    // Only this user may connect: the folder is this user's alone, and the socket says so as well.
    if (::chmod(path.constData(), S_IRWXU) != 0 || ::listen(fd, 16) != 0) {
        ::close(fd);
        ::unlink(path.constData());
        return false;
    }
    m_fd = fd;
    m_boundPath = path;
    m_notifier = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &ListHandoffServer::accept);
    return true;
}

bool ListHandoffServer::listen(const QString& name, bool takeOver) {
    if (name.isEmpty())
        return false;
    close();
    const QByteArray path = QFile::encodeName(name);
    if (takeOver)
        ::unlink(path.constData());
    if (bindTo(name))
        return true;
    // Without the lock (a read-only settings folder), only a socket nobody answers on is left over.
    if (takeOver || errno != EADDRINUSE || SomeoneListens(name))
        return false;
    ::unlink(path.constData());
    return bindTo(name);
}

void ListHandoffServer::accept() {
    for (;;) {
        const int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR)
                continue;
            return; // nothing more waiting (or a connection that went away before it was taken)
        }
        if (!PeerIsThisUser(fd)) {
            ::close(fd);
            continue;
        }
        auto* connection = new Connection(fd, this);
        connection->readSome();
    }
}

bool HandListToRunningProgram(const QString& name, const HandedList& list, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    const QByteArray frame = EncodeHandedList(list);
    for (;;) {
        const int fd = ConnectTo(name);
        if (fd >= 0) {
            // A socket of another user at the name gets nothing: the path of a list is this user's business.
            bool taken = false;
            if (PeerIsThisUser(fd) && SendAll(fd, frame, deadline)) {
                char answer = 0;
                for (;;) {
                    if (!WaitFor(fd, POLLIN, deadline))
                        break;
                    const ssize_t n = ::read(fd, &answer, 1);
                    if (n < 0 && errno == EINTR)
                        continue;
                    taken = n == 1 && answer == kTaken;
                    break;
                }
            }
            ::close(fd);
            return taken;
        }
        // The running program may not have started listening yet.
        if (deadline.hasExpired())
            return false;
        QThread::msleep(100);
    }
}

} // namespace varnel
