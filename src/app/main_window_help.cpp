// The help menu's manual: the user's browser when xdg-open starts one, else the program's own manual window.
#include "app/main_window.h"

#include "host/host.h"
#include "windows/manual.h"

#include <QCoreApplication>
#include <QUrl>

namespace varnel {

void MainWindow::menHelpHtml_Click() {
    const QString programFolder = QCoreApplication::applicationDirPath();
    const QString path = ManualPath(programFolder);
    if (path.isEmpty()) {
        m_host.showMessage(std::u32string(kManualMissingMessage) + InstalledManualPath(programFolder).toStdU32String());
        return;
    }
    const QUrl url = QUrl::fromLocalFile(path);
    const bool opened = m_openUrl ? m_openUrl(url) : OpenInDesktopBrowser(url);
    if (opened)
        return;
    if (!m_manual)
        m_manual = new ManualWindow(url, this);
    m_manual->show();
    m_manual->raise();
    m_manual->activateWindow();
}

} // namespace varnel
