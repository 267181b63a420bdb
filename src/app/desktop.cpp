// The desktop program: its options, the Qt application with Japanese texts and font substitutes, the main
// window's start-up, and the event loop until the window closes.
#include "app/desktop.h"

#include "app/desktop_options.h"
#include "app/exit_signals.h"
#include "app/list_handoff.h"
#include "app/main_window.h"
#include "app/print_targets.h"
#include "app/program_state.h"
#include "app/single_instance.h"
#include "draw/font_map.h"
#include "postcode/postcode_dictionary.h"
#include "settings/settings_path.h"
#include "ui/qt_host.h"

#include <QApplication>
#include <QFile>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

namespace varnel {

int RunDesktop(int argc, char** argv) {
    DesktopOptions options;
    std::string error;
    if (!ParseDesktopArgs(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::cerr << "varnel32: " << error << "\n\n" << DesktopUsage();
        return 2;
    }
    if (options.help) {
        std::cout << DesktopUsage();
        return 0;
    }
    // Qt would abort deep inside its platform start-up; say what is missing and where to go instead.
    if (!DisplayAvailable([](const char* name) { return std::getenv(name); }, options.platformGiven)) {
        std::cerr << NoDisplayMessage() << std::endl;
        return 1;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("varnel32"));
    LoadQtJapaneseTranslations(app);
    InstallJapaneseFontSubstitutes();

    const std::string settingsPath = DefaultSettingsPath(options.settingsPath);
    // A file named on the command line goes where it was named; the configuration folder is ours to make.
    if (!options.settingsPath)
        CreateSettingsFolder(settingsPath);
    const QString pdfFolder =
        options.pdfDir ? QFile::decodeName(QByteArray::fromStdString(*options.pdfDir)) : DefaultPdfFolder();

    QtHost host;
    SingleInstance instance(settingsPath);
    // A second start without a list only says that the program is already running.
    std::optional<HandedList> list;
    if (options.listPath) {
        std::error_code ec;
        const std::filesystem::path absolute = std::filesystem::absolute(*options.listPath, ec);
        list = HandedList{options.kind, ec ? *options.listPath : absolute.string()};
    }
    const SingleInstance::Claim claim = instance.claim();
    // The running program takes the list, or this start says that it could not, naming the list.
    if (claim == SingleInstance::Claim::AlreadyRunning && list) {
        if (HandListToRunningProgram(HandoffServerName(settingsPath), *list))
            return 0;
        host.showMessage(ListNotHandedMessage(list->path));
        return 1;
    }
    if (!ClaimSettingsFile(instance, host))
        return 1;
    auto state = std::make_unique<ProgramState>();
    state->preview.setPostcodes(&state->postcodes);
    DesktopPrintTarget target(host, pdfFolder, options.pdfDir.has_value(), &state->settings);
    MainWindow window(*state, host, target, settingsPath);
    host.setParent(&window);
    if (!window.startUp())
        return 1;
    ExitSignals exitSignals([&window] { window.endWithoutQuestions(); });
    ListHandoffServer handoff([&window](const HandedList& handed) { OpenHandedList(window, handed); });
    const QString handoffName = HandoffServerName(settingsPath);
    const bool listening = handoff.listen(handoffName, claim == SingleInstance::Claim::Acquired);
    window.show();
    if (!listening)
        QTimer::singleShot(0, &window,
                           [&host, handoffName] { host.showMessage(HandoffNameTakenMessage(handoffName)); });
    // The postcode table is not on the first frame: it is read once that is painted, before any list opens.
    window.afterFirstPaint([&state] {
        // Without the table (a build without npm, a damaged file) the program works as before; 住所検索 says so.
        state->postcodes.load(FindPostcodeTable(ProgramFolder()));
    });
    if (list)
        window.afterFirstPaint([&window, &list] { window.openListAt(list->kind, list->path); });
    return app.exec();
}

} // namespace varnel
