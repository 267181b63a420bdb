// The font chooser of the settings dialog's font groups: Qt's font dialog, opened on the stored face (or the
// installed face that stands in for it) and size, giving back the face and size to store.
#pragma once

#include <QFont>
#include <QString>

#include <optional>
#include <string>

class QFontDialog;
class QLineEdit;
class QWidget;

namespace varnel {

struct ChosenFont {
    std::u32string face;
    std::u32string size;
};

// The installed family the chooser preselects for a stored face: the face itself when it is installed, else
// the first installed face that the program's font map puts in its place, else the face as it stands.
QString InstalledFace(const QString& storedFace);

// What to store for the face and size the user confirmed: the stored name while the preselected face is kept
// (so "ＭＳ 明朝" stays "ＭＳ 明朝"), the chosen family otherwise; the size as decimal text ("10.5"). Empty
// when there is no size above 0.
std::optional<ChosenFont> FontToStore(const QString& storedFace, const QString& family, double pointSize);

// Qt's chooser keeps whole sizes only; its size box is made to take one decimal ("10.5") and is read back
// from here. Null when the dialog has no such box.
QLineEdit* FontChooserSizeEdit(QFontDialog& dialog);

// Opens the chooser modally; empty when the user cancels. The dialog's objectName is "fontChooser".
std::optional<ChosenFont> ChooseFont(QWidget* parent, const QString& storedFace, double pointSize);

} // namespace varnel
