/*
 * Answers which font families can stand in for a card's face, from name lists fixed in the code;
 * it never asks whether a font is installed. Two fallback lists, Mincho and Gothic, are the base,
 * and the table for the Windows names is built from them. The lookup by face and the merged list
 * of families both read that table, so a change to a fallback list reaches them all.
 */
#include "pdf/card_families.h"

#include <algorithm>

namespace varnel {

namespace {

// The letters of the names compared here, half- and full-width ("ＭＳ" and "ｍｓ" name the same face).
char32_t LetterLower(char32_t c) {
    if (c >= U'A' && c <= U'Z')
        return c - U'A' + U'a';
    // Full-width letters stay full-width: "ＭＳ" equals "ｍｓ" but not "MS".
    if (c >= U'Ａ' && c <= U'Ｚ')
        return c - U'Ａ' + U'ａ';
    return c;
}

bool SameIgnoringCase(std::u32string_view a, std::u32string_view b) {
    // The sizes are compared first because std::equal reads as many characters of `b` as `a` has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char32_t x, char32_t y) { return LetterLower(x) == LetterLower(y); });
}

bool ContainsIgnoringCase(std::u32string_view text, std::u32string_view part) {
    if (part.size() > text.size())
        return false;
    for (size_t i = 0; i + part.size() <= text.size(); ++i)
        if (SameIgnoringCase(text.substr(i, part.size()), part))
            return true;
    return false;
}

} // namespace

bool IsGothicFace(std::u32string_view face) {
    // Nothing is normalised, so the half-width katakana spelling needs its own search. A face
    // matching none of these, even an empty one, counts as Mincho.
    return face.find(U"ゴシック") != std::u32string_view::npos || ContainsIgnoringCase(face, U"Gothic") ||
           ContainsIgnoringCase(face, U"Sans") || face.find(U"ｺﾞｼｯｸ") != std::u32string_view::npos;
}

const std::vector<std::u32string>& JapaneseFallbackFaces(bool gothic) {
    static const std::vector<std::u32string> mincho = {U"IPAMincho", U"IPA明朝", U"Noto Serif CJK JP", U"IPAPMincho",
                                                       U"Noto Sans CJK JP"};
    static const std::vector<std::u32string> gothicFaces = {U"IPAGothic", U"IPAゴシック", U"Noto Sans CJK JP",
                                                            U"Noto Sans Mono CJK JP", U"IPAPGothic"};
    return gothic ? gothicFaces : mincho;
}

const std::vector<FaceSubstitution>& JapaneseFaceSubstitutions() {
    static const std::vector<FaceSubstitution> substitutions = [] {
        const std::vector<std::u32string>& mincho = JapaneseFallbackFaces(false);
        const std::vector<std::u32string>& gothic = JapaneseFallbackFaces(true);
        std::vector<std::u32string> pMincho = {U"IPAPMincho", U"IPA P明朝"};
        // The proportional names go in front of the whole Mincho list, so IPAPMincho occurs twice
        // here; its first place decides its rank.
        pMincho.insert(pMincho.end(), mincho.begin(), mincho.end());
        std::vector<std::u32string> pGothic = {U"IPAPGothic", U"IPA Pゴシック"};
        pGothic.insert(pGothic.end(), gothic.begin(), gothic.end());
        return std::vector<FaceSubstitution>{
            {U"ＭＳ 明朝", mincho},        {U"ＭＳ ゴシック", gothic}, {U"ＭＳ Ｐ明朝", pMincho},
            {U"ＭＳ Ｐゴシック", pGothic}, {U"MS Mincho", mincho},     {U"MS Gothic", gothic},
            {U"MS PMincho", pMincho},      {U"MS PGothic", pGothic},
        };
    }();
    return substitutions;
}

std::vector<std::u32string> SubstitutesOf(std::u32string_view face) {
    for (const FaceSubstitution& s : JapaneseFaceSubstitutions())
        if (SameIgnoringCase(s.name, face))
            return s.substitutes;
    return {};
}

std::vector<std::u32string> KnownCardFamilies() {
    std::vector<std::u32string> all;
    auto add = [&](const std::u32string& name) {
        // Exact comparison keeps the first occurrence: Noto Sans CJK JP, in both fallback lists,
        // is added once.
        if (std::find(all.begin(), all.end(), name) == all.end())
            all.push_back(name);
    };
    for (bool gothic : {false, true})
        for (const std::u32string& name : JapaneseFallbackFaces(gothic))
            add(name);
    for (const FaceSubstitution& s : JapaneseFaceSubstitutions())
        for (const std::u32string& name : s.substitutes)
            add(name);
    return all;
}

} // namespace varnel
