#include "settings/settings.h"

#include "text/conversion.h"
#include "text/number_text.h"

#include <cmath>

namespace varnel {

std::u32string_view KeisyouText(int keisyou) {
    static constexpr std::u32string_view kTexts[] = {U"様",   U"殿",   U"君",     U"先生", U"御中",
                                                     U"さま", U"くん", U"ちゃん", U""};
    if (keisyou < 0 || keisyou > 8)
        return U"";
    return kTexts[keisyou];
}

std::u32string_view KeisyouText(const Settings& settings) {
    double v = NumberValue(settings.Keisyou);
    if (v != std::floor(v))
        return U"";
    return KeisyouText(v >= 0 && v <= 8 ? int(v) : -1);
}

void SetDefaultSettings(Settings& s, double top, double left) {
    auto inport = s.InportCols;
    s = Settings{};
    s.InportCols = inport;
    s.IniVersion = U"0.30";
    // Window positions are single-precision numbers; their text is the shortest that reads back the same.
    const auto singleText = [](double v) {
        const std::string t = ShortFloatText(float(v));
        return std::u32string(t.begin(), t.end());
    };
    s.WinTop = singleText(top);
    s.WinLeft = singleText(left);
    s.CardPosV = U"0";
    s.CardPosH = U"0";
    s.PrintPosV.fill(U"0");
    s.PrintPosH.fill(U"0");
    s.PostNoKeta = U"7";
    s.AddrKeta = U"15";
    s.AddrZencyo = U"90";
    s.NameZencyo = U"90";
    s.FontName = {U"ＭＳ ゴシック", U"ＭＳ 明朝", U"ＭＳ 明朝"};
    s.FontSize = {U"16", U"18", U"28"};
    s.FontSizeSasi = {U"0", U"0", U"0"};
    s.FontSizeKinmu = U"0";
    s.FontSizeKeisyou = U"0";
    s.AddrBotom = U"N";
    s.Sasidasi = U"N";
    s.Keisyou = U"0";
    s.EijiYoko = U"｜";
    s.KanaCyo = U"｜";
    s.SuujiHenkan = U"N";
    s.SasiPostNo = U"123-4567";
}

void SetNewFileSettings(Settings& s) {
    // Today's users print on postcards; the paper is asked for by name. Files written before the choice
    // existed hold empty and so keep printing onto the printer's own paper.
    s.Youshi = U"H";
    // New users get addresses that continue in the next column; files from before the choice keep cutting.
    s.AddrFit = U"Y";
    // New users keep who got a card beside their list; earlier files keep none until asked to.
    s.Sousin = U"Y";
    // New users get several joint names and honorifics of their own; earlier files print "／" as text.
    s.RenmeiPlus = U"Y";
    // New users' ﾔﾏﾀﾞ prints as ヤマダ; earlier files keep half-width katakana as they are.
    s.KanaZen = U"Y";
}

std::u32string TateHenkan(std::u32string_view text, const Settings& settings) {
    return TateHenkan(text, TateForms{settings.SuujiHenkan == U"Y", settings.EijiYoko, settings.KanaCyo});
}

std::u32string AddrBotomPad(std::u32string_view text, const Settings& settings) {
    return AddrBotomPad(text, NumberValue(settings.AddrKeta));
}

} // namespace varnel
