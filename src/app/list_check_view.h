// The list check in the main window: the status line under the card that names the shown record's problems,
// the red bars on the card's edge under the columns it cuts, the problem marks of the record list, and the
// window frmCheck that lists every problem of the loaded list.
#pragma once

#include "check/list_check.h"
#include "data/address_book.h"
#include "draw/font_coverage.h"
#include "preview/preview_layout.h"

#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QObject>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <vector>

class QTableWidget;

namespace varnel {

class Host;
class PostcardPicture;
struct ProgramState;

inline constexpr std::u32string_view kNoProblemsText = U"問題はありません。";
// The status line's height: the window grows by it below the card and the controls.
inline constexpr double kCheckLineTwips = 300;

// The red bars, drawn over the picture in the picture's own scale.
// What the line under the card shows of `text` in `width` pixels: all of it when it fits, else the first
// problem cut short with "…" followed by `count` (the "ほか２件" that ends `text`), which always shows.
QString StatusLineText(const QFontMetrics& metrics, const QString& text, const QString& count, int width);

class CutMarks : public QWidget {
    Q_OBJECT

public:
    explicit CutMarks(PostcardPicture& picture);
    // The columns to mark, as rectangles in twips of the designed picture (the bar's own height included).
    void setMarks(std::vector<QRectF> twips);
    const std::vector<QRectF>& marks() const { return m_marks; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    PostcardPicture& m_picture;
    std::vector<QRectF> m_marks;
};

// frmCheck: every problem of the list, one row each; a double-click or Enter on a row goes to its record.
class CheckWindow : public QDialog {
    Q_OBJECT

public:
    CheckWindow(const AddressBook& book, const std::vector<ListProblem>& problems, QWidget* parent = nullptr);

    QTableWidget* table() const { return m_grdProblems; }
    // The record (from 1) chosen with a double-click or Enter; 0 when none was.
    int chosenRecord() const { return m_chosen; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void choose(int row);

    QTableWidget* m_grdProblems = nullptr;
    std::vector<int> m_records;
    int m_chosen = 0;
};

class ListCheckView : public QObject {
    Q_OBJECT

public:
    ListCheckView(ProgramState& state, Host& host, PostcardPicture& picture, QWidget* parent);

    QLabel* statusLine() const { return m_labCheck; }
    CutMarks* cutMarks() const { return m_marks; }

    // The shown record's problems on the status line and the card.
    void cardShown();
    // A text that goes before the record's problems on the status line while it is not empty (what the last
    // step did, such as a range printed).
    void setNote(std::function<std::u32string()> note) { m_note = std::move(note); }
    // For the record list: the first problem of entry `index` with how many more, or empty.
    QString problemOf(int index);
    // The mark the line begins with for entry `index` ("喪中（２０２７年）"), empty for none.
    void setMarkOf(std::function<QString(int)> markOf) { m_markOf = std::move(markOf); }
    // 一覧のチェック: the window over the whole list; `goTo` receives the entry chosen there.
    void showCheckWindow(QWidget* parent, const std::function<void(int)>& goTo);

private:
    ProgramState& m_state;
    Host& m_host;
    FontGlyphCoverage m_glyphs;
    RecordProblemCache m_cache;
    QLabel* m_labCheck = nullptr;
    CutMarks* m_marks = nullptr;
    std::function<QString(int)> m_markOf;
    std::function<std::u32string()> m_note;
};

// Where the bar under a cut field's column goes, in twips; empty for a field without a column.
QRectF CutMarkRect(const PreviewLayout& layout, ProblemField field);

} // namespace varnel
