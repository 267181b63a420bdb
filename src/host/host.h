// What the program needs from the user and the platform: message boxes, the OK/Cancel question, the open and
// save dialogs, the beep and the busy pointer. The desktop implements it with Qt widgets; tests with a fake
// that answers from a script, so the core never opens a window of its own.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varnel {

// The title of every message box.
inline constexpr std::u32string_view kProgramTitle = U"ヴァーネル－３２";
// The one entry of the open and save dialogs: description and pattern separated by a vertical bar.
inline constexpr std::u32string_view kAddressFileFilter = U"ｶﾝﾏﾌｧｲﾙ(*.CSV)|*.CSV";
// The open dialogs of lists offer a second entry for every file a list may come as: comma-separated files
// and the workbooks of Excel and LibreOffice. Entries follow each other as further "description|pattern".
inline constexpr std::u32string_view kListOpenFilter =
    U"ｶﾝﾏﾌｧｲﾙ(*.CSV)|*.CSV|住所録 (*.csv *.xlsx *.ods *.xls)|*.csv *.xlsx *.ods *.xls";

class Host {
public:
    virtual ~Host() = default;

    // A message box with an OK button only.
    virtual void showMessage(std::u32string_view text) = 0;
    // A message box with OK and Cancel; true for OK.
    virtual bool askOkCancel(std::u32string_view text) = 0;
    // A message box with OK and a button "フォルダを開く"; true when that button was pressed. A host without
    // such a box shows the message alone.
    virtual bool showMessageOfferingFolder(std::u32string_view text) {
        showMessage(text);
        return false;
    }
    // Opens a folder in the desktop's file manager (after "フォルダを開く"); a host without one does nothing.
    virtual void openFolder(const std::string& folder) { (void)folder; }
    // A short list to pick one of (items differ from each other), with OK and Cancel; the index of the item
    // picked, empty when the user cancelled.
    virtual std::optional<std::size_t> chooseFromList(std::u32string_view prompt,
                                                      const std::vector<std::u32string>& items) = 0;
    // A message box with three buttons captioned as given, the last one cancelling; 0, 1 or 2 for the button
    // chosen, 2 also when the box is closed by other means.
    virtual int askThreeButtons(std::u32string_view text, std::u32string_view first, std::u32string_view second,
                                std::u32string_view cancel) = 0;
    // The open and save dialogs with a filter of the "description|pattern" form; the pattern matches names
    // in any letter case. Both start at the file chosen last in either of them during this run; the save
    // dialog proposes `proposed` instead when one is given (the loaded list's own file). Empty when the user
    // cancelled.
    virtual std::optional<std::string> chooseOpenFile(std::u32string_view filter) = 0;
    virtual std::optional<std::string> chooseSaveFile(std::u32string_view filter, const std::string& proposed = {}) = 0;
    // An open dialog for a file only looked at (the import window's sample): it starts at the file chosen last
    // in it and leaves the open and save dialogs' last file alone, so a save never proposes a sample.
    virtual std::optional<std::string> chooseSampleFile(std::u32string_view filter) { return chooseOpenFile(filter); }
    virtual void beep() = 0;
    // The busy (hourglass) pointer on or off; calls nest, so an inner "off" keeps an outer "on".
    virtual void setBusy(bool busy) = 0;
};

// The busy pointer for the lifetime of the object, so that every way out of a handler switches it off.
class BusyPointer {
public:
    explicit BusyPointer(Host& host) : m_host(host) { m_host.setBusy(true); }
    ~BusyPointer() { m_host.setBusy(false); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    Host& m_host;
};

struct FileFilter {
    std::u32string description;
    std::u32string pattern;
};
// Splits "description|pattern"; without a bar the whole text is both.
FileFilter SplitFileFilter(std::u32string_view filter);
// Splits "description|pattern|description|pattern|..." into its entries.
std::vector<FileFilter> SplitFileFilters(std::u32string_view filter);

} // namespace varnel
