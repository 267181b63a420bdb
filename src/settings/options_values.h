// The settings dialog without its window: the values its controls hold, how they are filled from the settings
// record when it opens and stored back on OK, and the rules its buttons and pictures follow. The dialog only
// moves these values between this struct and its widgets, so every rule here is tested without a screen.
#pragma once

#include "data/address_book.h"
#include "settings/settings.h"

#include <array>
#include <string>
#include <string_view>

namespace varnel {

// The range of a scroll bar; every one of them steps by 1.
struct ScrollRange {
    int min;
    int max;
};
inline constexpr ScrollRange kCardPosVRange{-20, 300};
inline constexpr ScrollRange kCardPosHRange{-20, 430};
inline constexpr ScrollRange kPrintPosRange{-20, 20};
inline constexpr ScrollRange kFontSizeChangeRange{-10, 10};
inline constexpr ScrollRange kAddrKetaRange{15, 20};
inline constexpr ScrollRange kAddrZencyoRange{60, 130};
inline constexpr ScrollRange kNameZencyoRange{60, 120};

// A panel and the scroll bar that sets it.
struct ScrolledValue {
    std::u32string text;
    int value = 0;

    bool operator==(const ScrolledValue&) const = default;
};

inline constexpr int kNoKeisyou = -1;

struct OptionsValues {
    // Page 1: the card on the sheet (the boxes beside the bars only show; OK takes the bars' values).
    ScrolledValue CardPosV; // vscCardPos, txtVCardPos
    ScrolledValue CardPosH; // hscCardPos, txtHCardPos
    int Youshi = 0;         // optYoushi: 0 はがき, 1 the printer's paper

    std::array<ScrolledValue, 6> PrintPosV; // vscPrintPos(e), txtVPrintPos(e)
    std::array<ScrolledValue, 6> PrintPosH; // hscPrintPos(e), txtHPrintPos(e)
    std::array<std::u32string, 3> FontName; // txtFontName(i)
    std::array<std::u32string, 3> FontSize; // txtFontSize(i)
    int PostNoKeta = 1;                     // optPostNoKeta: 0 five digits, 1 seven

    ScrolledValue AddrKeta;
    ScrolledValue AddrZencyo;
    ScrolledValue NameZencyo;
    bool AddrBotom = false;
    bool AddrFit = false; // chkAddrFit
    bool Sasidasi = false;
    bool SuujiHenkan = false;
    bool SasiPostNoWaku = false;
    bool SasiBotom = false; // chkSasiBotom, which counts only with SasiPostNoWaku
    bool TateGlyph = true;
    bool KanaZen = false; // chkKanaZen

    std::array<ScrolledValue, 3> FontSizeSasi;
    ScrolledValue FontSizeKinmu;
    ScrolledValue FontSizeKeisyou;
    int Keisyou = kNoKeisyou; // the selected optKeisyou, or none

    std::u32string SasiPostNo;
    std::array<std::u32string, 4> SasiAddr; // [1..3]
    std::array<std::u32string, 3> SasiName; // [1..2]
    std::u32string EijiYoko;
    std::u32string KanaCyo;

    bool operator==(const OptionsValues&) const = default;
};

// The controls as the dialog opens on `settings`. A value outside its scroll bar's range (a hand-edited file)
// is clamped into it and the panel shows the clamped value, so that OK stores what the engines handle.
OptionsValues LoadOptions(const Settings& settings);
// OK: every control back into `settings`; Keisyou stays as it was when no honorific is selected.
void StoreOptions(const OptionsValues& values, Settings& settings);
// After OK the current record is laid out again, when there is one (record number above 0).
bool OptionsOkRelaysOut(const AddressBook& book);

// The message OK shows instead of closing, or empty when the values may be stored.
std::u32string OptionsOkMessage(const OptionsValues& values);
inline constexpr std::u32string_view kSasiPostNoWakuMessage = U"差出人の郵便番号は７桁で入力してください。";

// The seven half-width digits of a sender postcode that the card prints into the seven sender boxes (3 digits,
// a hyphen and 4 digits, or 7 digits, in either width); empty for any other text, which prints as one line.
std::u32string SasiPostNoBoxDigits(std::u32string_view postNo);

// The panel text a scroll bar writes when it moves.
std::u32string ScrollPanelText(int value);

// The standard buttons: one font group (face and size only), the address columns and range, the name range.
void StandardFont(OptionsValues& values, int group);
void StandardAddrColumns(OptionsValues& values);
void StandardNameRange(OptionsValues& values);

// The point size of a font group's sample for the size panel's text: Int(p x 0.78 + 0.5).
int FontSampleSize(std::u32string_view fontSize);
// The sample text of each font group.
std::u32string_view FontSampleText(int group);

// Where the card picture's top-left corner stands on page 1, in twips, for the two bars' values; the sheet's
// width stands for 430 mm and its height for 300 mm, whatever the bars' minima.
struct CardPicturePoint {
    float left;
    float top;
};
CardPicturePoint CardPicturePosition(float sheetLeft, float sheetTop, float sheetWidth, float sheetHeight, int v,
                                     int h);

} // namespace varnel
