/*
 * Lets the user pick a contiguous range of record numbers and prints it, with a progress dialog
 * when more than one card is due. Two scroll bars carry the bounds; moving either one rewrites its
 * text panel and narrows the other bar's limits. The panels are what OK reads back, so an empty
 * panel also serves as the sign that no records were loaded. While printing, the run calls back
 * into this window after its cards, and the answer decides whether it goes on.
 */
#include "windows/range_print_window.h"

#include "data/address_book.h"
#include "host/host.h"
#include "run/print_run.h"
#include "text/number_text.h"
#include "ui/widgets.h"
#include "ui/window_geometry.h"

#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>

namespace varnel {

namespace {

QLabel* ValuePanel(QWidget* frame, const char* name, double left, double top) {
    auto* panel = PlaceControl(new QLabel(frame), name, left, top, 588, 276);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setAlignment(Qt::AlignCenter);
    return panel;
}

QScrollBar* RangeScrollBar(QWidget* frame, const char* name, double left, double top) {
    auto* bar = PlaceControl(new QScrollBar(Qt::Horizontal, frame), name, left, top, 972, 252);
    // A provisional upper limit: load() replaces it with the record count when there are records.
    bar->setRange(1, kRangeScrollMaximum);
    bar->setSingleStep(1);
    bar->setPageStep(10);
    bar->setValue(1);
    // The panels only show, so the range is chosen from the keyboard on the bars themselves; a scroll bar's
    // keys are inverted by default, and here Right must mean a higher number.
    bar->setFocusPolicy(Qt::StrongFocus);
    bar->setInvertedControls(false);
    return bar;
}

int PanelNumber(const QLabel* panel) {
    return RoundToInt(NumberValue(panel->text().toStdU32String()));
}

} // namespace

// Fits the previous range to the present record count. With 20 records, 8 to 30 becomes 8 to 20,
// and 25 to 30 becomes 20 to 20. The end is clamped from the new start upward, so the result is
// never reversed. A count below 1 must leave early, as std::clamp needs its lower bound not above
// its upper.
std::pair<int, int> InitialRange(std::optional<std::pair<int, int>> lastRange, int count) {
    if (!lastRange || count < 1)
        return {1, std::max(count, 1)};
    const int first = std::clamp(lastRange->first, 1, count);
    return {first, std::clamp(lastRange->second, first, count)};
}

QString RangeProgressText(int n, int m, int passedOver) {
    return QStringLiteral("%1 / %2 枚目を印刷中").arg(n).arg(m) +
           QString::fromStdU32String(PassedOverSuffix(passedOver));
}

RangePrintWindow::RangePrintWindow(PrintRun& run, const AddressBook& book, Host& host, QWidget* parent)
    : QDialog(parent), m_run(run), m_book(book), m_host(host) {
    setObjectName(QStringLiteral("frmRenzoku"));
    setWindowTitle(QStringLiteral("連続印刷"));
    setModal(true);
    setFont(WindowFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));

    auto* comCancel = PlaceControl(new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this), "comCancel", 1344, 48, 900, 348);
    auto* comOK = PlaceControl(new QPushButton(QStringLiteral("ＯＫ"), this), "comOK", 2472, 48, 900, 348);
    comOK->setDefault(true);

    auto* frame = PlaceControl(new QGroupBox(QStringLiteral("連続印刷の範囲"), this), "SSFrame1", 144, 456, 3204, 1476);
    PlaceControl(new QLabel(QStringLiteral("開　始　："), frame), "SSPanel4", 168, 432, 1020, 276);
    m_txtRezokStart = ValuePanel(frame, "txtRezokStart", 1296, 456);
    m_scrRezokStart = RangeScrollBar(frame, "scrRezokStart", 2040, 480);
    PlaceControl(new QLabel(QStringLiteral("終　了　："), frame), "SSPanel1", 216, 936, 948, 276);
    m_txtRezokEnd = ValuePanel(frame, "txtRezokEnd", 1296, 936);
    m_scrRezokEnd = RangeScrollBar(frame, "scrRezokEnd", 2040, 960);

    // The bars are connected before load(), so the values it sets already run through the change
    // handlers.
    connect(comOK, &QPushButton::clicked, this, &RangePrintWindow::comOK_Click);
    connect(comCancel, &QPushButton::clicked, this, &RangePrintWindow::comCancel_Click);
    connect(m_scrRezokStart, &QScrollBar::valueChanged, this, &RangePrintWindow::scrRezokStart_Change);
    connect(m_scrRezokEnd, &QScrollBar::valueChanged, this, &RangePrintWindow::scrRezokEnd_Change);

    setFixedSize(TwipsToPixels(3504), TwipsToPixels(2088));
    load();
}

