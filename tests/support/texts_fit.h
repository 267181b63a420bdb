// Finds the captions a window cuts: wrapped texts lower than they need, one-line texts and the captions of
// check and option buttons narrower than they need, and such controls that stick out of their frame; and the
// controls a user could not use as a window opens. Window tests compare the lists with empty ones, so a
// failure names every cut text and every control out of reach.
#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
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

// Of the named controls, those a user could not use: missing, hidden, disabled, not wholly inside the window,
// or a text box whose text is wider than the box.
inline QStringList UnusableControls(const QWidget& window, const QStringList& names) {
    QStringList unusable;
    for (const QString& name : names) {
        const auto* w = window.findChild<const QWidget*>(name);
        if (!w)
            unusable << name + QStringLiteral(": missing");
        else if (!w->isVisibleTo(&window))
            unusable << name + QStringLiteral(": hidden");
        else if (!w->isEnabled())
            unusable << name + QStringLiteral(": disabled");
        else if (!window.rect().contains(QRect(w->mapTo(&window, QPoint(0, 0)), w->size())))
            unusable << name + QStringLiteral(": outside the window");
        else if (const auto* box = qobject_cast<const QLineEdit*>(w)) {
            const int needed = box->fontMetrics().horizontalAdvance(box->text());
            if (needed > box->contentsRect().width())
                unusable
                    << name +
                           QStringLiteral(": %1 wide, its text needs %2").arg(box->contentsRect().width()).arg(needed);
        }
    }
    return unusable;
}

} // namespace varnel::testing
