#include "draw/font_map.h"

#include <QFontDatabase>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>

namespace varnel {

namespace {

const QStringList& MinchoFallbacks() {
    static const QStringList faces = {"IPAMincho", "IPA明朝", "Noto Serif CJK JP", "IPAPMincho", "Noto Sans CJK JP"};
    return faces;
}

const QStringList& GothicFallbacks() {
    static const QStringList faces = {"IPAGothic", "IPAゴシック", "Noto Sans CJK JP", "Noto Sans Mono CJK JP",
                                      "IPAPGothic"};
    return faces;
}

} // namespace

bool IsGothicFace(const QString& face) {
    return face.contains(QStringLiteral("ゴシック")) || face.contains(QStringLiteral("Gothic"), Qt::CaseInsensitive) ||
           face.contains(QStringLiteral("Sans"), Qt::CaseInsensitive) || face.contains(QStringLiteral("ｺﾞｼｯｸ"));
}

void InstallJapaneseFontSubstitutes() {
    static bool done = false;
    if (done)
        return;
    done = true;
    const QStringList families = QFontDatabase::families();
    auto install = [&](const QString& name, QStringList substitutes) {
        if (families.contains(name))
            return; // the real face is here
        QFont::insertSubstitutions(name, substitutes);
    };
    const QStringList pMincho = QStringList{"IPAPMincho", "IPA P明朝"} + MinchoFallbacks();
    const QStringList pGothic = QStringList{"IPAPGothic", "IPA Pゴシック"} + GothicFallbacks();
    install(QStringLiteral("ＭＳ 明朝"), MinchoFallbacks());
    install(QStringLiteral("ＭＳ ゴシック"), GothicFallbacks());
    install(QStringLiteral("ＭＳ Ｐ明朝"), pMincho);
    install(QStringLiteral("ＭＳ Ｐゴシック"), pGothic);
    install(QStringLiteral("MS Mincho"), MinchoFallbacks());
    install(QStringLiteral("MS Gothic"), GothicFallbacks());
    install(QStringLiteral("MS PMincho"), pMincho);
    install(QStringLiteral("MS PGothic"), pGothic);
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
    candidates += IsGothicFace(face) ? GothicFallbacks() : MinchoFallbacks();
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
        families =
            QStringList{face} + QFont::substitutes(face) + (IsGothicFace(face) ? GothicFallbacks() : MinchoFallbacks());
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
