// Finds the captions a window cuts: wrapped texts lower than they need, one-line texts and the captions of
// check and option buttons narrower than they need, and such controls that stick out of their frame. Window
// tests compare the list with an empty one, so a failure names every cut text.
#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QStringList>
#include <QWidget>

namespace varnel::testing {

inline QStringList CutTexts(const QWidget& window) {
    QStringList cut;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        auto* label = qobject_cast<QLabel*>(w);
        auto* button = qobject_cast<QAbstractButton*>(w);
        const bool captioned =
            (label && !label->text().isEmpty()) || qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w);
        if (!captioned || !w->isVisibleTo(&window))
            continue;
        const QString what = (w->objectName().isEmpty() ? QString() : w->objectName() + QLatin1Char(' ')) +
                             (label ? label->text() : button->text());
        if (!w->parentWidget()->rect().contains(w->geometry()))
            cut << what + QStringLiteral(": outside its frame");
        if (label && label->wordWrap()) {
            const int needed = label->heightForWidth(label->width());
            if (needed > label->height())
                cut << what + QStringLiteral(": %1 high, needs %2").arg(label->height()).arg(needed);
        } else if (label) {
            for (const QString& line : label->text().split(QLatin1Char('\n'))) {
                const int needed = label->fontMetrics().horizontalAdvance(line);
                if (needed > label->contentsRect().width())
                    cut << what + QStringLiteral(": %1 wide, needs %2").arg(label->contentsRect().width()).arg(needed);
            }
        } else if (button->sizeHint().width() > button->width()) {
            cut << what + QStringLiteral(": %1 wide, needs %2").arg(button->width()).arg(button->sizeHint().width());
        }
    }
    return cut;
}

} // namespace varnel::testing
