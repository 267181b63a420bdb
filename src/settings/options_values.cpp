#include "settings/options_values.h"

#include "preview/preview_layout.h"
#include "print/print_engine.h"
#include "settings/sender_lines.h"
#include "text/conversion.h"
#include "text/number_text.h"

#include <algorithm>
#include <cmath>

namespace varnel {

namespace {

// A panel and its bar from a setting: the bar at the rounded value, the panel showing the setting as it stands
// unless the value lies outside the bar's range, when both take the nearest end of the range.
ScrolledValue Scrolled(const std::u32string& setting, ScrollRange range) {
    const double value = NumberValue(setting);
    if (value < range.min || value > range.max) {
        const int clamped = value < range.min ? range.min : range.max;
        return {ScrollPanelText(clamped), clamped};
    }
    return {setting, int(RoundHalfEven(value))};
}

bool Ticked(const std::u32string& setting) {
    return setting != U"N";
}

std::u32string YesNo(bool ticked) {
    return ticked ? U"Y" : U"N";
}

int KeisyouIndex(const std::u32string& setting) {
    for (int i = 0; i <= 8; ++i) {
        if (setting == PlainNumberText(i))
            return i;
    }
    return kNoKeisyou;
}

} // namespace

OptionsValues LoadOptions(const Settings& s) {
    OptionsValues v;
    v.CardPosV = Scrolled(s.CardPosV, kCardPosVRange);
    v.CardPosH = Scrolled(s.CardPosH, kCardPosHRange);
    v.Youshi = s.Youshi == U"H" ? 0 : 1;
    for (int e = 0; e < 6; ++e) {
        v.PrintPosV[e] = Scrolled(s.PrintPosV[e], kPrintPosRange);
        v.PrintPosH[e] = Scrolled(s.PrintPosH[e], kPrintPosRange);
    }
    v.FontName = s.FontName;
    v.FontSize = s.FontSize;
    v.PostNoKeta = s.PostNoKeta == U"5" ? 0 : 1;
    v.AddrKeta = Scrolled(s.AddrKeta, kAddrKetaRange);
    v.AddrZencyo = Scrolled(s.AddrZencyo, kAddrZencyoRange);
    v.NameZencyo = Scrolled(s.NameZencyo, kNameZencyoRange);
    v.AddrBotom = Ticked(s.AddrBotom);
    v.Sasidasi = Ticked(s.Sasidasi);
    v.SuujiHenkan = Ticked(s.SuujiHenkan);
    v.SasiPostNoWaku = s.SasiPostNoWaku == U"Y";
    v.SasiBotom = s.SasiBotom == U"Y";
    v.AddrFit = s.AddrFit == U"Y";
    v.TateGlyph = Ticked(s.TateGlyph);
    v.KanaZen = s.KanaZen == U"Y";
    for (int k = 0; k < 3; ++k)
        v.FontSizeSasi[k] = Scrolled(s.FontSizeSasi[k], kFontSizeChangeRange);
    v.FontSizeKinmu = Scrolled(s.FontSizeKinmu, kFontSizeChangeRange);
    v.FontSizeKeisyou = Scrolled(s.FontSizeKeisyou, kFontSizeChangeRange);
    v.Keisyou = KeisyouIndex(s.Keisyou);
    v.SasiPostNo = s.SasiPostNo;
    v.SasiAddr = s.SasiAddr;
    v.SasiName = s.SasiName;
    v.EijiYoko = s.EijiYoko;
    v.KanaCyo = s.KanaCyo;
    return v;
}

void StoreOptions(const OptionsValues& v, Settings& s) {
    // The conversions in force while the lines were typed, as the sender window uses them.
    const Settings inForce = s;
    s.CardPosV = SignPlaceText(v.CardPosV.value);
    s.CardPosH = SignPlaceText(v.CardPosH.value);
    s.Youshi = v.Youshi == 0 ? U"H" : U"";
    for (int e = 0; e < 6; ++e) {
        s.PrintPosV[e] = v.PrintPosV[e].text;
        s.PrintPosH[e] = v.PrintPosH[e].text;
    }
    s.FontName = v.FontName;
    s.FontSize = v.FontSize;
    s.PostNoKeta = v.PostNoKeta == 0 ? U"5" : U"7";
    s.AddrKeta = v.AddrKeta.text;
    s.AddrZencyo = v.AddrZencyo.text;
    s.NameZencyo = v.NameZencyo.text;
    s.AddrBotom = YesNo(v.AddrBotom);
    s.Sasidasi = YesNo(v.Sasidasi);
    s.SuujiHenkan = YesNo(v.SuujiHenkan);
    s.SasiPostNoWaku = YesNo(v.SasiPostNoWaku);
    // Empty is the earlier layout, so a file that never had the setting keeps its field as it was.
    s.SasiBotom = v.SasiBotom ? U"Y" : U"";
    s.AddrFit = v.AddrFit ? U"Y" : U"";
    s.TateGlyph = YesNo(v.TateGlyph);
    // Empty keeps half-width katakana as earlier versions did.
    s.KanaZen = v.KanaZen ? U"Y" : U"";
    for (int k = 0; k < 3; ++k)
        s.FontSizeSasi[k] = v.FontSizeSasi[k].text;
    s.FontSizeKinmu = v.FontSizeKinmu.text;
    s.FontSizeKeisyou = v.FontSizeKeisyou.text;
    if (v.Keisyou >= 0 && v.Keisyou <= 8)
        s.Keisyou = PlainNumberText(v.Keisyou);
    s.SasiPostNo = v.SasiPostNo;
    s.EijiYoko = v.EijiYoko;
    s.KanaCyo = v.KanaCyo;
    // A sender line changed in the page's boxes is made ready for its column as the sender window's OK does,
    // with the same conversions (converting such a line again changes nothing); a line left as it was stays
    // exactly as stored.
    const auto senderLine = [&inForce](const std::u32string& typed, std::u32string& stored) {
        if (typed != stored)
            stored = SenderLineOk(typed, inForce);
    };
    for (int i = 1; i <= 3; ++i)
        senderLine(v.SasiAddr[i], s.SasiAddr[i]);
    for (int i = 1; i <= 2; ++i)
        senderLine(v.SasiName[i], s.SasiName[i]);
}

bool OptionsOkRelaysOut(const AddressBook& book) {
    return book.NowCount.value() > 0;
}

std::u32string OptionsOkMessage(const OptionsValues& v) {
    if (v.SasiPostNoWaku && SasiPostNoBoxDigits(v.SasiPostNo).empty())
        return std::u32string(kSasiPostNoWakuMessage);
    return {};
}

std::u32string SasiPostNoBoxDigits(std::u32string_view postNo) {
    // The print engine's own rule, so that OK never passes a postcode the card would print as a line instead.
    return ZenToHan(SasiPostBoxDigits(postNo));
}

std::u32string ScrollPanelText(int value) {
    return PlainNumberText(value);
}

void StandardFont(OptionsValues& v, int group) {
    static constexpr std::u32string_view kFaces[] = {U"ＭＳ ゴシック", U"ＭＳ 明朝", U"ＭＳ 明朝"};
    static constexpr std::u32string_view kSizes[] = {U"16", U"18", U"28"};
    if (group < 0 || group > 2)
        return;
    v.FontName[group] = kFaces[group];
    v.FontSize[group] = kSizes[group];
}

void StandardAddrColumns(OptionsValues& v) {
    v.AddrKeta = {U"15", 15};
    v.AddrZencyo = {U"90", 90};
    v.AddrBotom = false;
}

void StandardNameRange(OptionsValues& v) {
    v.NameZencyo = {U"90", 90};
}

int FontSampleSize(std::u32string_view fontSize) {
    // A hand-edited size far out of any font's reach must not overflow the whole number.
    // The preview's own screen scale, so the sample is what the card shows.
    return int(PreviewFontSize(std::clamp(NumberValue(fontSize), -1000.0, 1000.0)));
}

std::u32string_view FontSampleText(int group) {
    static constexpr std::u32string_view kSamples[] = {U"123-4567", U"愛知県", U"鈴木"};
    return group >= 0 && group <= 2 ? kSamples[group] : std::u32string_view();
}

CardPicturePoint CardPicturePosition(float sheetLeft, float sheetTop, float sheetWidth, float sheetHeight, int v,
                                     int h) {
    const float top = sheetTop + float(v) * (sheetHeight / 300.0f);
    const float left = sheetLeft + float(h) * (sheetWidth / 430.0f);
    return {left, top};
}

} // namespace varnel
