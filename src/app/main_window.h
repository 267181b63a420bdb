// The main window frmVARNEL: the postcard picture, the four counters with Print, Skip and Back, and the menu bar
// from which every other window opens modally. Loading it starts the program (settings, window position,
// card cells); closing it, by whatever means, stores the position and writes the settings file.
#pragma once

#include "run/print_run.h"
#include "settings/settings_writer.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <string>
#include <vector>

class QAction;
class QBoxLayout;
class QLabel;
class QMenu;
class QPushButton;
class QUrl;

namespace varnel {

class Host;
class ListCheckView;
class PostcardPicture;
class RecordListPanel;
struct ProgramState;

inline constexpr std::u32string_view kListNotFoundMessage = U"ファイルが見つかりません。\n";
inline constexpr std::u32string_view kListUnreadableMessage = U"ファイルを開けません。\n";

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    MainWindow(ProgramState& state, Host& host, PrintTarget& target, std::string settingsPath,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    // The window's load: InitSettings with the window's position, the move to the stored position (kept on a
    // visible screen), InitDisplay. False when the settings file is unusable; its message has then been shown,
    // and the window must not be shown and never writes the file.
    bool startUp();

    PrintRun& printRun() { return m_run; }
    ProgramState& state() { return m_state; }
    Host& host() { return m_host; }
    const std::string& settingsPath() const { return m_settingsWriter.path(); }

    // The one settings writer of this run (a failure is shown once per run).
    SettingsWriter& settingsWriter() { return m_settingsWriter; }
    // The settings as they are now, with the window's place and size, into the settings file through the
    // one writer: the ＯＫ of the settings dialog and of the import window call it, as exit does.
    void saveSettings();
    // The exit steps of 終了 without any question, for SIGTERM, SIGHUP and SIGINT: the settings are written,
    // unsaved list edits are let go (the list file stays as it was), and the program ends.
    void endWithoutQuestions();

    // The counter panels from the book's counters, and the record list from the book.
    void refreshCounters();
    // Asked by every way out of the program and every way of opening a list over the records: true when no
    // edits are unsaved or the user lets them go.
    bool confirmDiscardEdits();
    // A list named on the program's command line or handed over by a second start: after the unsaved-edits
    // question, opened as the open item of `kind` opens a list, without the dialog.
    void openListAt(const std::u32string& kind, const std::string& path);
    // How the manual reaches the user's browser (OpenInDesktopBrowser, through xdg-open, unless set); false
    // when no browser took it, and the program's own manual window opens instead.
    void setUrlOpener(std::function<bool(const QUrl&)> opener) { m_openUrl = std::move(opener); }

    // The record list panel beside the card (its model takes a per-record problem check); made when first
    // asked for or once the window has painted.
    RecordListPanel* recordList();
    // Runs `work` once the window's first frame is painted, in the order given, so that what the first frame
    // does not show does not hold it up; later on, at the next turn of the event loop.
    void afterFirstPaint(std::function<void()> work);
    // Shows or hides the record list; the window grows or shrinks by the panel so the card keeps its size.
    void setListVisible(bool visible);

public slots:
    void comPrint_Click();
    void comSkip_Click();
    void comBack_Click();

    void menOpenKj_Click();
    void menOpenRn_Click();
    void menOpenTs_Click();
    void menInport_Click();
    void menInportst_Click();
    void menSetsumei_Click();
    // 一覧のチェック: every problem of the list in a table; a row chosen there becomes the current record.
    void menCheck_Click();
    void menConvert_Click();
    void menHensyu_Click();
    void menPropaty_Click();
    void menTestPrint_Click();
    void menRenzoku_Click();
    void memKaniRen_Click();
    void menHelpHtml_Click();
    void menAbout_Click();
    // Back to the designed size (Ctrl+0): the card as drawn at 15 twips per pixel.
    void menDesignSize_Click();
    // The record list on or off (Ctrl+L).
    void menList_Click();
    // Asks for a record number and makes it the current record (Ctrl+G).
    void menGoTo_Click();
    // Record `index` (from 0) becomes the current one; the printed and skipped counts stay.
    void goToRecordIndex(int index);
    // Entry `i` (from 0, newest first) of the recent lists, opened with its kind and without the dialog; a
    // list that is gone is said so and dropped from the menu.
    void openRecentFile(int i);

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void runAfterFirstPaint();
    void buildControls();
    void buildMenus();
    QAction* addItem(QMenu* menu, const char* name, const QString& caption, void (MainWindow::*slot)());
    void moveToStoredPosition();
    // The client area (below the menu bar) at the smallest size its controls allow: the designed size.
    QSize designedClientSize() const;
    void resizeClientTo(QSize client);
    void resizeToStoredSize();
    void rememberRecentFile(const std::string& path);
    void rebuildRecentMenu();
    // The position into WinTop / WinLeft as plain number texts of twips, the size into WinWidth / WinHeight.
    void storePosition();
    void cardShown();

    ProgramState& m_state;
    Host& m_host;
    SettingsWriter m_settingsWriter;
    PrintRun m_run;

    // The client area: the row of card, counter column and record list, and below it whatever reports on
    // the list; m_clientLayout takes further rows under the card row.
    QBoxLayout* m_clientLayout = nullptr;
    QBoxLayout* m_cardRow = nullptr;
    PostcardPicture* m_picture = nullptr;
    RecordListPanel* m_list = nullptr;
    // What waits for the first frame on screen (afterFirstPaint), and whether that has come.
    bool m_painted = false;
    bool m_afterPaintDone = false;
    std::vector<std::function<void()>> m_afterPaint;
    ListCheckView* m_check = nullptr;
    QAction* m_menList = nullptr;
    QMenu* m_menRecent = nullptr;
    QLabel* m_txtNowCount = nullptr;
    QLabel* m_txtRecordCount = nullptr;
    QLabel* m_txtPrintCount = nullptr;
    QLabel* m_txtSkipCount = nullptr;
    QPushButton* m_comPrint = nullptr;
    QPushButton* m_comSkip = nullptr;
    QPushButton* m_comBack = nullptr;

    std::function<bool(const QUrl&)> m_openUrl;
    QPointer<QWidget> m_manual;

    bool m_started = false;
    bool m_saved = false;
};

} // namespace varnel
