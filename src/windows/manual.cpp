#include "windows/manual.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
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

namespace {

// Whether some program takes web pages. Only a clear "none" counts: where xdg-mime is missing or fails,
// xdg-open is left to find out.
bool NoProgramForWebPages(int timeoutMs) {
    QProcess query;
    query.start(QStringLiteral("xdg-mime"),
                {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("text/html")});
    if (!query.waitForStarted(timeoutMs) || !query.waitForFinished(timeoutMs)) {
        query.kill();
        query.waitForFinished(timeoutMs);
        return false;
    }
    return query.exitStatus() == QProcess::NormalExit && query.exitCode() == 0 &&
           query.readAllStandardOutput().trimmed().isEmpty();
}

} // namespace

bool OpenInDesktopBrowser(const QUrl& url, int timeoutMs) {
    if (NoProgramForWebPages(timeoutMs))
        return false;
    // Owned by the application, so that one still running after the timeout (a browser started in the
    // foreground) is neither killed nor waited for; it removes itself when it ends.
    auto* open = new QProcess(QCoreApplication::instance());
    QObject::connect(open, &QProcess::finished, open, &QObject::deleteLater);
    QObject::connect(open, &QProcess::errorOccurred, open, [open](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            open->deleteLater();
    });
    open->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    open->start(QStringLiteral("xdg-open"), {url.isLocalFile() ? url.toLocalFile() : url.toString()});
    if (!open->waitForStarted(timeoutMs))
        return false;
    if (!open->waitForFinished(timeoutMs))
        return true;
    return open->exitStatus() == QProcess::NormalExit && open->exitCode() == 0;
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
