/*
 * Shows an address book as a searchable table and reports which record, or which group of records,
 * the user picks. The table model reads the book by reference and asks callbacks for the printed,
 * problem and send marks, while a proxy model drops the rows that do not match the query. The view
 * sits on the proxy, so an index taken from it has to be mapped back to the source before it means
 * an entry of the book. Nothing here notices a change in the book by itself: refresh() has to be
 * called after the record count, a record, the current record or a mark changes. Choosing a row
 * only emits a signal, and the highlighted row follows the book's current index at the next
 * refresh.
 */
#include "app/record_list.h"

#include "data/address_book.h"
#include "print/print_engine.h"
#include "ui/widgets.h"

#include <QEvent>
#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace varnel {

namespace {

// The katakana long vowel mark (0x30FC, half width 0xFF70) counts as a dash too, so a name written
// with it is also found when a hyphen is typed in its place.
bool IsDash(char16_t c) {
    return c == u'-' || (c >= 0x2010 && c <= 0x2015) || c == 0x2212 || c == 0x30FC || c == 0xFE63 || c == 0xFF0D ||
           c == 0xFF70;
}

// As SearchFolded, but the spaces kept (as plain spaces) so that a query can be split into words.
QString FoldedWithSpaces(const QString& text) {
    // Compatibility normalization comes first: it turns full-width digits and letters into plain
    // ones and the ideographic space into an ordinary one. The loop then has only the remaining
    // spaces and dashes to unify. "１２３－４５" comes out as "123-45".
    const QString normal = text.normalized(QString::NormalizationForm_KC).toCaseFolded();
    QString out;
    out.reserve(normal.size());
    for (QChar c : normal) {
        if (c.isSpace())
            out += QLatin1Char(' ');
        else if (IsDash(c.unicode()))
            out += QLatin1Char('-');
        else
            out += c;
    }
    return out;
}

// Takes its text by value because remove() edits in place; the caller's string keeps its hyphens.
QString WithoutHyphens(QString text) {
    return text.remove(QLatin1Char('-'));
}

// Digits only, or three digits, a hyphen and digits: the ways a postcode is typed. "1-2" is a block number.
bool LooksLikePostcode(const QString& word) {
    // The digits after the hyphen may be absent, so a postcode still being typed, such as "123-",
    // already counts as one. The pattern is static and so is built only once, although the test
    // can run for many records at a keystroke.
    static const QRegularExpression form(QStringLiteral("^([0-9]+|[0-9]{3}-[0-9]*)$"));
    return form.match(word).hasMatch();
}

} // namespace

QString SearchFolded(const QString& text) {
    return FoldedWithSpaces(text).remove(QLatin1Char(' '));
}

// The words are independent of each other: one may match in the name and the next in an address
// line, in whatever order they were typed.
bool RecordMatchesQuery(const AddressRecord& record, const QString& query) {
    const QStringList words = FoldedWithSpaces(query).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // A query that is empty or only spaces keeps the record, and returning here saves folding its
    // fields.
    if (words.isEmpty())
        return true;
    const QString fields[] = {SearchFolded(Q(record.Name)), SearchFolded(Q(record.Addr1)),
                              SearchFolded(Q(record.Addr2)), SearchFolded(Q(record.Addr3))};
    const QString postNo = SearchFolded(Q(record.PostNo));
    // A second form of the postcode without its hyphen, so that a typed postcode matches whichever
    // way the book has it.
    const QString postDigits = WithoutHyphens(postNo);
    return std::all_of(words.begin(), words.end(), [&](const QString& word) {
        if (std::any_of(std::begin(fields), std::end(fields), [&](const QString& f) { return f.contains(word); }))
            return true;
        // The form check keeps block numbers out of the hyphenless comparison. Without it "1-2"
        // would become "12" and match the postcode "100-1234" through "1001234", though "1-2" does
        // not occur in it.
        return postNo.contains(word) || (LooksLikePostcode(word) && postDigits.contains(WithoutHyphens(word)));
    });
}

// The book is held by reference and must outlive the model. An empty `printed` is allowed; data()
// then leaves the printed column blank.
RecordListModel::RecordListModel(const AddressBook& book, std::function<bool(int)> printed, QObject* parent)
    : QAbstractTableModel(parent), m_book(book), m_printed(std::move(printed)) {
    m_rows = bookRows();
}

// Only the cell contents are refreshed here. The problem column itself is shown or hidden by
// RecordListPanel::refresh(), which has to run afterwards.
void RecordListModel::setProblemCheck(std::function<QString(int)> problem) {
    m_problem = std::move(problem);
    refresh();
}

void RecordListModel::setSendMarks(std::function<bool()> kept, std::function<SendMarksShown(int)> marks) {
    m_sendKept = std::move(kept);
    m_sendMarks = std::move(marks);
    refresh();
}

