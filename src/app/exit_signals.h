// SIGTERM, SIGHUP and SIGINT end the desktop program through its event loop: the signal handler only writes
// a byte into a pipe, and the loop, woken by it, runs the exit steps (the settings are written), so a `kill`
// or a closed terminal no longer loses every change made since the start.
#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace varnel {

class ExitSignals : public QObject {
    Q_OBJECT

public:
    // `onSignal` runs in the event loop, once, after the first of the signals arrived.
    explicit ExitSignals(std::function<void()> onSignal, QObject* parent = nullptr);
    ~ExitSignals() override; // the signals do as the system does again

    bool installed() const { return m_notifier != nullptr; }

private:
    void arrived();

    std::function<void()> m_onSignal;
    QSocketNotifier* m_notifier = nullptr;
    bool m_done = false;
};

} // namespace varnel
