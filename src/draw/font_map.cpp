#include "draw/font_map.h"

#include <QFontDatabase>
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

QFont CardFont(const QString& face, double pointSize, bool bold, bool italic) {
    InstallJapaneseFontSubstitutes();
    QFont font;
    // Qt tries a family's substitutes only after the whole list, so the stored face's own substitutes
    // (the proportional IPA faces for "ＭＳ Ｐ明朝", ...) go first, then the general fallbacks.
    QStringList families{face};
    families += QFont::substitutes(face);
    families += IsGothicFace(face) ? GothicFallbacks() : MinchoFallbacks();
    families.removeDuplicates();
    font.setFamilies(families);
    font.setPointSizeF(pointSize > 0 ? pointSize : 1.0);
    font.setBold(bold);
    font.setItalic(italic);
    font.setKerning(false);
    font.setStyleHint(IsGothicFace(face) ? QFont::SansSerif : QFont::Serif);
    return font;
}

} // namespace varnel
