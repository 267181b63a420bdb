// One desktop program per settings file: two windows on one file would each write their own settings at exit,
// and whichever closed last would silently undo the other. The lock is a file beside the settings file,
// "varnel32.ini.lock"; a lock left by a program that crashed is taken over.
#pragma once

#include <QLockFile>
#include <QString>

#include <string>
#include <string_view>

namespace varnel {

class Host;

inline constexpr std::u32string_view kAlreadyRunningMessage = U"ヴァーネル－３２は既に起動しています。";

class SingleInstance {
public:
    // Acquired: this program holds the lock until it ends; AlreadyRunning: a running program holds it;
    // Unavailable: no lock can be made there (a read-only folder), so the program runs without one.
    enum class Claim { Acquired, AlreadyRunning, Unavailable };

    explicit SingleInstance(const std::string& settingsPath);

    Claim claim();
    QString lockPath() const { return m_path; }

private:
    QString m_path;
    QLockFile m_lock;
};

// Start-up's step: true when this program may go on; otherwise the message has been shown.
bool ClaimSettingsFile(SingleInstance& instance, Host& host);

} // namespace varnel