// The count comes from the book's data, so it is held between 0 and kEntries; a count that is not
// set gives an empty list.
int RecordListModel::bookRows() const {
    if (!m_book.RecordCount.isSet())
        return 0;
    return std::clamp(m_book.RecordCount.value(), 0, AddressBook::kEntries);
}

// A changed row count needs a full model reset, which also loses the view's selection. With the
// count unchanged, dataChanged is enough: the selection survives, and the proxy tests the rows
// against the query again.
void RecordListModel::refresh() {
    const int rows = bookRows();
    if (rows != m_rows) {
        beginResetModel();
        // m_rows may change only between the begin and end calls, since views and the proxy rely
        // on rowCount() staying the same outside them. That is why the count is cached and not
        // read from the book each time.
        m_rows = rows;
        endResetModel();
    } else if (m_rows > 0) {
        emit dataChanged(index(0, 0), index(m_rows - 1, ColumnCount - 1));
    }
}

int RecordListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and the cells of a flat table have no children.
    return parent.isValid() ? 0 : m_rows;
}

int RecordListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant RecordListModel::data(const QModelIndex& index, int role) const {
    // Tested against the cached count and against the book's own index range, so entry() below is
    // not reached with a row the book does not have.
    if (!index.isValid() || index.row() >= m_rows || !AddressBook::isEntryIndex(index.row()))
        return {};
    const int row = index.row();
    const AddressRecord& r = m_book.entry(row);
    // A range test, which relies on the four send columns standing together in the Column enum,
    // from ColMark to ColLastSeason.
    const bool sendColumn = index.column() >= ColMark && index.column() <= ColLastSeason;
    if (sendColumn && (role == Qt::DisplayRole || role == Qt::ToolTipRole)) {
        if (!m_sendMarks)
            return {};
        const SendMarksShown marks = m_sendMarks(row);
        // Among the send columns only the sent mark has a tip, the day of sending, and only when
        // the record is marked as sent.
        if (role == Qt::ToolTipRole)
            return index.column() == ColSent && marks.sent ? Q(marks.sentDay) : QVariant();
        switch (index.column()) {
        case ColMark:
            return Q(marks.mark);
        case ColSent:
            return marks.sent ? QStringLiteral("出") : QString();
        case ColReceived:
            return marks.received ? QStringLiteral("受") : QString();
        default:
            return Q(marks.lastSeason);
        }
    }
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case ColPrinted:
            return m_printed && m_printed(row) ? QStringLiteral("済") : QString();
        case ColNumber:
            // Rows are 0-based entry indices; the number shown starts at 1.
            return row + 1;
        case ColName:
            return Q(r.Name.substr(0, kMaxFieldCells + 1)); // a cell shows no more than a card can
        case ColPostNo:
            return Q(r.PostNo);
        case ColAddr1:
            return Q(r.Addr1.substr(0, kMaxFieldCells + 1));
        case ColProblem:
            return m_problem && !m_problem(row).isEmpty() ? QStringLiteral("！") : QString();
        }
    } else if (role == Qt::ToolTipRole) {
        if (index.column() == ColProblem && m_problem)
            return m_problem(row);
        // The cell shows the first address line only, so the tip gives all three. Trimming drops
        // the line breaks that empty lines leave at either end.
        if (index.column() == ColAddr1)
            return Q(r.Addr1.substr(0, kMaxFieldCells + 1) + U"\n" + r.Addr2.substr(0, kMaxFieldCells + 1) + U"\n" +
                     r.Addr3.substr(0, kMaxFieldCells + 1))
                .trimmed();
    } else if (role == Qt::TextAlignmentRole) {
        if (index.column() == ColNumber)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (index.column() == ColPrinted || index.column() == ColProblem || sendColumn)
            return int(Qt::AlignCenter);
    } else if (role == Qt::FontRole && row == m_book.currentIndex()) {
        // The book's current record is set in bold. The view learns of a move to another record
        // only through refresh().
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    return {};
}

QVariant RecordListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case ColPrinted:
        return QStringLiteral("印刷");
    case ColNumber:
        return QStringLiteral("番号");
    case ColName:
        return QStringLiteral("氏名");
    case ColPostNo:
        return QStringLiteral("〒");
    case ColAddr1:
        return QStringLiteral("住所1");
    case ColMark:
        return QStringLiteral("印");
    case ColSent:
        return QStringLiteral("出");
    case ColReceived:
        return QStringLiteral("受");
    case ColLastSeason:
        return QStringLiteral("前年");
    case ColProblem:
        return QStringLiteral("問題");
    }
    return {};
}

RecordFilterModel::RecordFilterModel(RecordListModel& records, QObject* parent)
    : QSortFilterProxyModel(parent), m_records(records) {
    setSourceModel(&records);
}

void RecordFilterModel::setQuery(const QString& query) {
    m_query = query;
    invalidateFilter();
}

