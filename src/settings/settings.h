// The settings record: everything that shapes a card, the import column mapping and the main window's
// position. Every field is text, as the settings file holds it; users take the number value where needed.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace varnel {

class AddressBook;

// Index of a printed element into PrintPosV / PrintPosH.
enum PrintElement { kElemPostNo = 0, kElemAddr = 1, kElemName = 2, kElemSasi = 3, kElemKinmu = 4, kElemKeisyou = 5 };

struct Settings {
    std::u32string IniVersion;
    std::u32string Reserved1;
    std::u32string Reserved2;
    std::u32string WinTop;
    std::u32string WinLeft;
    std::u32string CardPosV;
    std::u32string CardPosH;
    std::array<std::u32string, 6> PrintPosV;
    std::array<std::u32string, 6> PrintPosH;
    std::u32string PostNoKeta;
    std::u32string AddrKeta;
    std::u32string AddrZencyo;
    std::u32string NameZencyo;
    std::array<std::u32string, 3> FontName;
    std::array<std::u32string, 3> FontSize;
    std::array<std::u32string, 3> FontSizeSasi;
    std::u32string FontSizeKinmu;
    std::u32string FontSizeKeisyou;
    std::array<std::u32string, 9> InportCols;
    std::u32string AddrBotom;
    std::u32string Sasidasi;
    std::u32string Keisyou;
    std::u32string EijiYoko;
    std::u32string KanaCyo;
    std::u32string SuujiHenkan;
    std::u32string SasiPostNo;
    std::array<std::u32string, 4> SasiAddr; // [1..3]; [0] unused
    std::array<std::u32string, 3> SasiName; // [1..2]; [0] unused

    // Settings of our own, kept in the free fields of lines 7 and 8 (see kOwnSettingsFields); an empty value
    // always means the default, so a file written before a setting existed reads as it did.
    std::u32string TateGlyph;           // "N": columns without the font's vertical forms
    std::u32string SasiPostNoWaku;      // "Y": sender postcode into the seven sender boxes
    std::u32string InportHeader;        // "Y": an import skips the file's first line
    std::u32string WinWidth;            // main window size in twips; empty: designed size
    std::u32string WinHeight;           //
    std::u32string ListVisible;         // "Y": the record list panel is shown
    std::u32string Youshi;              // "H": Japanese postcard paper; else the printer's default paper
    std::u32string AddrFit;             // "Y": a long address continues in the next column; else cut
    std::u32string SasiBotom;           // "Y": with the sender boxes, the sender block ends 3 mm above them
    std::u32string RenmeiPlus;          // "Y": up to three joint names ("／"), honorifics of one's own in brackets
    std::u32string InportKeisyou;       // import: item number of the record's own honorific; empty: none
    std::u32string InportRenmei2;       // import: item numbers of the second and third joint names
    std::u32string InportRenmei3;       //
    std::u32string InportRenmeiKeisyou; // import: up to three item numbers, "," between, of the joint honorifics
    std::array<std::u32string, 4> RecentFile; // newest first; each "kind<TAB>path"
    std::u32string Sousin;                    // "Y": keep the sent/received record beside the list
    std::u32string InportBikou;               // import: item number of a notes column (喪中, 送らない, ...)
    std::u32string KanaZen;                   // "Y": half-width katakana become full-width, voiced marks joined

    bool operator==(const Settings&) const = default;
};

// Where the settings of our own live in the file: line (1-based), field (1-based), name, meaning of empty.
struct OwnSettingsField {
    int line;
    int field;
    std::u32string Settings::*member;
    int index; // into RecentFile for the array entries, else -1
    const char* name;
    const char* emptyMeans;
};
inline constexpr OwnSettingsField kOwnSettingsFields[] = {
    {7, 1, &Settings::TateGlyph, -1, "TateGlyph", "vertical forms on"},
    {7, 2, &Settings::SasiPostNoWaku, -1, "SasiPostNoWaku", "sender postcode as one line"},
    {7, 3, &Settings::InportHeader, -1, "InportHeader", "no header line skipped"},
    {7, 4, &Settings::WinWidth, -1, "WinWidth", "designed width"},
    {7, 5, &Settings::WinHeight, -1, "WinHeight", "designed height"},
    {7, 6, &Settings::ListVisible, -1, "ListVisible", "record list hidden"},
    {7, 7, &Settings::Youshi, -1, "Youshi", "printer's default paper"},
    {7, 8, &Settings::AddrFit, -1, "AddrFit", "long addresses cut at the column's end"},
    {7, 9, &Settings::SasiBotom, -1, "SasiBotom", "sender block hangs from its usual top"},
    {7, 12, &Settings::RenmeiPlus, -1, "RenmeiPlus", "one joint name; brackets and \"／\" print as text"},
    {8, 1, nullptr, 0, "RecentFile1", "none"},
    {8, 2, nullptr, 1, "RecentFile2", "none"},
    {8, 3, nullptr, 2, "RecentFile3", "none"},
    {8, 4, nullptr, 3, "RecentFile4", "none"},
    {7, 10, &Settings::Sousin, -1, "Sousin", "no sent/received record kept"},
    {8, 9, &Settings::InportBikou, -1, "InportBikou", "no notes column"},
    {7, 11, &Settings::KanaZen, -1, "KanaZen", "half-width katakana stay half-width"},
    {8, 5, &Settings::InportKeisyou, -1, "InportKeisyou", "no honorific item read"},
    {8, 6, &Settings::InportRenmei2, -1, "InportRenmei2", "no second joint name read"},
    {8, 7, &Settings::InportRenmei3, -1, "InportRenmei3", "no third joint name read"},
    {8, 8, &Settings::InportRenmeiKeisyou, -1, "InportRenmeiKeisyou", "no joint honorifics read"},
};
inline constexpr int kOwnSettingsFieldsPerLine = 12;

// The honorific printed after the name for Keisyou "0".."8"; empty for any other value.
std::u32string_view KeisyouText(int keisyou);
std::u32string_view KeisyouText(const Settings& settings);

// Every field to its default, the window position to (top, left) in twips; InportCols is left as it is.
void SetDefaultSettings(Settings& settings, double top, double left);

// TateHenkan and AddrBotomPad (text/conversion.h) with what these settings give them: SuujiHenkan, EijiYoko
// and KanaCyo; AddrKeta's number value (a hand-edited one that is not a number reads as its number value).
std::u32string TateHenkan(std::u32string_view text, const Settings& settings);
std::u32string AddrBotomPad(std::u32string_view text, const Settings& settings);
// What a settings file the program creates holds beyond the defaults: the choices of our own whose empty value
// keeps the behaviour of earlier files but which new users should start with.
void SetNewFileSettings(Settings& settings);

} // namespace varnel
