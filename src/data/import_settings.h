// The rules of the import settings window: its rows, the text a value panel shows for a scroll-bar value,
// a typed value, the checks of ＯＫ, and what the first lines of a sample file tell about its columns.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varnel {

struct Settings;

inline constexpr int kInportColumns = 9;
inline constexpr int kInportMaximum = 1000;
using InportValues = std::array<int, kInportColumns>; // scroll-bar values by InportCols index
// The item numbers of one setting. A setting may take several items, joined in order ("4+5+6": the address
// in three columns); an earlier version, which reads the number value of the text, sees the first.
using InportItems = std::vector<int>;

// One row of the window, top to bottom: which setting it edits and where its controls stand in twips.
struct InportRow {
    int column; // index into InportCols
    const char* label;
    const char* panel;
    const char* scroll;
    std::u32string_view caption;
    int labelLeft;
    int labelTop;
    int panelTop;
    int scrollTop;
    int designValue;
};
extern const std::array<InportRow, kInportColumns> kInportRows;

inline constexpr std::u32string_view kInportRequiredMessage = U"宛名／郵便番号／住所１／１レコードの項目数は必須です。";
inline constexpr std::u32string_view kInportNotSetMessage = U"注意！　インポートの設定はされていません．";
inline constexpr std::u32string_view kInportSampleUnreadableMessage = U"見本ファイルを読み込めませんでした。";

// A scroll-bar value as its panel shows it: a blank and the digits, or nothing for 0.
std::u32string InportPanelText(int value);
// The scroll-bar position for a stored text: its number value, rounded, kept within 0..1000.
int InportValueOfText(std::u32string_view text);
// A number typed into a value panel (half- or full-width digits, blanks around it; empty is 0), kept within
// 0..1000; nothing when it is not a whole number of 0 or more.
std::optional<int> TypedInportValue(std::u32string_view typed);

// The item numbers of a stored text: the first as the reader has always taken it (its number value, rounded;
// none when it is 0 or beyond 1000000), then each whole number after a "+".
InportItems InportItemsOfText(std::u32string_view text);
// The first item number of a stored text, 0 for none.
int InportFirstItem(std::u32string_view text);
// Items as a panel shows and the settings file keeps them: " 4" or " 4+5+6"; empty for none.
std::u32string InportItemsText(const InportItems& items);
// Item numbers typed into a value panel: one number as TypedInportValue takes it, or several joined by "+"
// (either width, blanks around), each from 1 to 1000; nothing when it is neither.
std::optional<InportItems> TypedInportItems(std::u32string_view typed);

// The import's items of several joint names (settings of our own, empty: not read): the record's honorific, the
// second and third joint names, and the joint names' honorifics, up to three item numbers with "," between
// (" 12,13,14": the first, second and third joint name's; " 12,,14" leaves the second without one).
struct InportJointItems {
    std::u32string keisyou;
    std::u32string renmei2;
    std::u32string renmei3;
    std::u32string renmeiKeisyou;

    bool any() const { return !keisyou.empty() || !renmei2.empty() || !renmei3.empty() || !renmeiKeisyou.empty(); }
    bool operator==(const InportJointItems&) const = default;
};
// The items an import reads: none unless RenmeiPlus is "Y".
InportJointItems InportJointItemsOf(const Settings& settings);
// The items as the settings hold them, for the import window.
InportJointItems StoredInportJointItems(const Settings& settings);
void StoreInportJointItems(const InportJointItems& items, Settings& settings);
// The joint names' honorific items by joint name, 0 where one has none.
using InportRenmeiKeisyouItems = std::array<int, 3>;
InportRenmeiKeisyouItems RenmeiKeisyouItemsOfText(std::u32string_view text);
// Those items as the panel shows and the settings file keeps them (" 12,13,14"); empty for none.
std::u32string RenmeiKeisyouItemsText(const InportRenmeiKeisyouItems& items);
// Up to three item numbers typed with "," between (either width, blanks around, an empty place for none), each
// from 1 to 1000; nothing when it is not that.
std::optional<InportRenmeiKeisyouItems> TypedRenmeiKeisyouItems(std::u32string_view typed);

// ＯＫ looks at the name, postcode, address-1 and items-per-record values: some but not all of them 0 is
// refused; all of them 0 is stored after a warning.
enum class InportOk { Store, WarnThenStore, Refuse };
InportOk CheckInportOk(const InportValues& values);

// The items of the first `maxLines` lines of a list, read as an import reads it.
struct InportSample {
    bool opened = false;
    std::vector<std::vector<std::u32string>> lines;
};
InportSample ReadInportSample(std::u32string_view text, int maxLines);
InportSample ReadInportSampleFile(const std::string& path, int maxLines);

} // namespace varnel
