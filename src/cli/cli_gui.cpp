#include "cli/cli_gui.h"

#include "draw/font_map.h"

#include <cstdio>

namespace varnel {

namespace {

QtMessageHandler g_previousHandler = nullptr;

// Standard error carries the program's own messages; Qt's note that a run-time folder is not set (usual for a
// command run from cron or a bare shell) would only stand in front of them.
void CommandLineMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QStringLiteral("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    if (g_previousHandler)
        g_previousHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

} // namespace

std::unique_ptr<QGuiApplication> MakeCommandLineGuiApplication() {
    if (QCoreApplication::instance())
        return nullptr;
    // Nothing here is shown on a screen; a platform named for the windows (xcb without a display, say)
    // would only make the command fail.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    g_previousHandler = qInstallMessageHandler(CommandLineMessageHandler);
    static int argc = 1;
    static char name[] = "varnel32";
    static char* argv[] = {name, nullptr};
    auto app = std::make_unique<QGuiApplication>(argc, argv);
    InstallJapaneseFontSubstitutes();
    return app;
}

} // namespace varnel
