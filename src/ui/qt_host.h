// The Host of the desktop program: Qt message boxes and file dialogs over the main window, the system beep and
// the override cursor. The open and save dialogs share the file chosen last for the whole run; the sample
// dialog keeps its own.
#pragma once

#include "host/host.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class QCoreApplication;
class QFileDialog;

namespace varnel {

class QtHost : public Host {
public:
    // Dialogs are modal to `parent` (normally the main window; set later with setParent()).
    explicit QtHost(QWidget* parent = nullptr) : m_parent(parent) {}
    ~QtHost() override;

    void setParent(QWidget* parent) { m_parent = parent; }

    void showMessage(std::u32string_view text) override;
    bool askOkCancel(std::u32string_view text) override;
    bool showMessageOfferingFolder(std::u32string_view text) override;
    void openFolder(const std::string& folder) override;
    std::optional<std::size_t> chooseFromList(std::u32string_view prompt,
                                              const std::vector<std::u32string>& items) override;
    int askThreeButtons(std::u32string_view text, std::u32string_view first, std::u32string_view second,
                        std::u32string_view cancel) override;
    std::optional<std::string> chooseOpenFile(std::u32string_view filter) override;
    std::optional<std::string> chooseSaveFile(std::u32string_view filter, const std::string& proposed = {}) override;
    std::optional<std::string> chooseSampleFile(std::u32string_view filter) override;
    void beep() override;
    void setBusy(bool busy) override;

    QString lastChosenFile() const { return m_lastFile; }

private:
    QWidget* dialogParent() const;
    std::optional<std::string> chooseFile(std::u32string_view filter, bool save, QString& lastFile,
                                          const QString& startAt);
    // The hourglass would hide that a dialog waits for the user; it is lifted while one is open.
    void suspendBusy();
    void resumeBusy();

    QPointer<QWidget> m_parent;
    QString m_lastFile;
    QString m_lastSampleFile;
    int m_busyDepth = 0;
    bool m_cursorShown = false;
};

// Qt's name filter for a "description|pattern" filter: the description as the one entry the user sees, the
// pattern as what it matches.
QString QtNameFilter(std::u32string_view filter);
// The entries of a filter of several "description|pattern" pairs, in order.
QStringList QtNameFilters(std::u32string_view filter);
// Sets up an open or save dialog: the filter's entries matching in any letter case, no title of its own,
// starting at `lastFile` when there is one; a save adds no extension and leaves the overwrite question to
// the caller.
void ConfigureAddressFileDialog(QFileDialog& dialog, std::u32string_view filter, const QString& lastFile, bool save);

// Qt's own dialogs and buttons (file dialogs, OK / Cancel) speak the program's language whatever the user's
// locale. False when the translation is not installed; Qt's English texts then stay.
bool LoadQtJapaneseTranslations(QCoreApplication& app);

} // namespace varnel
