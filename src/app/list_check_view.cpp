/*
 * Shows what the list checker finds, in three places fed by the same problem records. For the card
 * on show, cardShown() gathers the problems, writes their summary to the status line and turns the
 * cut ones into red bars over the picture. For the whole list, showCheckWindow() collects the
 * sender's and each entry's problems into a modal table and passes the chosen entry back to its
 * caller. Problems number their records from 1 while entries count from 0, so the code shifts by
 * one wherever the two meet.
 */
#include "app/list_check_view.h"

#include "app/postcard_picture.h"
#include "app/program_state.h"
#include "draw/postcard_painter.h"
#include "host/host.h"
#include "run/print_run.h"
#include "ui/widgets.h"
#include "ui/window_geometry.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace varnel {

namespace {

// The card's bottom edge in the picture, and how far up from it a bar reaches.
constexpr double kCardBottomTwips = 144 + 5532;
constexpr double kBarTwips = 45;

// The line under the card. A first problem too long for the line is cut short with "…", but the count of the
// others ("ほか２件") always shows; the whole text stays the label's text and its tool tip.
class StatusLine : public QLabel {
public:
    explicit StatusLine(QWidget* parent) : QLabel(parent) {}

    // `count` must be the very end of `text`, or empty: StatusLineText takes that many characters
    // off the end before it shortens the rest.
    void setSummary(const QString& text, const QString& count) {
        m_count = count;
        setText(text);
        setToolTip(text);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        // Calls the frame's painting and not QLabel's, which would draw the full text as well,
        // under the shortened one.
        QFrame::paintEvent(event);
        const QRect area = contentsRect().adjusted(margin(), 0, -margin(), 0);
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(area, int(alignment() | Qt::TextSingleLine),
                         StatusLineText(QFontMetrics(font()), text(), m_count, area.width()));
    }

private:
    QString m_count;
};

} // namespace

// With 200 pixels and a count 50 wide, the first part is elided to 150 and the count follows it.
// When the count alone is wider than the line, the room is held at 0 and not negative. An empty
// count simply elides the whole text.
QString StatusLineText(const QFontMetrics& metrics, const QString& text, const QString& count, int width) {
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    const QString first = text.left(text.size() - count.size());
    const int room = std::max(0, width - metrics.horizontalAdvance(count));
    return metrics.elidedText(first, Qt::ElideRight, room) + count;
}

QRectF CutMarkRect(const PreviewLayout& layout, ProblemField field) {
    CellGroup group;
    switch (field) {
    case ProblemField::Addr1:
        group = CellGroup::Addr1;
        break;
    case ProblemField::Addr2:
        group = CellGroup::Addr2;
        break;
    case ProblemField::Addr3:
        group = CellGroup::Addr3;
        break;
    case ProblemField::Kinmu:
        group = CellGroup::Kinmu;
        break;
    case ProblemField::Name:
        group = CellGroup::Name;
        break;
    case ProblemField::Renmei:
        group = CellGroup::Renmei;
        break;
    default:
        return {};
    }
    // Under the field's last column: a line that continues is cut where its last column ends.
    int last = 0;
    // Columns without a caption are passed over, so the bar goes under the last column that
    // carries text; with no captions at all it falls back to column 0.
    for (int i = 0, n = layout.cellsIn(group); i < n; ++i)
        if (!layout.cell(group, i).caption.empty())
            last = i;
    const PreviewCell& cell = layout.cell(group, last);
    // The bar runs from 5631 to 5676 twips, ending exactly on the card's bottom edge.
    return QRectF(cell.left, kCardBottomTwips - kBarTwips, cell.width, kBarTwips);
}

// The overlay is a child of the picture and covers it fully, so it must let the mouse through for
// the picture to keep getting its clicks. It watches the picture's events because a child widget
// does not follow its parent's size by itself.
CutMarks::CutMarks(PostcardPicture& picture) : QWidget(&picture), m_picture(picture) {
    setObjectName(QStringLiteral("picCutMarks"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(picture.rect());
    picture.installEventFilter(this);
}

void CutMarks::setMarks(std::vector<QRectF> twips) {
    if (twips == m_marks)
        return;
    m_marks = std::move(twips);
    update();
}

bool CutMarks::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_picture && event->type() == QEvent::Resize)
        setGeometry(m_picture.rect());
    // The resize is only observed here and goes on to the picture as usual.
    return QWidget::eventFilter(watched, event);
}