bool RecordFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    // The index test comes first so that entry() is not called for a row outside the book; such a
    // row is let through.
    return !AddressBook::isEntryIndex(sourceRow) || RecordMatchesQuery(m_records.book().entry(sourceRow), m_query);
}

namespace {

// Down in the search box goes on into the table, as in a completer.
class DownIntoTable : public QObject {
public:
    DownIntoTable(QTableView* table, QObject* parent) : QObject(parent), m_table(table) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Down)
            return false;
        m_table->setFocus();
        // A cell that is already current keeps its place; otherwise the first row the search left
        // is taken. The model here is the proxy, so row 0 is the first match.
        if (!m_table->currentIndex().isValid() && m_table->model()->rowCount() > 0)
            m_table->setCurrentIndex(m_table->model()->index(0, RecordListModel::ColName));
        // The key is consumed here, so the search box does not handle it as well.
        return true;
    }

private:
    QTableView* m_table;
};

} // namespace

// The filter is built on the model, so m_model has to stay declared before m_filter in the class.
RecordListPanel::RecordListPanel(const AddressBook& book, std::function<bool(int)> printed, QWidget* parent)
    : QWidget(parent), m_model(book, std::move(printed)), m_filter(m_model) {
    setObjectName(QStringLiteral("fraRecordList"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);

    m_txtSearch = new QLineEdit(this);
    m_txtSearch->setObjectName(QStringLiteral("txtSearch"));
    m_txtSearch->setPlaceholderText(QStringLiteral("検索 (氏名・〒・住所)"));
    m_txtSearch->setClearButtonEnabled(true);
    layout->addWidget(m_txtSearch);

    m_lstRecords = new QTableView(this);
    m_lstRecords->setObjectName(QStringLiteral("lstRecords"));
    // The model is set before the column widths and visibility below, because the header has no
    // sections until then.
    m_lstRecords->setModel(&m_filter);
    m_lstRecords->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Several rows may be chosen for the marks menu; a click still makes its row the current record.
    m_lstRecords->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_lstRecords->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lstRecords->setWordWrap(false);
    m_lstRecords->setTabKeyNavigation(false);
    m_lstRecords->verticalHeader()->hide();
    m_lstRecords->verticalHeader()->setDefaultSectionSize(m_lstRecords->fontMetrics().height() + 4);
    QHeaderView* header = m_lstRecords->horizontalHeader();
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    // Room for the marks, a three-digit number and a postcode in the table's own font; names and addresses
    // share the rest.
    const QFontMetrics metrics = m_lstRecords->fontMetrics();
    const int pad = 14;
    // One width for each column, in the order of the Column enum. The loop below indexes this
    // array up to ColumnCount, so a new column needs its entry here at the same position.
    const int widths[] = {metrics.horizontalAdvance(QStringLiteral("印刷")) + pad,
                          metrics.horizontalAdvance(QStringLiteral("番号")) + pad,
                          metrics.horizontalAdvance(QStringLiteral("山田　太郎")) + pad,
                          metrics.horizontalAdvance(QStringLiteral("000-0000")) + pad,
                          120,
                          metrics.horizontalAdvance(QStringLiteral("喪中")) + pad,
                          metrics.horizontalAdvance(QStringLiteral("出")) + pad,
                          metrics.horizontalAdvance(QStringLiteral("受")) + pad,
                          metrics.horizontalAdvance(QStringLiteral("前年")) + pad,
                          metrics.horizontalAdvance(QStringLiteral("問題")) + pad};
    for (int c = 0; c < RecordListModel::ColumnCount; ++c)
        header->resizeSection(c, widths[c]);
    header->setSectionResizeMode(RecordListModel::ColName, QHeaderView::Stretch);
    header->setSectionResizeMode(RecordListModel::ColAddr1, QHeaderView::Stretch);
    // The optional columns start hidden; refresh() shows them once their callbacks are set and,
    // for the send marks, while these are kept.
    m_lstRecords->setColumnHidden(RecordListModel::ColProblem, true);
    for (int c = RecordListModel::ColMark; c <= RecordListModel::ColLastSeason; ++c)
        m_lstRecords->setColumnHidden(c, true);
    layout->addWidget(m_lstRecords, 1);

    m_menMarks = new QMenu(this);
    m_menMarks->setObjectName(QStringLiteral("menMarks"));
    const struct {
        const char* name;
        QString caption;
        SendAction action;
    } items[] = {
        {"menMourning", QStringLiteral("喪中（今年は出さない）"), SendAction::Mourning},
        {"menStop", QStringLiteral("今後は出さない"), SendAction::Stop},
        {"menReceived", QStringLiteral("受け取った"), SendAction::Received},
        {"menClearMarks", QStringLiteral("印を消す"), SendAction::Clear},
    };
    for (const auto& item : items) {
        QAction* action = m_menMarks->addAction(item.caption);
        action->setObjectName(QString::fromLatin1(item.name));
        // Copied because the lambda outlives the local item table. The rows, by contrast, are
        // looked up when the action is triggered.
        const SendAction chosen = item.action;
        connect(action, &QAction::triggered, this, [this, chosen] {
            const QList<int> rows = chosenRecords();
            if (!rows.isEmpty())
                emit sendMarksChosen(rows, chosen);
        });
    }
    m_lstRecords->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_lstRecords, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (!m_model.hasSendMarks())
            return;
        // A click of the right button on a row outside the chosen ones chooses that row alone.
        const QModelIndex under = m_lstRecords->indexAt(at);
        if (under.isValid() && !m_lstRecords->selectionModel()->isRowSelected(under.row(), {}))
            m_lstRecords->selectRow(under.row());
        // A click on the empty area below the rows still opens the menu for rows chosen earlier;
        // with none chosen there is no menu. The position arrives in viewport coordinates, hence
        // the mapping from the viewport.
        if (!chosenRecords().isEmpty())
            m_menMarks->popup(m_lstRecords->viewport()->mapToGlobal(at));
    });

    // Wide enough for every column at its starting width.
    setMinimumWidth(370);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    m_txtSearch->installEventFilter(new DownIntoTable(m_lstRecords, this));
    // The new query can hide the current record or bring it back, so the highlight is set again
    // after filtering.
    connect(m_txtSearch, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_filter.setQuery(text);
        showCurrentRecord();
    });
    // Enter in the search box chooses the first match without a move into the table.
    connect(m_txtSearch, &QLineEdit::returnPressed, this, [this] {
        if (m_filter.rowCount() > 0)
            chooseRow(m_filter.index(0, RecordListModel::ColName));
    });
    // Both signals lead to chooseRow, so a double click can report the same record more than once;
    // a receiver of recordChosen has to accept a repeat.
    connect(m_lstRecords, &QTableView::clicked, this, &RecordListPanel::chooseRow);
    connect(m_lstRecords, &QTableView::activated, this, &RecordListPanel::chooseRow);
}

