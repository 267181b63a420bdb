#include "app/list_handoff.h"

#include "data/kind_option.h"
#include "text/codec.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <sys/socket.h>
#include <sys/stat.h>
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

ListHandoffServer::ListHandoffServer(std::function<void(const HandedList&)> received, QObject* parent)
    : QObject(parent), m_server(new QLocalServer(this)), m_received(std::move(received)) {
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &ListHandoffServer::accept);
}

ListHandoffServer::~ListHandoffServer() = default;

namespace {

// Whether a program of this user answers on `name`.
bool SomeoneListens(const QString& name) {
    QLocalSocket socket;
    socket.connectToServer(name);
    const bool answered = socket.waitForConnected(1000) && PeerIsThisUser(socket.socketDescriptor());
    socket.abort();
    return answered;
}

} // namespace

bool ListHandoffServer::listen(const QString& name, bool takeOver) {
    if (name.isEmpty())
        return false;
    if (takeOver)
        QLocalServer::removeServer(name);
    if (m_server->listen(name))
        return true;
    // Without the lock (a read-only settings folder), only a socket nobody answers on is left over.
    if (takeOver || m_server->serverError() != QAbstractSocket::AddressInUseError || SomeoneListens(name))
        return false;
    QLocalServer::removeServer(name);
    return m_server->listen(name);
}

void ListHandoffServer::accept() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        if (!PeerIsThisUser(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        QTimer::singleShot(kConnectionTimeoutMs, socket, [socket] { socket->abort(); });
        readFrom(socket);
    }
}

void ListHandoffServer::readFrom(QLocalSocket* socket) {
    if (socket->bytesAvailable() < kLengthBytes)
        return;
    const QByteArray head = socket->peek(kLengthBytes);
    const quint32 length = qFromBigEndian<quint32>(head.constData());
    if (length > quint32(kMaxHandedListBytes)) {
        socket->abort();
        return;
    }
    if (socket->bytesAvailable() < kLengthBytes + qint64(length))
        return;
    socket->skip(kLengthBytes);
    const std::optional<HandedList> list = DecodeHandedList(socket->read(length));
    if (!list) {
        socket->abort();
        return;
    }
    socket->write(&kTaken, 1);
    socket->flush();
    socket->disconnectFromServer();
    // Opening asks questions and may take a while; the second start has its answer before that.
    QTimer::singleShot(0, this, [this, list = *list] { m_received(list); });
}

bool HandListToRunningProgram(const QString& name, const HandedList& list, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    const QByteArray frame = EncodeHandedList(list);
    for (;;) {
        QLocalSocket socket;
        socket.connectToServer(name);
        if (socket.waitForConnected(int(deadline.remainingTime()))) {
            // A socket of another user at the name gets nothing: the path of a list is this user's business.
            if (!PeerIsThisUser(socket.socketDescriptor()))
                return false;
            socket.write(frame);
            if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
                return false;
            while (socket.bytesAvailable() < 1) {
                if (!socket.waitForReadyRead(int(deadline.remainingTime())))
                    return false;
            }
            char answer = 0;
            return socket.getChar(&answer) && answer == kTaken;
        }
        // The running program may not have started listening yet.
        if (deadline.hasExpired())
            return false;
        QThread::msleep(100);
    }
}

} // namespace varnel
