// A main window for window tests, started as the program starts it: a folder of its own for the settings file
// and the cards, the program's state, and a scripted host whose surprises are collected.
#pragma once

#include "app/main_window.h"
#include "app/print_targets.h"
#include "app/program_state.h"
#include "support/qt_text.h"
#include "support/scripted_host.h"

#include <QAction>
#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace varnel::testing {

inline bool WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

struct MainWindowRig {
    MainWindowRig()
        : settingsFile(dir.filePath(QStringLiteral("varnel32.ini"))),
          host([this](const std::string& what) { unexpected << QString::fromStdString(what); }),
          target(host, dir.filePath(QStringLiteral("pdfs")), true) {}
    ~MainWindowRig() { close(); }

    // Stray modal windows first, then the main window, as the user would end the program.
    void close() {
        while (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
        if (window)
            window->close();
    }

    std::string settingsPath() const { return Path(settingsFile); }
    // The window made but not started, for tests of the start itself.
    void create() { window = std::make_unique<MainWindow>(state, host, target, settingsPath()); }
    bool start() {
        create();
        if (!window->startUp())
            return false;
        // Lists are opened where the fixtures lie, and a record beside them would be written into the source
        // tree; the sent/received record is tested in folders of its own.
        state.settings.Sousin.clear();
        window->show();
        return QTest::qWaitForWindowExposed(window.get());
    }
    // Ends the program and starts it again from its settings file, with nothing kept in memory.
    bool restart() {
        window->close();
        window.reset();
        state = ProgramState();
        return start();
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

    QAction* action(const char* name) const { return window->findChild<QAction*>(QString::fromLatin1(name)); }
    QPushButton* button(const char* name) const { return window->findChild<QPushButton*>(QString::fromLatin1(name)); }
    QString panel(const char* name) const { return window->findChild<QLabel*>(QString::fromLatin1(name))->text(); }
    // The four counters under the card: now, records, printed, skipped.
    QStringList panels() const {
        return {panel("txtNowCount"), panel("txtRecordCount"), panel("txtPrintCount"), panel("txtSkipCount")};
    }
    // Opens a list of the window tests' fixtures as 個人標準, through the scripted file dialog.
    void openFixture(const char* name) {
        host.expectOpen(Path(QStringLiteral(VARNEL_FIXTURES "/app/") + QString::fromLatin1(name)));
        action("menOpenKj")->trigger();
    }

    QTemporaryDir dir;
    QString settingsFile;
    ProgramState state;
    QStringList unexpected;
    ScriptedHost host;
    DesktopPrintTarget target;
    std::unique_ptr<MainWindow> window;
};

} // namespace varnel::testing
