/*
 * Builds a small modal dialog entirely in its constructor: centred labels above one centred
 * button, stacked by a vertical layout. The dialog owns its labels, button and layouts and deletes
 * them with itself, so no pointers are kept.
 */
#include "windows/about_box.h"

#include "host/host.h"
#include "ui/widgets.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace varnel {

QString ProgramVersionText() {
    // The version macro must expand to a quoted string literal, since it is joined to "Version "
    // at compile time.
    return QStringLiteral("Version " VARNEL_VERSION);
}

AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
    setModal(true);
    const QFont font = WindowFont(QStringLiteral("ＭＳ Ｐゴシック"), 10.2);
    setFont(font);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 12);
    layout->setSpacing(6);

    auto* labName = new QLabel(QString::fromStdU32String(std::u32string(kProgramTitle)), this);
    labName->setObjectName(QStringLiteral("labName"));
    // A copy, so that the larger bold type applies to the name alone and the other labels keep the
    // dialog's font.
    QFont nameFont = font;
    nameFont.setPointSizeF(16);
    nameFont.setBold(true);
    labName->setFont(nameFont);
    labName->setAlignment(Qt::AlignCenter);
    layout->addWidget(labName);

    auto* labPurpose = new QLabel(QStringLiteral("はがき宛名の縦書き印刷"), this);
    labPurpose->setAlignment(Qt::AlignCenter);
    layout->addWidget(labPurpose);

    auto* labVersion = new QLabel(ProgramVersionText(), this);
    labVersion->setObjectName(QStringLiteral("labVersion"));
    labVersion->setAlignment(Qt::AlignCenter);
    layout->addWidget(labVersion);

    auto* buttons = new QHBoxLayout;
    // Equal stretches on both sides of the button keep it centred.
    buttons->addStretch();
    auto* comOK = new QPushButton(QStringLiteral("ＯＫ"), this);
    comOK->setObjectName(QStringLiteral("comOK"));
    comOK->setDefault(true);
    connect(comOK, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(comOK);
    buttons->addStretch();
    layout->addSpacing(6);
    layout->addLayout(buttons);

    setMinimumWidth(260);
    // The dialog takes its size from the layout, so it follows the font and the user cannot resize
    // it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace varnel
