#include "windows/manual.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace varnel {

namespace {

bool InFolder(const QString& path, const QString& folder) {
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    const QString canonicalPath = QFileInfo(path).canonicalFilePath();
    return !canonicalFolder.isEmpty() && !canonicalPath.isEmpty() &&
           (canonicalPath == canonicalFolder || canonicalPath.startsWith(canonicalFolder + QLatin1Char('/')));
}

} // namespace

QString InstalledManualPath(const QString& programFolder) {
    return QDir::cleanPath(programFolder + QStringLiteral("/" VARNEL_MANUAL_FROM_BIN "/manual/index.html"));
}

QString ManualPath(const QString& programFolder) {
    const QString installed = InstalledManualPath(programFolder);
    if (QFileInfo(installed).isFile())
        return installed;
    // Only a program of this build folder reads the source tree's manual; an installed copy never does.
    const QString source = QStringLiteral(VARNEL_SOURCE_MANUAL);
    if (InFolder(programFolder, QStringLiteral(VARNEL_BUILD_DIR)) && QFileInfo(source).isFile())
        return source;
    return {};
}

ManualWindow::ManualWindow(const QUrl& manual, QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmManual"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("txtManual"));
    // Links out of the manual go to the browser, if there is one; its own pages and anchors stay here.
    m_browser->setOpenExternalLinks(true);
    layout->addWidget(m_browser);
    m_browser->setSource(manual);
    const QString title = m_browser->documentTitle();
    setWindowTitle(title.isEmpty() ? QStringLiteral("ヴァーネル－３２") : title);
    resize(760, 680);
}

} // namespace varnel
