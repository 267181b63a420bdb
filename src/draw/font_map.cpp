#include "draw/font_map.h"

#include "pdf/card_families.h"

#include <QFontDatabase>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>

namespace varnel {

namespace {

QStringList ToQt(const std::vector<std::u32string>& names) {
    QStringList list;
    for (const std::u32string& name : names)
        list.append(QString::fromStdU32String(name));
    return list;
}

QStringList FallbacksFor(const QString& face) {
    return ToQt(JapaneseFallbackFaces(IsGothicFace(face)));
}

} // namespace

bool IsGothicFace(const QString& face) {
    return IsGothicFace(std::u32string_view(face.toStdU32String()));
}

void InstallJapaneseFontSubstitutes() {
    static bool done = false;
    if (done)
        return;
    done = true;
    const QStringList families = QFontDatabase::families();
    for (const FaceSubstitution& s : JapaneseFaceSubstitutions()) {
        const QString name = QString::fromStdU32String(s.name);
        if (!families.contains(name)) // else the real face is here
            QFont::insertSubstitutions(name, ToQt(s.substitutes));
    }
}

QStringList InstalledCardFamilies(const QString& face) {
    // Asked for every card text, so each face's answer is kept; the map may be read from a drawing thread.
    static QMutex mutex;
    static QHash<QString, QStringList> known;
    QMutexLocker lock(&mutex);
    const auto found = known.constFind(face);
    if (found != known.constEnd())
        return *found;
    InstallJapaneseFontSubstitutes();
    // Qt tries a family's substitutes only after the whole list, so the stored face's own substitutes
    // (the proportional IPA faces for "ＭＳ Ｐ明朝", ...) go first, then the general fallbacks.
    QStringList candidates{face};
    candidates += QFont::substitutes(face);
    candidates += FallbacksFor(face);
    QStringList installed;
    for (const QString& family : candidates) {
        // hasFamily knows a family by any of its names ("IPA明朝" as well as "IPAMincho").
        if (!family.isEmpty() && !installed.contains(family, Qt::CaseInsensitive) && QFontDatabase::hasFamily(family))
            installed.append(family);
    }
    known.insert(face, installed);
    return installed;
}

QFont CardFont(const QString& face, double pointSize, bool bold, bool italic) {
    QFont font;
    // Only installed families reach the font: Qt would sort every installed font by likeness for each name
    // it does not find before going on down the list, and that sort grows with the fonts the user has.
    // The first installed one is what Qt ended up with anyway. With none installed, the list as it stands.
    QStringList families = InstalledCardFamilies(face);
    if (families.isEmpty()) {
        families = QStringList{face} + QFont::substitutes(face) + FallbacksFor(face);
        families.removeDuplicates();
    }
    font.setFamilies(families);
    font.setPointSizeF(pointSize > 0 ? pointSize : 1.0);
    font.setBold(bold);
    font.setItalic(italic);
    font.setKerning(false);
    font.setStyleHint(IsGothicFace(face) ? QFont::SansSerif : QFont::Serif);
    return font;
}

} // namespace varnel
