/*
 * Runs Qt's font dialog around a stored face name that may not be installed, and turns the answer
 * back into text to store. ChooseFont opens the dialog on the family InstalledFace finds, fits the
 * size box with a validator for fractions, and hands the confirmed family and size to FontToStore.
 * FontToStore calls InstalledFace again, so that it can tell an untouched preselection from a new
 * choice.
 */
#include "windows/font_chooser.h"

#include "text/number_text.h"

#include <QDoubleValidator>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLineEdit>
#include <QLocale>

#include <cmath>

namespace varnel {

QString InstalledFace(const QString& storedFace) {
    // The substitutes are kept in lower case; the chooser lists the families as the fonts spell them.
    const QStringList families = QFontDatabase::families();
    const auto installed = [&](const QString& face) {
        for (const QString& family : families) {
            if (family.compare(face, Qt::CaseInsensitive) == 0)
                return family;
        }
        return QString();
    };
    if (QString own = installed(storedFace); !own.isEmpty())
        return own;
    for (const QString& substitute : QFont::substitutes(storedFace)) {
        if (QString found = installed(substitute); !found.isEmpty())
            return found;
    }
    return storedFace;
}

std::optional<ChosenFont> FontToStore(const QString& storedFace, const QString& family, double size) {
    // Written as a negation so that NaN is refused along with zero and negative sizes.
    if (!(size > 0))
        return std::nullopt;
    const QString preselected = InstalledFace(storedFace);
    // If a substitute was preselected and the user changes only the size, the family equals the
    // preselected one and the stored name is kept. Otherwise this machine's substitute would
    // replace it for good.
    const bool kept =
        family.compare(preselected, Qt::CaseInsensitive) == 0 || family.compare(storedFace, Qt::CaseInsensitive) == 0;
    return ChosenFont{(kept ? storedFace : family).toStdU32String(), PlainNumberText(size)};
}

QLineEdit* FontChooserSizeEdit(QFontDialog& dialog) {
    // Either validator type is accepted, so the box is still found after ChooseFont has replaced
    // its validator.
    for (QLineEdit* edit : dialog.findChildren<QLineEdit*>()) {
        if (qobject_cast<const QIntValidator*>(edit->validator()) ||
            qobject_cast<const QDoubleValidator*>(edit->validator()))
            return edit;
    }
    return nullptr;
}

std::optional<ChosenFont> ChooseFont(QWidget* parent, const QString& storedFace, double pointSize) {
    QFont preselected(InstalledFace(storedFace));
    preselected.setPointSizeF(pointSize > 0 ? pointSize : 9);
    QFontDialog dialog(preselected, parent);
    dialog.setObjectName(QStringLiteral("fontChooser"));
    // Only faces that scale to any size can be printed at the size chosen.
    dialog.setOption(QFontDialog::ScalableFonts);
    QLineEdit* sizeEdit = FontChooserSizeEdit(dialog);
    if (sizeEdit) {
        auto* validator = new QDoubleValidator(1, 512, 1, sizeEdit);
        validator->setNotation(QDoubleValidator::StandardNotation);
        validator->setLocale(QLocale::c());
        sizeEdit->setValidator(validator);
        if (pointSize > 0 && pointSize != std::floor(pointSize))
            sizeEdit->setText(QString::fromStdU32String(PlainNumberText(pointSize)));
    }
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QFont chosen = dialog.selectedFont();
    double size = chosen.pointSizeF();
    if (sizeEdit) {
        bool ok = false;
        const double typed = sizeEdit->text().toDouble(&ok);
        if (ok && typed > 0)
            size = typed;
    }
    return FontToStore(storedFace, chosen.family(), size);
}

} // namespace varnel
