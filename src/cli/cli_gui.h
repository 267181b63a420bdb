// The Gui application the drawing commands need for fonts, PDF and PNG output. The command line never
// shows a window, so it always draws on the offscreen platform.
#pragma once

#include <QGuiApplication>

#include <memory>

namespace varnel {

// A new application, or nullptr when one exists already.
std::unique_ptr<QGuiApplication> MakeCommandLineGuiApplication();

} // namespace varnel