void CutMarks::paintEvent(QPaintEvent*) {
    if (m_marks.empty())
        return;
    QPainter painter(this);
    painter.setTransform(m_picture.cardTransform());
    for (const QRectF& mark : m_marks) {
        // The marks come in twips, but the card transform is applied to pixels of the designed
        // picture, so the division has to come first.
        const QRectF px(mark.x() / kTwipsPerPixel, mark.y() / kTwipsPerPixel, mark.width() / kTwipsPerPixel,
                        mark.height() / kTwipsPerPixel);
        painter.fillRect(px, QColor(255, 0, 0));
    }
}

CheckWindow::CheckWindow(const AddressBook& book, const std::vector<ListProblem>& problems, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmCheck"));
    setWindowTitle(QStringLiteral("一覧のチェック"));
    auto* layout = new QVBoxLayout(this);

    int records = 0;
    int last = -1;
    // Counts a record each time the number changes, so the problems of one record must stand
    // together: 3, 3, 7 makes two records.
    for (const ListProblem& p : problems) {
        if (p.record != last)
            ++records;
        last = p.record;
    }
    auto* summary = new QLabel(this);
    summary->setObjectName(QStringLiteral("labSummary"));
    summary->setText(problems.empty()
                         ? Q(kNoProblemsText)
                         : QStringLiteral("%1件の問題があります（%2レコード）。").arg(problems.size()).arg(records));
    layout->addWidget(summary);

    m_grdProblems = new QTableWidget(int(problems.size()), 4, this);
    m_grdProblems->setObjectName(QStringLiteral("grdProblems"));
    m_grdProblems->setHorizontalHeaderLabels(
        {QStringLiteral("レコード"), QStringLiteral("氏名"), QStringLiteral("項目"), QStringLiteral("内容")});
    m_grdProblems->verticalHeader()->hide();
    m_grdProblems->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grdProblems->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grdProblems->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grdProblems->setWordWrap(false);
    m_grdProblems->horizontalHeader()->setStretchLastSection(true);
    for (int row = 0; row < int(problems.size()); ++row) {
        const ListProblem& p = problems[size_t(row)];
        // Row n of the table belongs to m_records[n], which choose() relies on; sorting or
        // removing rows in the table alone would break that.
        m_records.push_back(p.record);
        // Record 0 is the list as a whole or the sender block, which every card shares.
        const bool ofRecord = p.record >= 1 && AddressBook::isEntryIndex(p.record - 1);
        auto* number = new QTableWidgetItem(ofRecord ? QString::number(p.record) : QStringLiteral("－"));
        number->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_grdProblems->setItem(row, 0, number);
        m_grdProblems->setItem(row, 1, new QTableWidgetItem(ofRecord ? Q(book.entry(p.record - 1).Name) : QString()));
        m_grdProblems->setItem(row, 2, new QTableWidgetItem(Q(ProblemFieldLabel(p.field))));
        auto* message = new QTableWidgetItem(Q(p.message));
        message->setToolTip(Q(p.message));
        m_grdProblems->setItem(row, 3, message);
    }
    m_grdProblems->resizeColumnsToContents();
    // Caps the name column at 140 pixels, so that one long name does not push the message out of
    // sight.
    m_grdProblems->setColumnWidth(1, std::min(m_grdProblems->columnWidth(1), 140));
    // Starting on the first row lets Enter choose it without a click.
    if (!problems.empty())
        m_grdProblems->setCurrentCell(0, 0);
    m_grdProblems->installEventFilter(this);
    connect(m_grdProblems, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { choose(row); });
    layout->addWidget(m_grdProblems, 1);

    auto* comClose = new QPushButton(QStringLiteral("閉じる"), this);
    comClose->setObjectName(QStringLiteral("comClose"));
    // Otherwise Enter in the dialog could press this button and close the window in place of
    // choosing a row.
    comClose->setAutoDefault(false);
    connect(comClose, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(comClose, 0, Qt::AlignRight);
    resize(640, 360);
}

// Enter is taken before the table sees it and is reported as handled, so neither the table nor the
// dialog acts on it again.
bool CheckWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_grdProblems && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            choose(m_grdProblems->currentRow());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The row is -1 when the table has no current cell. Rows of the sender or the list as a whole have
// record 0 and lead nowhere, so the window stays open on them.
void CheckWindow::choose(int row) {
    if (row < 0 || row >= int(m_records.size()) || m_records[size_t(row)] < 1)
        return;
    m_chosen = m_records[size_t(row)];
    accept();
}

// The label belongs to `parent` and the bars to the picture, so Qt deletes them with those
// widgets. The state and the host are held by reference and must outlive this object.
ListCheckView::ListCheckView(ProgramState& state, Host& host, PostcardPicture& picture, QWidget* parent)
    : QObject(parent), m_state(state), m_host(host), m_cache(&m_glyphs, &state.postcodes) {
    m_labCheck = new StatusLine(parent);
    m_labCheck->setObjectName(QStringLiteral("labCheck"));
    m_labCheck->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_labCheck->setTextFormat(Qt::PlainText);
    // One line whatever it says, so the window keeps its height from record to record.
    m_labCheck->setFixedHeight(TwipsToPixels(kCheckLineTwips));
    m_labCheck->setMinimumWidth(0);
    // With the width ignored, a long summary cannot widen the window; StatusLine shortens it to
    // whatever width there is.
    m_labCheck->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    QPalette palette = m_labCheck->palette();
    palette.setColor(QPalette::WindowText, QColor(192, 0, 0));
    m_labCheck->setPalette(palette);
    m_marks = new CutMarks(picture);
}

// Has to be called again whenever the shown card or its preview layout changes, since the bars are
// placed from the layout as it is now. Without a current record the problem list stays empty,
// which also clears the bars of the card before.
void ListCheckView::cardShown() {
    const AddressBook& book = m_state.book;
    std::vector<ListProblem> problems;
    if (book.hasCurrentRecord()) {
        const int index = book.currentIndex();
        // A pending simple joint name is what the card shows in place of the record's own.
        if (book.simpleJointNamePending()) {
            // The joint name in question is handed to a checker of its own, so the cached result
            // for the record is not used here.
            ListChecker checker(m_state.settings, &m_glyphs);
            checker.setPostcodes(&m_state.postcodes);
            problems = checker.checkRecord(book.entry(index), index + 1, &book.KaniRenmeiText);
        } else {
            problems = m_cache.problems(book, index, m_state.settings);
        }
    }
    const QString problemText = Q(ProblemSummary(problems));
    // Takes whatever the summary adds after the first message: a message of 10 characters in a
    // summary of 14 leaves the last 4 as the count.
    const QString count = problems.empty() ? QString() : problemText.mid(Q(problems.front().message).size());
    // A record that gets no card this year says so before anything else; then what the last step did (a
    // range printed); then the record's problems.
    QString summary;
    for (const QString& part : {m_markOf && book.hasCurrentRecord() ? m_markOf(book.currentIndex()) : QString(),
                                m_note ? Q(m_note()) : QString(), problemText})
        if (!part.isEmpty())
            summary += (summary.isEmpty() ? QString() : QStringLiteral("　")) + part;
    // The problem text was joined last, so `count` is still the ending of the whole line, as
    // setSummary() needs. The cast holds because the constructor made this label a StatusLine.
    static_cast<StatusLine*>(m_labCheck)->setSummary(summary, count);
    std::vector<QRectF> marks;
    for (const ListProblem& p : problems) {
        // Only cut text gets a bar; other kinds of problem appear in the status line alone.
        if (p.kind != ProblemKind::Cut)
            continue;
        const QRectF mark = CutMarkRect(m_state.preview, p.field);
        if (!mark.isEmpty())
            marks.push_back(mark);
    }
    m_marks->setMarks(std::move(marks));
}

QString ListCheckView::problemOf(int index) {
    return Q(ProblemSummary(m_cache.problems(m_state.book, index, m_state.settings)));
}

void ListCheckView::showCheckWindow(QWidget* parent, const std::function<void(int)>& goTo) {
    const AddressBook& book = m_state.book;
    if (!book.RecordCount.isSet() || book.RecordCount.value() < 1) {
        m_host.showMessage(kNoRecordMessage);
        return;
    }
    std::vector<ListProblem> problems;
    {
        // The inner block ends the busy pointer before the window opens and waits for the user.
        BusyPointer busy(m_host);
        ListChecker checker(m_state.settings, &m_glyphs);
        checker.setPostcodes(&m_state.postcodes);
        // The sender block is shared by the cards, so it is checked once, and its rows head the
        // table.
        problems = checker.checkSender();
        // The second condition stops the loop at the book's last possible entry even if the record
        // count is larger.
        for (int i = 0; i < book.RecordCount.value() && AddressBook::isEntryIndex(i); ++i) {
            const std::vector<ListProblem>& found = m_cache.problems(book, i, m_state.settings);
            problems.insert(problems.end(), found.begin(), found.end());
        }
    }
    CheckWindow window(book, problems, parent);
    // Closing the window without a choice calls nothing. Record 5 in the table is passed on as
    // entry 4.
    if (window.exec() == QDialog::Accepted && window.chosenRecord() >= 1)
        goTo(window.chosenRecord() - 1);
}

} // namespace varnel
