/*
 * Makes the Qt application for command-line use, off screen unless QT_QPA_PLATFORM is set, and
 * returns null when one already exists.
 */
#include "app/cli_gui.h"

#include "print/font_map.h"

namespace varnel {

std::unique_ptr<QGuiApplication> MakeCommandLineGuiApplication() {
    if (QCoreApplication::instance())
        return nullptr;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static because QGuiApplication keeps referring to argc and argv after this function returns.
    static int argc = 1;
    static char name[] = "varnel32";
    static char* argv[] = {name, nullptr};
    auto app = std::make_unique<QGuiApplication>(argc, argv);
    InstallJapaneseFontSubstitutes();
    return app;
}

} // namespace varnel
