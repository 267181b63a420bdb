#include "app/single_instance.h"

#include "host/host.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace varnel {

namespace {

// Two ways of naming one settings file (a link, a relative path) must meet at one lock.
QString LockPathFor(const std::string& settingsPath) {
    const QString path = QFile::decodeName(QByteArray::fromStdString(settingsPath));
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return (canonical.isEmpty() ? path : canonical) + QStringLiteral(".lock");
}

// What stands at the lock's name when it is not a regular file; empty when it is one or nothing is there.
std::u32string NotAFile(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || S_ISREG(st.st_mode))
        return {};
    if (S_ISDIR(st.st_mode))
        return U"フォルダ";
    if (S_ISLNK(st.st_mode))
        return U"シンボリックリンク";
    if (S_ISFIFO(st.st_mode))
        return U"名前付きパイプ";
    if (S_ISSOCK(st.st_mode))
        return U"ソケット";
    return U"デバイス";
}

} // namespace

std::u32string LockBlockedMessage(std::u32string_view kind, const QString& lockPath) {
    return U"ロックファイルの名前を" + std::u32string(kind) + U"が使っているため、二重起動を確かめずに起動します。\n" +
           QDir::toNativeSeparators(QFileInfo(lockPath).absoluteFilePath()).toStdU32String();
}

SingleInstance::SingleInstance(const std::string& settingsPath) : m_path(LockPathFor(settingsPath)), m_lock(m_path) {
    // Only a lock whose program is gone is stale; a program that has run for hours still holds its lock.
    m_lock.setStaleLockTime(0);
}

SingleInstance::Claim SingleInstance::claim() {
    if (m_lock.isLocked())
        return Claim::Acquired;
    // Opening a named pipe would wait for a writer for ever; a folder or a link is not a lock either.
    m_blockingKind = NotAFile(m_path);
    if (!m_blockingKind.empty())
        return Claim::Blocked;
    if (m_lock.tryLock(0))
        return Claim::Acquired;
    if (m_lock.error() != QLockFile::LockFailedError)
        return Claim::Unavailable;
    // An empty or garbled lock (a crash while it was written) names no process; it goes only when no
    // process holds the file's own lock.
    if (m_lock.removeStaleLockFile() && m_lock.tryLock(0))
        return Claim::Acquired;
    return m_lock.error() == QLockFile::LockFailedError ? Claim::AlreadyRunning : Claim::Unavailable;
}

bool ClaimSettingsFile(SingleInstance& instance, Host& host) {
    switch (instance.claim()) {
    case SingleInstance::Claim::Acquired:
    case SingleInstance::Claim::Unavailable:
        return true;
    case SingleInstance::Claim::Blocked:
        host.showMessage(LockBlockedMessage(instance.blockingKind(), instance.lockPath()));
        return true;
    case SingleInstance::Claim::AlreadyRunning:
        break;
    }
    host.showMessage(kAlreadyRunningMessage);
    return false;
}

} // namespace varnel
