// A main window for window tests, started as the program starts it: a folder of its own for the settings file
// and the cards, the program's state, and a scripted host whose surprises are collected.
#pragma once

#include "app/main_window.h"
#include "app/print_targets.h"
#include "app/program_state.h"
#include "support/scripted_host.h"

#include <QApplication>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace varnel::testing {

struct MainWindowRig {
    MainWindowRig()
        : host([this](const std::string& what) { unexpected << QString::fromStdString(what); }),
          target(host, dir.filePath(QStringLiteral("pdfs")), true) {}
    ~MainWindowRig() { close(); }

    // Stray modal windows first, then the main window, as the user would end the program.
    void close() {
        while (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
        if (window)
            window->close();
    }

    std::string settingsPath() const {
        return QFile::encodeName(dir.filePath(QStringLiteral("varnel32.ini"))).toStdString();
    }
    bool start() {
        window = std::make_unique<MainWindow>(state, host, target, settingsPath());
        if (!window->startUp())
            return false;
        // Lists are opened where the fixtures lie, and a record beside them would be written into the source
        // tree; the sent/received record is tested in folders of its own.
        state.settings.Sousin.clear();
        window->show();
        return QTest::qWaitForWindowExposed(window.get());
    }
    // Closes everything; then what went otherwise than the script said, and what the script still waits for
    // (empty when nothing).
    QString finish() {
        close();
        QStringList all = unexpected;
        for (const std::string& left : host.unanswered())
            all << QStringLiteral("not asked: ") + QString::fromStdString(left);
        return all.join(QLatin1Char('\n'));
    }

    QTemporaryDir dir;
    ProgramState state;
    QStringList unexpected;
    ScriptedHost host;
    DesktopPrintTarget target;
    std::unique_ptr<MainWindow> window;
};

} // namespace varnel::testing
