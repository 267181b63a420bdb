/*
 * Builds a fixed-size modal dialog with three radio buttons and writes the choice into the address
 * book at each click, not on acceptance. The buttons' clicked signals and the constructor's last
 * step both go through optFileForm_Click, which sets the checked button and FileKind together. ＯＫ
 * only closes the dialog, so the result lies in the book and not in the dialog's return code.
 */
#include "windows/file_form_window.h"

#include "data/address_book.h"
#include "editor/record_editor.h"
#include "ui/widgets.h"
#include "ui/window_geometry.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace varnel {

FileFormWindow::FileFormWindow(AddressBook& book, QWidget* parent) : QDialog(parent), m_book(book) {
    setObjectName(QStringLiteral("frmFileForm"));
    setWindowTitle(QStringLiteral("ファイルフォーマット"));
    setModal(true);
    setFont(WindowFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));

    auto* label1 = new QLabel(QStringLiteral("新規作成するファイルフォーマットを選択して下さい。"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setGeometry(TwipsRect(144, 528, 4044, 252));
    label1->setAutoFillBackground(true);
    QPalette palette = label1->palette();
    palette.setColor(QPalette::Window, QColor(192, 192, 192));
    palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
    label1->setPalette(palette);

    auto* frame = new QGroupBox(QStringLiteral("　フォーマット　"), this);
    frame->setObjectName(QStringLiteral("fraFileForm"));
    frame->setGeometry(TwipsRect(96, 816, 4092, 1356));
    const QString captions[3] = {
        QStringLiteral("個人標準　　（宛名/〒/住所１，２，３）"),
        QStringLiteral("個人連名　　（個人標準　＋　宛名連名）"),
        QStringLiteral("勤 務 先 　　（個人標準　＋　勤務先）"),
    };
    for (int i = 0; i < 3; ++i) {
        auto* option = new QRadioButton(captions[i], frame);
        option->setObjectName(QStringLiteral("optFileForm(%1)").arg(i));
        option->setGeometry(TwipsRect(192, 288 + 336 * i, 3612, 252));
        connect(option, &QRadioButton::clicked, this, [this, i] { optFileForm_Click(i); });
        m_optFileForm[i] = option;
    }

    auto* comOK = new QPushButton(QStringLiteral("ＯＫ"), this);
    comOK->setObjectName(QStringLiteral("comOK"));
    comOK->setGeometry(TwipsRect(3456, 144, 684, 300));
    comOK->setDefault(true);
    connect(comOK, &QPushButton::clicked, this, &QDialog::accept);

    setFixedSize(TwipsToPixels(4320), TwipsToPixels(2340));
    // Preselects the first layout and overwrites the FileKind the book had. It has to follow the
    // loop above, because the handler dereferences all three option pointers.
    optFileForm_Click(0);
}

void FileFormWindow::optFileForm_Click(int index) {
    // setChecked does not emit clicked, so this loop cannot re-enter the handler through the
    // connections.
    for (int i = 0; i < 3; ++i)
        m_optFileForm[i]->setChecked(i == index);
    // The index is cast unchecked, so the captions must stay in the order of the enum's values.
    m_book.FileKind = FileFormKind(index);
}

} // namespace varnel
