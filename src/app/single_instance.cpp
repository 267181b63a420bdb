#include "app/single_instance.h"

#include "host/host.h"

#include <QFile>
#include <QFileInfo>

namespace varnel {

namespace {

// Two ways of naming one settings file (a link, a relative path) must meet at one lock.
QString LockPathFor(const std::string& settingsPath) {
    const QString path = QFile::decodeName(QByteArray::fromStdString(settingsPath));
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return (canonical.isEmpty() ? path : canonical) + QStringLiteral(".lock");
}

} // namespace

SingleInstance::SingleInstance(const std::string& settingsPath) : m_path(LockPathFor(settingsPath)), m_lock(m_path) {
    // Only a lock whose program is gone is stale; a program that has run for hours still holds its lock.
    m_lock.setStaleLockTime(0);
}

SingleInstance::Claim SingleInstance::claim() {
    if (m_lock.isLocked() || m_lock.tryLock(0))
        return Claim::Acquired;
    return m_lock.error() == QLockFile::LockFailedError ? Claim::AlreadyRunning : Claim::Unavailable;
}

bool ClaimSettingsFile(SingleInstance& instance, Host& host) {
    if (instance.claim() != SingleInstance::Claim::AlreadyRunning)
        return true;
    host.showMessage(kAlreadyRunningMessage);
    return false;
}

} // namespace varnel
