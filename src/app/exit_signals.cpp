/*
 * Turns the ending signals into one call of a callback inside the Qt event loop. The handler
 * writes a byte to a process-wide pipe, a socket notifier sees it, and arrived() runs the
 * callback.
 */
#include "app/exit_signals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace varnel {

namespace {

constexpr int kExitSignals[] = {SIGTERM, SIGHUP, SIGINT};

// One pipe per process: a handler can reach nothing but a plain number.
int g_pipe[2] = {-1, -1};

void OnExitSignal(int) {
    // write() can change errno, which the interrupted code may be about to read.
    const int saved = errno;
    const char byte = 1;
    (void)!::write(g_pipe[1], &byte, 1); // a full pipe already holds a wake-up
    errno = saved;
}

} // namespace

ExitSignals::ExitSignals(std::function<void()> onSignal, QObject* parent)
    : QObject(parent), m_onSignal(std::move(onSignal)) {
    // A later object reuses the pipe, which stays open for the whole process.
    if (g_pipe[0] < 0 && ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &ExitSignals::arrived);
    struct sigaction action {};
    action.sa_handler = OnExitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kExitSignals)
        ::sigaction(signal, &action, nullptr);
}

ExitSignals::~ExitSignals() {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int signal : kExitSignals)
        ::sigaction(signal, &action, nullptr);
}

void ExitSignals::arrived() {
    char bytes[64];
    while (::read(g_pipe[0], bytes, sizeof bytes) > 0) {
    }
    // Further signals still get their bytes drained, but the callback runs once.
    if (m_done)
        return;
    m_done = true;
    if (m_onSignal)
        m_onSignal();
}

} // namespace varnel
