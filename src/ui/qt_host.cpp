/*
 * Runs message boxes, list choices and file dialogs modally and hands the user's answer back as
 * plain values. Each dialog runs between suspendBusy() and resumeBusy(), which take the wait
 * cursor off and put it back if the busy count is still above zero. The three file choosers all go
 * through chooseFile() and differ in the remembered file they pass by reference and in where the
 * dialog starts. Calls of setBusy() nest, so each true needs its own false before the cursor goes
 * for good.
 */
#include "ui/qt_host.h"
#include "ui/widgets.h"

#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>
#include <QUrl>

namespace varnel {

namespace {

QMessageBox::StandardButton RunMessageBox(QWidget* parent, std::u32string_view text,
                                          QMessageBox::StandardButtons buttons) {
    QMessageBox box(QMessageBox::NoIcon, Q(kProgramTitle), Q(text), buttons, parent);
    box.setDefaultButton(QMessageBox::Ok);
    // Escape or closing the box counts as Cancel where that button exists, so askOkCancel() takes
    // a dismissed box as a no. With OK alone, dismissing it is the same as pressing OK.
    if (buttons & QMessageBox::Cancel)
        box.setEscapeButton(QMessageBox::Cancel);
    else
        box.setEscapeButton(QMessageBox::Ok);
    // The cast holds because this box has standard buttons only; boxes with buttons of their own,
    // further down, have to ask clickedButton() instead.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

} // namespace

namespace {

QString NameFilterOf(const FileFilter& parts) {
    const QString description = Q(parts.description);
    const QString pattern = Q(parts.pattern);
    // Qt takes the patterns from the parentheses at the end of the entry and shows the whole entry, so a
    // description that already ends in its pattern is used as it stands.
    if (description.endsWith(QLatin1Char('(') + pattern + QLatin1Char(')')))
        return description;
    // A description "CSV" with the pattern "*.csv" becomes "CSV (*.csv)".
    return description + QStringLiteral(" (") + pattern + QLatin1Char(')');
}

} // namespace

QString QtNameFilter(std::u32string_view filter) {
    return NameFilterOf(SplitFileFilter(filter));
}

QStringList QtNameFilters(std::u32string_view filter) {
    QStringList filters;
    for (const FileFilter& entry : SplitFileFilters(filter))
        filters << NameFilterOf(entry);
    return filters;
}

void ConfigureAddressFileDialog(QFileDialog& dialog, std::u32string_view filter, const QString& lastFile, bool save) {
    // Qt's own dialog, so the filter matches in any letter case and the texts follow the loaded translation.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // AnyFile lets a save name a file that does not exist yet; opening accepts existing files
    // only.
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (save)
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setNameFilters(QtNameFilters(filter));
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
    dialog.setDefaultSuffix(QString());
    if (!lastFile.isEmpty()) {
        // The folder is set first so that the bare name is then selected inside it: "/lists/a.csv"
        // gives the folder "/lists" and the name "a.csv".
        const QFileInfo info(lastFile);
        dialog.setDirectory(info.absolutePath());
        dialog.selectFile(info.fileName());
    }
}

bool LoadQtJapaneseTranslations(QCoreApplication& app) {
    // The application owns the translator, which has to outlive this call because installing it
    // makes no copy. One that failed to load is deleted at once instead of staying with the
    // application until exit.
    auto* translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

// The override cursor belongs to the whole application, so a host destroyed while busy must take
// its own off or it would stay.
QtHost::~QtHost() {
    if (m_cursorShown)
        QApplication::restoreOverrideCursor();
}

QWidget* QtHost::dialogParent() const {
    // Over the window that is open modally (the import settings, the editor, ...): a box owned by the main
    // window could open behind it and leave the program looking frozen.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    // This pointer turns null when the window is destroyed, and the dialog then opens without a
    // parent.
    return m_parent;
}

void QtHost::showMessage(std::u32string_view text) {
    suspendBusy();
    RunMessageBox(dialogParent(), text, QMessageBox::Ok);
    resumeBusy();
}

bool QtHost::askOkCancel(std::u32string_view text) {
    suspendBusy();
    const bool ok = RunMessageBox(dialogParent(), text, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
    resumeBusy();
    return ok;
}

std::optional<std::size_t> QtHost::chooseFromList(std::u32string_view prompt,
                                                  const std::vector<std::u32string>& items) {
    QStringList list;
    for (const std::u32string& item : items)
        list << Q(item);
    QInputDialog dialog(dialogParent());
    dialog.setWindowTitle(Q(kProgramTitle));
    dialog.setLabelText(Q(prompt));
    dialog.setOption(QInputDialog::UseListViewForComboBoxItems);
    dialog.setComboBoxEditable(false);
    dialog.setComboBoxItems(list);
    suspendBusy();
    const int result = dialog.exec();
    resumeBusy();
    // The choice is read back as text and looked up in the list, so equal items give the index of
    // the first. Cancelling, or an empty list, gives nullopt.
    const qsizetype index = list.indexOf(dialog.textValue());
    if (result != QDialog::Accepted || index < 0)
        return std::nullopt;
    return static_cast<std::size_t>(index);
}

int QtHost::askThreeButtons(std::u32string_view text, std::u32string_view first, std::u32string_view second,
                            std::u32string_view cancel) {
    suspendBusy();
    QMessageBox box(QMessageBox::NoIcon, Q(kProgramTitle), Q(text), QMessageBox::NoButton, dialogParent());
    QPushButton* buttons[] = {box.addButton(Q(first), QMessageBox::AcceptRole),
                              box.addButton(Q(second), QMessageBox::AcceptRole),
                              box.addButton(Q(cancel), QMessageBox::RejectRole)};
    box.setDefaultButton(buttons[0]);
    box.setEscapeButton(buttons[2]);
    box.exec();
    resumeBusy();
    // Two buttons share the accept role, so the answer is found by comparing pointers: 0 for the
    // first, 1 for the second. Cancel and Escape both end at the 2 below.
    for (int i = 0; i < 2; ++i)
        if (box.clickedButton() == buttons[i])
            return i;
    return 2;
}

bool QtHost::showMessageOfferingFolder(std::u32string_view text) {
    suspendBusy();
    QMessageBox box(QMessageBox::NoIcon, Q(kProgramTitle), Q(text), QMessageBox::Ok, m_parent);
    QPushButton* open = box.addButton(QStringLiteral("フォルダを開く"), QMessageBox::ActionRole);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.exec();
    resumeBusy();
    // The answer only reports the wish; opening the folder is left to the caller, through
    // openFolder().
    return box.clickedButton() == open;
}

void QtHost::openFolder(const std::string& folder) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(folder)));
}

std::optional<std::string> QtHost::chooseOpenFile(std::u32string_view filter) {
    return chooseFile(filter, false, m_lastFile, m_lastFile);
}

std::optional<std::string> QtHost::chooseSaveFile(std::u32string_view filter, const std::string& proposed) {
    // A proposed path is in the file system's encoding, the same that chooseFile() returns, so a
    // path from an earlier choice can be passed back in. An empty one starts the dialog at the
    // file chosen last.
    const QString start = proposed.empty() ? m_lastFile : QFile::decodeName(QByteArray::fromStdString(proposed));
    return chooseFile(filter, true, m_lastFile, start);
}

std::optional<std::string> QtHost::chooseSampleFile(std::u32string_view filter) {
    return chooseFile(filter, false, m_lastSampleFile, m_lastSampleFile);
}

std::optional<std::string> QtHost::chooseFile(std::u32string_view filter, bool save, QString& lastFile,
                                              const QString& startAt) {
    suspendBusy();
    QFileDialog dialog(dialogParent());
    ConfigureAddressFileDialog(dialog, filter, startAt, save);
    const bool accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    resumeBusy();
    if (!accepted)
        return std::nullopt;
    // `startAt` can be the very same string as `lastFile`, so it must be used before this
    // assignment. A cancelled dialog has already returned and leaves the remembered file as it
    // was.
    lastFile = dialog.selectedFiles().constFirst();
    return QFile::encodeName(lastFile).toStdString();
}

void QtHost::beep() {
    QApplication::beep();
}

// Only the outermost pair touches the cursor: true, true, false, false takes the depth through 1,
// 2, 1, 0, showing it at the first call and removing it at the last. A false at depth 0 is
// ignored, so the count cannot go negative.
void QtHost::setBusy(bool busy) {
    if (busy) {
        if (m_busyDepth++ == 0)
            resumeBusy();
    } else if (m_busyDepth > 0 && --m_busyDepth == 0) {
        suspendBusy();
    }
}

// Qt keeps override cursors on a stack; the flag makes sure this pops only the one that
// resumeBusy() pushed. The depth is left alone, which is how resumeBusy() knows whether to show
// the cursor again.
void QtHost::suspendBusy() {
    if (!m_cursorShown)
        return;
    QApplication::restoreOverrideCursor();
    m_cursorShown = false;
}

void QtHost::resumeBusy() {
    // At depth 0 a dialog shown outside busy work leaves no hourglass behind; the flag prevents a
    // second push that a single restore would not undo.
    if (m_busyDepth == 0 || m_cursorShown)
        return;
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    m_cursorShown = true;
}

} // namespace varnel
