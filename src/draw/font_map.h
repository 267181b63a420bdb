// The Japanese faces that settings name ("ＭＳ 明朝", "ＭＳ ゴシック", ...) mapped to the faces installed here.
// The stored names stay as they are; a system that has the named faces uses them directly.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace varnel {

// Registers the substitutes once; call after the Gui application exists.
void InstallJapaneseFontSubstitutes();

// A font for card text: the face as stored, then Japanese fallbacks of the same kind (Mincho or
// Gothic), so that a face matching nothing never falls back to a Latin-only font. A size of 0 or
// below is drawn at 1 point.
QFont CardFont(const QString& face, double pointSize, bool bold, bool italic = false);

// The installed families a card text in `face` is drawn with, best first: the face itself when installed,
// its substitutes, then the Japanese faces of its kind. Empty when none of them is installed.
QStringList InstalledCardFamilies(const QString& face);

// True when the face reads as a Gothic (sans-serif) face, false for Mincho (serif).
bool IsGothicFace(const QString& face);

} // namespace varnel
