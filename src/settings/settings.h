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

    bool operator==(const Settings&) const = default;
};

// The honorific printed after the name for Keisyou "0".."8"; empty for any other value.
std::u32string_view KeisyouText(int keisyou);
std::u32string_view KeisyouText(const Settings& settings);

// Every field to its default, the window position to (top, left) in twips; InportCols is left as it is.
void SetDefaultSettings(Settings& settings, double top, double left);

} // namespace varnel
