// Lists that come from outside the File menu: the one named when the program is started, and the ones a
// second start hands over. Both open as the open item of their kind would, only without the open dialog.
#include "app/main_window.h"

#include "app/list_handoff.h"
#include "data/file_io.h"
#include "host/host.h"
#include "text/codec.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>

namespace varnel {

namespace {

constexpr int kModalRetryMs = 250;

// Handed lists wait while a modal window is open: reading a list under the record editor or a range being
// printed would pull the records from under them.
void OpenWhenNoModalWindow(MainWindow& window, const HandedList& list) {
    if (QApplication::activeModalWidget()) {
        QTimer::singleShot(kModalRetryMs, &window, [&window, list] { OpenWhenNoModalWindow(window, list); });
        return;
    }
    window.openListAt(list.kind, list.path);
}

} // namespace

void MainWindow::openListAt(const std::u32string& kind, const std::string& path) {
    if (!confirmDiscardEdits())
        return;
    const QFileInfo file(QFile::decodeName(QByteArray::fromStdString(path)));
    if (!FileExists(path)) {
        m_host.showMessage(std::u32string(kListNotFoundMessage) + FromUtf8(file.filePath().toStdString()));
        return;
    }
    if (file.isFile() && !file.isReadable()) {
        m_host.showMessage(std::u32string(kListUnreadableMessage) + FromUtf8(file.filePath().toStdString()));
        return;
    }
    m_run.OpenAddressFileAt(kind, path);
    refreshCounters();
}

void OpenHandedList(MainWindow& window, const HandedList& list) {
    window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window.show();
    window.raise();
    window.activateWindow();
    OpenWhenNoModalWindow(window, list);
}

} // namespace varnel
