// The one writer of the settings file while the program runs: the exit steps, the ending signals and the
// session's end, and the ＯＫ of the settings dialog and the import window all write through it. Every write
// is atomic (the old file or the new one, never half of each); a failure is shown once per run, so a full
// disk does not bring up the same message at every ＯＫ.
#pragma once

#include "settings/settings.h"

#include <string>

namespace varnel {

class Host;

class SettingsWriter {
public:
    SettingsWriter(Host& host, std::string path) : m_host(host), m_path(std::move(path)) {}

    // Replaces the file with `settings`. False when it could not; the message is shown on the first failure
    // of the run only.
    bool write(const Settings& settings);

    // The start has already told the user that the file cannot be written.
    void failureShown() { m_failureShown = true; }

    const std::string& path() const { return m_path; }

private:
    Host& m_host;
    std::string m_path;
    bool m_failureShown = false;
};

// The message of a settings file that cannot be written; a file named through a link that leads nowhere is
// left alone, and the message names where the link points.
std::u32string SettingsWriteFailureMessage(const std::string& path);

} // namespace varnel
