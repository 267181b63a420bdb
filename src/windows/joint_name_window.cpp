/*
 * Shows a modal dialog of fixed size with one text field and hands its text to the address book.
 * The field is filled from the book's KaniRenmeiText when the dialog is built, and the dialog
 * keeps no other copy. OK passes the text on first and then has the print run show the current
 * card; Cancel tells the book to cancel and leaves the field unread. Book and run are held by
 * reference and must outlive the dialog.
 */
#include "windows/joint_name_window.h"

#include "data/address_book.h"
#include "run/print_run.h"
#include "ui/widgets.h"
#include "ui/window_geometry.h"

#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace varnel {

namespace {

QLabel* ColouredLabel(QWidget* frame, const char* name, const QString& text, const QColor& colour, double l, double t,
                      double w, double h) {
    auto* label = PlaceControl(new QLabel(text, frame), name, l, t, w, h);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

} // namespace

JointNameWindow::JointNameWindow(AddressBook& book, PrintRun& run, QWidget* parent)
    : QDialog(parent), m_book(book), m_run(run) {
    setObjectName(QStringLiteral("frmKaniRenmei"));
    setWindowTitle(QStringLiteral("簡易宛名連名"));
    setModal(true);
    setFont(WindowFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));

    auto* comCancel = PlaceControl(new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this), "comCancel", 2568, 72, 900, 348);
    auto* comOK = PlaceControl(new QPushButton(QStringLiteral("ＯＫ"), this), "comOK", 3672, 72, 900, 348);
    comOK->setDefault(true);

    auto* frame = PlaceControl(new QGroupBox(QStringLiteral("簡易宛名連名"), this), "SSFrame1", 144, 504, 4452, 2004);
    auto* label = PlaceControl(new QLabel(QStringLiteral("連　名　："), frame), "SSPanel4", 192, 384, 1020, 276);
    label->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    m_txtKaniRenmei = PlaceControl(new QLineEdit(frame), "txtKaniRenmei", 1272, 384, 2484, 300);
    m_txtKaniRenmei->setFont(WindowFont(QStringLiteral("ＭＳ 明朝"), 10.2));
    ColouredLabel(frame, "SSPanel3", QStringLiteral("◎宛名の名字（氏）と同じ桁数の全角スペースを指定してください。"),
                  QColor(0, 0, 255), 288, 768, 3948, 420);
    ColouredLabel(frame, "SSPanel2",
                  QStringLiteral("※特に宛名と連名の桁数が異なる場合は試し印刷で充分確認してください。"),
                  QColor(255, 0, 0), 288, 1200, 3972, 564);

    connect(comOK, &QPushButton::clicked, this, &JointNameWindow::comOK_Click);
    connect(comCancel, &QPushButton::clicked, this, &JointNameWindow::comCancel_Click);

    m_txtKaniRenmei->setText(QString::fromStdU32String(m_book.KaniRenmeiText));
    setFixedSize(TwipsToPixels(4752), TwipsToPixels(2676));
}

void JointNameWindow::comOK_Click() {
    // The book takes the text before ShowCard runs, so that the card is drawn with it. With an
    // empty book there is no card to show, yet the text is still taken.
    m_book.setSimpleJointName(m_txtKaniRenmei->text().toStdU32String());
    if (m_book.NowCount.value() > 0)
        m_run.ShowCard(m_book.currentIndex());
    accept();
}

void JointNameWindow::comCancel_Click() {
    // What was typed is not read, so it goes with the field; a window built later starts again
    // from the book's text.
    m_book.cancelSimpleJointName();
    reject();
}

} // namespace varnel
