// The user's manual behind "ヘルプHtml(&P)...": found where the program is installed (or in the source tree
// when the program runs from its build folder), opened in the user's browser, and shown in a window of the
// program's own when no browser takes it.
#pragma once

#include <QString>
#include <QWidget>

#include <string_view>

class QTextBrowser;
class QUrl;

namespace varnel {

inline constexpr std::u32string_view kManualMissingMessage = U"マニュアルが見つかりません。\n";

// index.html of the manual for a program in `programFolder`: the installed one under the program's prefix
// (share/doc/varnel32/manual), else, for a program of the build folder, the one of the source tree. Empty
// when there is neither.
QString ManualPath(const QString& programFolder);
// Where the installed manual would be, for the message that says it is missing.
QString InstalledManualPath(const QString& programFolder);

// How long xdg-open may take to say that it failed; one still running then has started a browser.
inline constexpr int kBrowserStartTimeoutMs = 3000;

// Hands the manual to the desktop's browser through xdg-open, run here so that its failure is seen (a desktop
// with no browser behind xdg-open only writes to standard error). False when no program is registered for
// web pages, xdg-open cannot be started, or it ends with a failure within `timeoutMs`.
bool OpenInDesktopBrowser(const QUrl& url, int timeoutMs = kBrowserStartTimeoutMs);

// A simple reader of the manual: its pages with their pictures and links, nothing to change.
class ManualWindow : public QWidget {
    Q_OBJECT

public:
    explicit ManualWindow(const QUrl& manual, QWidget* parent = nullptr);
    QTextBrowser* browser() const { return m_browser; }

private:
    QTextBrowser* m_browser;
};

} // namespace varnel