QList<int> RecordListPanel::shownRecords() const {
    QList<int> rows;
    // Proxy rows are mapped back to entries: if the search leaves entries 2 and 7, proxy rows 0
    // and 1 give the list 2, 7.
    for (int r = 0; r < m_filter.rowCount(); ++r)
        rows.push_back(m_filter.mapToSource(m_filter.index(r, 0)).row());
    return rows;
}

QList<int> RecordListPanel::chosenRecords() const {
    QList<int> rows;
    for (const QModelIndex& index : m_lstRecords->selectionModel()->selectedRows())
        rows.push_back(m_filter.mapToSource(index).row());
    // The selection model hands rows back in no promised order, for example in the order they were
    // clicked, so they are sorted into book order.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void RecordListPanel::refresh() {
    // A hidden list is brought up to date when it is shown again; a range run refreshes after every card.
    if (isHidden())
        return;
    // The model goes first because a reset clears the selection; the current record is marked
    // last, on the rows and columns as they then stand.
    m_model.refresh();
    m_lstRecords->setColumnHidden(RecordListModel::ColProblem, !m_model.hasProblemCheck());
    for (int c = RecordListModel::ColMark; c <= RecordListModel::ColLastSeason; ++c)
        m_lstRecords->setColumnHidden(c, !m_model.hasSendMarks());
    showCurrentRecord();
}

void RecordListPanel::chooseRow(const QModelIndex& proxyIndex) {
    if (!proxyIndex.isValid())
        return;
    emit recordChosen(m_filter.mapToSource(proxyIndex).row());
}

// Moves the highlight without emitting recordChosen, since only clicks, activation and Enter in
// the search box are connected to chooseRow. The window can therefore refresh in answer to a
// choice without setting off another.
void RecordListPanel::showCurrentRecord() {
    const int current = m_model.book().currentIndex();
    const QModelIndex source =
        current >= 0 && current < m_model.rowCount() ? m_model.index(current, RecordListModel::ColName) : QModelIndex();
    const QModelIndex shown = m_filter.mapFromSource(source);
    if (!shown.isValid()) {
        // The current record is filtered out or lies outside the list, so no row may look chosen;
        // the marks menu then finds no rows either.
        m_lstRecords->clearSelection();
        return;
    }
    // Rows chosen together for the marks menu stay chosen while the current record is one of them.
    if (m_lstRecords->selectionModel()->isRowSelected(shown.row(), {}))
        m_lstRecords->selectionModel()->setCurrentIndex(shown, QItemSelectionModel::NoUpdate);
    else
        m_lstRecords->setCurrentIndex(shown);
    m_lstRecords->scrollTo(shown);
}

} // namespace varnel
