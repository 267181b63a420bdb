// The record list beside the card: a table over the address book itself (no copy, so an edit shows at once),
// narrowed by a search that ignores full and half width, with a mark for every record printed since the list
// was read. Choosing a row makes that record the current one; the window does the moving.
#pragma once

#include "run/print_run.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <QWidget>

#include <functional>

class QLineEdit;
class QMenu;
class QTableView;

namespace varnel {

class AddressBook;
struct AddressRecord;

// Text as the search compares it: full- and half-width forms (letters, digits, katakana, signs) made one,
// letters in one case, every dash-like sign a hyphen, no spaces.
QString SearchFolded(const QString& text);
// Every word of the query (split at spaces) occurs in the name, the postcode or an address line; in the
// postcode, a word typed as a postcode (digits, or three digits and a hyphen) matches with or without the
// hyphen ("1234567" finds "123-4567", "123-45" finds "1234567").
bool RecordMatchesQuery(const AddressRecord& record, const QString& query);

class RecordListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column {
        ColPrinted,
        ColNumber,
        ColName,
        ColPostNo,
        ColAddr1,
        ColMark,
        ColSent,
        ColReceived,
        ColLastSeason,
        ColProblem,
        ColumnCount
    };

    // `printed(index)`: whether entry `index` has been printed in this run.
    RecordListModel(const AddressBook& book, std::function<bool(int)> printed, QObject* parent = nullptr);

    // A short description of what is wrong with entry `index`, empty when nothing is; shown as a mark with
    // the description as its tip. The problem column shows only once such a check is set.
    void setProblemCheck(std::function<QString(int)> problem);
    bool hasProblemCheck() const { return bool(m_problem); }
    // The sent/received marks of entry `index` (印, 出, 受, 前年); the columns show while `kept()` holds.
    void setSendMarks(std::function<bool()> kept, std::function<SendMarksShown(int)> marks);
    bool hasSendMarks() const { return m_sendKept && m_sendKept(); }

    // Takes the book as it is now: its record count, its records, the current record and the marks.
    void refresh();

    const AddressBook& book() const { return m_book; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    int bookRows() const;

    const AddressBook& m_book;
    std::function<bool(int)> m_printed;
    std::function<QString(int)> m_problem;
    std::function<bool()> m_sendKept;
    std::function<SendMarksShown(int)> m_sendMarks;
    int m_rows = 0;
};

class RecordFilterModel : public QSortFilterProxyModel {
    Q_OBJECT

public:
    explicit RecordFilterModel(RecordListModel& records, QObject* parent = nullptr);
    void setQuery(const QString& query);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    RecordListModel& m_records;
    QString m_query;
};

class RecordListPanel : public QWidget {
    Q_OBJECT

public:
    RecordListPanel(const AddressBook& book, std::function<bool(int)> printed, QWidget* parent = nullptr);

    RecordListModel& model() { return m_model; }
    QLineEdit* searchBox() const { return m_txtSearch; }
    QTableView* table() const { return m_lstRecords; }
    // The records the search leaves, as 0-based entry indices in list order.
    QList<int> shownRecords() const;
    // The chosen (selected) rows as 0-based entry indices, in list order.
    QList<int> chosenRecords() const;
    // The menu the table offers on its chosen rows while the marks are kept: 喪中（今年は出さない）,
    // 今後は出さない, 受け取った, 印を消す.
    QMenu* marksMenu() const { return m_menMarks; }

    // Takes the book as it is now and marks its current record in the table; nothing while the panel is
    // hidden (call it again once shown).
    void refresh();

signals:
    // A row was clicked or confirmed with Enter; the index is the record's 0-based entry index.
    void recordChosen(int index);
    // An item of the marks menu was chosen for these 0-based entry indices.
    void sendMarksChosen(const QList<int>& indices, varnel::SendAction action);

private:
    void chooseRow(const QModelIndex& proxyIndex);
    void showCurrentRecord();

    RecordListModel m_model;
    RecordFilterModel m_filter;
    QLineEdit* m_txtSearch = nullptr;
    QTableView* m_lstRecords = nullptr;
    QMenu* m_menMarks = nullptr;
};

} // namespace varnel