bool RangePrintWindow::recordsLoaded() const {
    return m_book.RecordCount.value() > 0;
}

void RangePrintWindow::load() {
    if (!recordsLoaded())
        return;
    const int count = m_book.RecordCount.value();
    const auto [first, last] = InitialRange(m_run.lastRange(), count);
    m_scrRezokStart->setValue(first);
    // Written directly because valueChanged stays silent when the value does not change, as when
    // the range starts at 1.
    m_txtRezokStart->setText(Q(SignPlaceText(m_scrRezokStart->value())));
    // Setting the start can move the end bar, whose handler then lowers this maximum; the full
    // count is restored here before the end is placed.
    m_scrRezokStart->setMaximum(count);
    // A scroll bar clamps its value, so there must be room for the end before it is set; the exact
    // limit follows afterwards.
    m_scrRezokEnd->setMaximum(std::max(count, m_scrRezokEnd->maximum()));
    m_scrRezokEnd->setValue(last);
    m_txtRezokEnd->setText(Q(SignPlaceText(m_scrRezokEnd->value())));
    m_scrRezokEnd->setMaximum(count);
}

// The two bounds follow each other, so the start can never pass the end.
void RangePrintWindow::scrRezokStart_Change(int value) {
    if (!recordsLoaded())
        return;
    m_txtRezokStart->setText(Q(SignPlaceText(value)));
    // From 3 to 7, moving the start to 5 leaves the end free from 5 upward; lowering the end to 6
    // then stops the start at 6.
    m_scrRezokEnd->setMinimum(value);
}

void RangePrintWindow::scrRezokEnd_Change(int value) {
    if (!recordsLoaded())
        return;
    m_txtRezokEnd->setText(Q(SignPlaceText(value)));
    m_scrRezokStart->setMaximum(value);
}

void RangePrintWindow::comCancel_Click() {
    reject();
}

void RangePrintWindow::comOK_Click() {
    if (m_txtRezokStart->text().isEmpty()) {
        m_host.showMessage(kNoRecordMessage);
        accept();
        return;
    }
    const int first = PanelNumber(m_txtRezokStart);
    const int last = PanelNumber(m_txtRezokEnd);
    // The records the run passes over are not among the cards it counts.
    m_passedOver = m_run.passedOverIn(first, last);
    // Both bounds count: 3 to 10 with 2 passed over gives 6 cards.
    const int cards = last - first + 1 - m_passedOver;
    // Nothing the run has to say (where the first PDF went) may stand over the progress and stop the run.
    m_run.holdNotices(true);
    if (cards > 1) {
        m_progress =
            new QProgressDialog(RangeProgressText(1, cards, m_passedOver), QStringLiteral("中止"), 0, cards, this);
        m_progress->setObjectName(QStringLiteral("prgRenzoku"));
        m_progress->setWindowTitle(windowTitle());
        m_progress->setWindowModality(Qt::WindowModal);
        m_progress->setMinimumDuration(0);
        // Otherwise the dialog would reset and hide itself on reaching its maximum; comOK_Click
        // closes it instead.
        m_progress->setAutoClose(false);
        m_progress->setAutoReset(false);
        // Esc closes the dialog; it stops the run as 中止 does.
        connect(m_progress, &QDialog::rejected, m_progress, &QProgressDialog::cancel);
        m_progress->setValue(0);
        m_progress->show();
    }
    m_run.PrintRange(first, last, [this](int done, int total) { return cardDone(done, total); });
    if (m_progress) {
        m_progress->close();
        m_progress->deleteLater();
        // cardDone() takes a null pointer to mean there is no progress to update.
        m_progress = nullptr;
    }
    accept();
    m_run.holdNotices(false);
}

bool RangePrintWindow::cardDone(int done, int total) {
    if (!m_progress)
        return true;
    // The label names the card now starting: after 2 of 6 it shows 3. After the last card it stays
    // as it is.
    if (done < total)
        m_progress->setLabelText(RangeProgressText(done + 1, total, m_passedOver));
    // A modal progress dialog takes the user's clicks (and repaints the main window) while it is set.
    m_progress->setValue(done);
    // Asked after setValue(), so a cancel click handled there stops the run at this card.
    return !m_progress->wasCanceled();
}

} // namespace varnel
