// One desktop program per settings file: two windows on one file would each write their own settings at exit,
// and whichever closed last would silently undo the other. The lock is a file beside the settings file,
// "varnel32.ini.lock"; a lock left by a program that crashed is taken over, also when the crash left it
// empty or half-written. Anything but a regular file at that name is never opened.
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
    // Unavailable: no lock can be made there (a read-only folder), so the program runs without one;
    // Blocked: something that is not a regular file (a folder, a link, a named pipe) has the lock's name, so
    // the program runs without a lock too, but says so.
    enum class Claim { Acquired, AlreadyRunning, Unavailable, Blocked };

    explicit SingleInstance(const std::string& settingsPath);

    Claim claim();
    QString lockPath() const { return m_path; }
    // What has the lock's name when the claim was Blocked: "フォルダ", "シンボリックリンク", ...
    std::u32string blockingKind() const { return m_blockingKind; }

private:
    QString m_path;
    QLockFile m_lock;
    std::u32string m_blockingKind;
};

// The start's message when the lock's name is taken by something that is not a file.
std::u32string LockBlockedMessage(std::u32string_view kind, const QString& lockPath);

// Start-up's step: true when this program may go on (after the message of a Blocked lock); otherwise the
// message that the program is already running has been shown.
bool ClaimSettingsFile(SingleInstance& instance, Host& host);

} // namespace varnel
