// The families a card face is drawn with: the face as stored when it is installed, else the faces that stand in
// for the Windows names ("ＭＳ 明朝", "ＭＳ Ｐゴシック", ...), then the Japanese faces of its kind. One list for the
// drawing with Qt and the glyph layout of our own, so both pick the same face.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace varnel {

// True when the face reads as a Gothic (sans-serif) face, false for Mincho (serif).
bool IsGothicFace(std::u32string_view face);

// The Japanese faces of the face's kind, best first.
const std::vector<std::u32string>& JapaneseFallbackFaces(bool gothic);

// The names that have stand-ins (the Windows faces), each with its stand-ins, best first; a name that is
// installed itself keeps its own face.
struct FaceSubstitution {
    std::u32string name;
    std::vector<std::u32string> substitutes;
};
const std::vector<FaceSubstitution>& JapaneseFaceSubstitutions();

// The stand-ins of `face` when it is one of those names (compared without regard to the case of its letters), else
// none.
std::vector<std::u32string> SubstitutesOf(std::u32string_view face);

// Every family name the lists above may reach, for checks that want to know the faces the card uses.
std::vector<std::u32string> KnownCardFamilies();

} // namespace varnel
