/*
 * Turns the desktop program's arguments into DesktopOptions and judges whether a display can be
 * expected before Qt starts. Parsing is one pass from left to right that ends at the first error.
 * Toolkit options are stepped over, since Qt reads them itself from the same arguments; only
 * -platform leaves a mark, platformGiven, which DisplayAvailable takes as answer enough.
 */
#include "app/desktop_options.h"

#include "data/address_book.h"
#include "data/kind_option.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace varnel {

namespace {

// Options that the toolkit consumes itself; the ones with a value take the next argument with them.
constexpr std::array<std::string_view, 10> kToolkitOptionsWithValue = {
    "-platform", "-platformpluginpath", "-platformtheme",   "-plugin",      "-display",
    "-style",    "-stylesheet",         "-qwindowgeometry", "-qwindowicon", "-qwindowtitle",
};
constexpr std::array<std::string_view, 3> kToolkitFlags = {"-reverse", "-widgetcount", "-sync"};

template <size_t N> bool Contains(const std::array<std::string_view, N>& list, std::string_view s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

} // namespace

// Takes the arguments without the program name. Options are filled in along the way, so after
// false they may be half set. --help does not end the pass: a bad argument after it still fails.
bool ParseDesktopArgs(const std::vector<std::string>& args, DesktopOptions& options, std::string& error) {
    options.kind = std::u32string(file_kind::Kojin);
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // After "--", and for anything that is no option, the argument is the list ("-" alone is a file name).
        if (optionsEnded || a.empty() || a[0] != '-' || a == "-") {
            if (options.listPath) {
                error = "開くリストは1つだけ指定できます: " + a;
                return false;
            }
            options.listPath = a;
            continue;
        }
        if (a == "--") {
            optionsEnded = true;
            continue;
        }
        // Checked once for every option with a value, which keeps each ++i below in range. The
        // value is taken as it stands: --pdf-dir --help names a folder called --help.
        const bool takesValue =
            a == "--settings" || a == "--pdf-dir" || a == "--kind" || Contains(kToolkitOptionsWithValue, a);
        if (takesValue && i + 1 >= args.size()) {
            error = a + " には値が必要です";
            return false;
        }
        if (a == "--settings") {
            options.settingsPath = args[++i];
        } else if (a == "--pdf-dir") {
            options.pdfDir = args[++i];
        } else if (a == "--kind") {
            // The ++i has already moved on, so args[i] in the message is the refused value.
            const std::optional<std::u32string> kind = FileKindFromOption(args[++i]);
            if (!kind) {
                error = "--kind が不正です: " + args[i];
                return false;
            }
            options.kind = *kind;
        } else if (a == "--help" || a == "-h") {
            options.help = true;
        } else if (Contains(kToolkitOptionsWithValue, a)) {
            // Or-ed so that a later option such as -style does not clear it.
            options.platformGiven = options.platformGiven || a == "-platform";
            ++i;
        } else if (!Contains(kToolkitFlags, a)) {
            error = "不明な引数: " + a;
            return false;
        }
    }
    // An empty argument counts as the list above, so it is refused here, after the pass has
    // reported any other error.
    if ((options.settingsPath && options.settingsPath->empty()) || (options.pdfDir && options.pdfDir->empty()) ||
        (options.listPath && options.listPath->empty())) {
        error = "空のパスは指定できません";
        return false;
    }
    return true;
}

bool DisplayAvailable(const std::function<const char*(const char*)>& getenv, bool platformGiven) {
    if (platformGiven)
        return true;
    // A variable that is set but empty counts as unset.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = getenv(name);
        if (value && *value)
            return true;
    }
    return false;
}

std::string NoDisplayMessage() {
    return "varnel32: 画面がありません (DISPLAY も WAYLAND_DISPLAY も未設定です)。画面なしで使うには "
           "varnel32 --help のコマンドをお使いください。";
}

std::string DesktopUsage() {
    return "使い方: varnel32 [--settings FILE] [--pdf-dir DIR] [--kind KIND] [LIST.CSV]\n"
           "  --settings FILE    設定ファイル (既定: ~/.config/varnel32/varnel32.ini。プログラムのフォルダに\n"
           "                     varnel32.ini があればそれを使う)\n"
           "  --pdf-dir DIR      プリンタの代わりに DIR に card-0001.pdf, card-0002.pdf, ... を書き出す\n"
           "                     (プリンタがないときの既定: ドキュメントフォルダの varnel32)\n"
           "  --kind KIND        LIST.CSV の種類: 個人標準 (既定) | 個人連名 | 勤務先 | インポート\n"
           "  LIST.CSV           起動後に開くリスト。同じ設定ファイルで起動中ならそちらで開く\n"
           "コマンドライン (layout, preview, print, check) は varnel32 --help を参照してください。\n";
}

} // namespace varnel
