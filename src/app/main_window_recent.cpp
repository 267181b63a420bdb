// The main window's recent lists: the "最近使ったファイル" menu under the File menu, filled from the settings
// and opening a list again with the kind it was read in.
#include "app/main_window.h"

#include "app/program_state.h"
#include "data/file_io.h"
#include "host/host.h"
#include "settings/recent_files.h"
#include "text/codec.h"

#include <QAction>
#include <QMenu>

namespace varnel {

// The kind comes from m_state.book.FileKind, not from an argument, so the book must already hold
// the list read from `path`; called earlier, the entry would pair the new path with the previous
// list's kind.
void MainWindow::rememberRecentFile(const std::string& path) {
    const std::u32string absolute = RecentFilePath(path);
    if (absolute.empty())
        return;
    AddRecentFile(m_state.settings.RecentFile, RecentFile{m_state.book.FileKind, absolute});
    rebuildRecentMenu();
}

void MainWindow::rebuildRecentMenu() {
    // The menu is rebuilt from nothing on each call, so the settings stay the one record of what
    // it shows.
    m_menRecent->clear();
    int shown = 0;
    for (int i = 0; i < kRecentFileCount; ++i) {
        const std::optional<RecentFile> file = ParseRecentFile(m_state.settings.RecentFile[size_t(i)]);
        if (!file)
            continue;
        QString caption = QString::fromStdU32String(RecentFileCaption(*file));
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // Slots that don't parse leave no gap in the numbering: with slots 0 and 2 filled, the
        // items read 1 and 2.
        QAction* item = m_menRecent->addAction(QStringLiteral("&%1 %2").arg(++shown).arg(caption));
        item->setObjectName(QStringLiteral("menRecent%1").arg(shown));
        // The slot index is captured, not the number shown, so in that case item 2 still opens
        // slot 2.
        connect(item, &QAction::triggered, this, [this, i] { openRecentFile(i); });
    }
    m_menRecent->menuAction()->setEnabled(shown > 0);
}

void MainWindow::openRecentFile(int i) {
    if (i < 0 || i >= kRecentFileCount)
        return;
    const std::optional<RecentFile> file = ParseRecentFile(m_state.settings.RecentFile[size_t(i)]);
    // An unusable slot returns before the question about unsaved edits is asked.
    if (!file || !confirmDiscardEdits())
        return;
    const std::string path = ToUtf8(file->path);
    if (!FileExists(path)) {
        m_host.showMessage(std::u32string(kRecentFileMissingMessage) + file->path);
        RemoveRecentFile(m_state.settings.RecentFile, file->path);
        rebuildRecentMenu();
        return;
    }
    m_run.OpenAddressFileAt(file->kind, path);
    refreshCounters();
}

} // namespace varnel
