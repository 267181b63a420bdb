/*
 * Saves the settings and, on the first failure, shows a message that also names the target of a
 * dangling link.
 */
#include "settings/settings_writer.h"

#include "host/host.h"
#include "settings/settings_file.h"
#include "text/codec.h"

#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace varnel {

bool SettingsWriter::write(const Settings& settings) {
    if (SaveSettings(settings, m_path) == kSettingsOk)
        return true;
    if (!m_failureShown) {
        // Set before the message goes up, so a write started while it is showing does not raise a
        // second one.
        m_failureShown = true;
        m_host.showMessage(SettingsWriteFailureMessage(m_path));
    }
    return false;
}

std::u32string SettingsWriteFailureMessage(const std::string& path) {
    std::u32string message = SettingsErrorMessage(kSettingsCannotWrite);
    struct stat st {};
    // lstat looks at the link itself and stat follows it.
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && ::stat(path.c_str(), &st) != 0) {
        char target[PATH_MAX];
        const ssize_t n = ::readlink(path.c_str(), target, sizeof target);
        if (n > 0)
            message += U"\n" + FromUtf8(std::string_view(target, size_t(n)));
    }
    return message;
}

} // namespace varnel
