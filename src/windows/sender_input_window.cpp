/*
 * Builds the dialog in which the sender's postcode, three address lines and two name lines are
 * edited as ordinary text, and turns what was typed back into settings form. The constructor lays
 * out the boxes and fills them from a copy of the caller's lines. That copy is kept so OK can tell
 * an untouched multi-line box from an edited one. On OK the boxes are read afresh, passed through
 * the conversion with the settings, and stored for the caller before the dialog closes. The
 * settings are held by reference, so they must outlive the window.
 */
#include "windows/sender_input_window.h"

#include "draw/font_map.h"
#include "ui/widgets.h"
#include "ui/window_geometry.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace varnel {

namespace {

// A settings text as a box shows it: CR LF and lone CR become the box's own line break.
QString BoxForm(const std::u32string& text) {
    QString s = Q(text);
    // The pair has to go first: "a\r\nb" becomes "a\nb", whereas replacing lone CRs first would
    // leave "a\n\nb".
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

// A multi-line box one line high, as the window was designed; Enter breaks the line inside it.
QPlainTextEdit* LineBox(QWidget* parent, const char* name, const QFont& font, QRect rect) {
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setFont(font);
    // Tab moves on to the next box instead of putting a tab character into the sender's text.
    box->setTabChangesFocus(true);
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->document()->setDocumentMargin(1);
    box->setGeometry(rect);
    return box;
}

} // namespace

std::u32string MultiLineBoxText(const QPlainTextEdit& box, const std::u32string& loaded) {
    const QString shown = box.toPlainText();
    // Compares in box form because showing a text loses which kind of break it had. A loaded
    // "A\rB" shows as "A\nB" and, untouched, returns with its lone CR; with a C typed at the end
    // it returns as "A\r\nBC".
    if (shown == BoxForm(loaded))
        return loaded;
    QString text = shown;
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text.toStdU32String();
}

void SetMultiLineBoxText(QPlainTextEdit& box, const std::u32string& text) {
    box.setPlainText(BoxForm(text));
}

SenderInputWindow::SenderInputWindow(const Settings& settings, const SenderLines& current, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_loaded(current) {
    setObjectName(QStringLiteral("frmSasidasiInput"));
    setWindowTitle(QStringLiteral("差出人"));
    setModal(true);
    const QFont font = WindowFont(QStringLiteral("ＭＳ Ｐゴシック"), 9);
    setFont(font);
    // Must come before the buttons and boxes, whose positions are worked out from width().
    setFixedSize(TwipsToPixels(5496), TwipsToPixels(2232));

    auto* comOK = new QPushButton(QStringLiteral("ＯＫ"), this);
    comOK->setObjectName(QStringLiteral("comOK"));
    comOK->setGeometry(width() - 6 - 64, 4, 64, 22);
    comOK->setDefault(true);
    auto* comCancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    comCancel->setObjectName(QStringLiteral("comCancel"));
    comCancel->setGeometry(comOK->x() - 4 - 64, 4, 64, 22);
    // With the focus on this button, Enter still goes to the default ＯＫ.
    comCancel->setAutoDefault(false);
    connect(comOK, &QPushButton::clicked, this, &SenderInputWindow::comOK_Click);
    connect(comCancel, &QPushButton::clicked, this, &SenderInputWindow::comCancel_Click);

    const QFont gothic9 = CardFont(QStringLiteral("ＭＳ ゴシック"), 9, false);
    const QFont mincho9 = CardFont(QStringLiteral("ＭＳ 明朝"), 9, false);
    const QFont mincho12 = CardFont(QStringLiteral("ＭＳ 明朝"), 12, false);
    const int boxLeft = width() - 3 - TwipsToPixels(4428);
    // The labels share what the wide address boxes leave of the window.
    QFont labelFont = font;
    labelFont.setPointSizeF(8);
    int y = 30;
    // Takes y by reference, so a label lands on the current row only if it is called before y is
    // advanced. The rows start at 30, 49, 68, 87, 106 and 128.
    const auto label = [&](const char* text, int height) {
        auto* l = new QLabel(QString::fromUtf8(text), this);
        l->setFont(labelFont);
        l->setGeometry(1, y, boxLeft - 3, height);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    };

    label("郵便番号：", 18);
    m_txtSasiPostNo = new QLineEdit(this);
    m_txtSasiPostNo->setObjectName(QStringLiteral("txtSasiPostNo"));
    m_txtSasiPostNo->setFont(gothic9);
    m_txtSasiPostNo->setGeometry(boxLeft, y, 96, 18);
    y += 19;
    const char* addrLabels[] = {"住　所　１：", "住　所　２：", "住　所　３："};
    for (int i = 0; i < 3; ++i) {
        label(addrLabels[i], 18);
        // Needs to live only for this pass, since LineBox copies the name into a QString.
        const QByteArray name = "txtSasiAddr" + QByteArray::number(i + 1);
        m_txtSasiAddr[i] = LineBox(this, name.constData(), mincho9, QRect(boxLeft, y, TwipsToPixels(4428), 18));
        y += 19;
    }
    const char* nameLabels[] = {"宛　　　名：", "連　　　名："};
    for (int i = 0; i < 2; ++i) {
        label(nameLabels[i], 21);
        const QByteArray name = "txtSasiName" + QByteArray::number(i + 1);
        m_txtSasiName[i] = LineBox(this, name.constData(), mincho12, QRect(boxLeft, y, TwipsToPixels(4044), 21));
        y += 22;
    }

    // The postcode takes part so the two windows never disagree about it; it goes back as typed.
    m_txtSasiPostNo->setText(Q(current.PostNo));
    for (int i = 0; i < 3; ++i)
        SetMultiLineBoxText(*m_txtSasiAddr[i], current.Addr[i]);
    for (int i = 0; i < 2; ++i)
        SetMultiLineBoxText(*m_txtSasiName[i], current.Name[i]);
    // Until OK is pressed, and after a cancel, result() gives the starting lines unconverted.
    m_result = current;
}

// Each multi-line box is paired with the loaded line of the same index, so one edited line leaves
// the breaks of the others alone.
SenderLines SenderInputWindow::typed() const {
    SenderLines lines;
    lines.PostNo = m_txtSasiPostNo->text().toStdU32String();
    for (int i = 0; i < 3; ++i)
        lines.Addr[i] = MultiLineBoxText(*m_txtSasiAddr[i], m_loaded.Addr[i]);
    for (int i = 0; i < 2; ++i)
        lines.Name[i] = MultiLineBoxText(*m_txtSasiName[i], m_loaded.Name[i]);
    return lines;
}

void SenderInputWindow::comOK_Click() {
    // Set before accept(), which ends the dialog and lets the caller read result().
    m_result = SenderLinesOk(typed(), m_settings);
    accept();
}

void SenderInputWindow::comCancel_Click() {
    reject();
}

} // namespace varnel
