#include "ui/widgets.h"

#include "draw/font_map.h"
#include "ui/window_geometry.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>

namespace varnel {

QString Q(std::u32string_view text) {
    return QString::fromStdU32String(std::u32string(text));
}

QFont WindowFont(const QString& storedFace, double pointSize) {
    // Named by the installed face before the font is made: for a name it does not find, Qt sorts every installed
    // font by likeness before it tries the substitutes, and that sort grows with the fonts the user has. With
    // none of the face's kind installed, the stored name as it stands.
    QFont font(InstalledCardFamilies(storedFace).value(0, storedFace));
    font.setPointSizeF(pointSize);
    return font;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& caption, double left, double top, double width,
                    double height) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(TwipsRect(left, top, width, height));
    // Enter in a box must not press a button.
    button->setAutoDefault(false);
    return button;
}

QPushButton* Button(QWidget* parent, const QString& name, const QString& caption, QRect rect) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    button->setGeometry(rect);
    return button;
}

QLabel* Label(QWidget* parent, const QString& text, double left, double top, double width, double height) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(TwipsRect(left, top, width, height));
    return label;
}

QLabel* Label(QWidget* parent, const QString& text, QRect rect, Qt::Alignment align) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(align);
    label->setGeometry(rect);
    return label;
}

} // namespace varnel
