/*
 * Lets the user say which item number of an input file feeds each address field, by scroll bar, by
 * typing or from the header line of a sample file. Every number has a bar and a text panel: the
 * bar holds one number, while the panel holds the full text, which may name several items. Code
 * that sets both moves the bar first and writes the panel last, since the bar's signal rewrites
 * the panel. The constructor builds the controls and then calls load to fill them from the
 * settings; only comOK_Click writes the settings back, from the panels.
 */
#include "windows/import_settings_window.h"

#include "host/host.h"
#include "settings/settings.h"
#include "text/number_text.h"
#include "ui/widgets.h"
#include "ui/window_geometry.h"

#include <QCheckBox>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidget>

#include <algorithm>

namespace varnel {

namespace {

QLabel* TextPanel(QWidget* parent, const char* name, const QString& text, double l, double t, double w, double h) {
    auto* panel = PlaceControl(new QLabel(text, parent), name, l, t, w, h);
    panel->setWordWrap(true);
    panel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return panel;
}

// The designed window, then the sample controls below it.
constexpr double kDesignedWidth = 5364;
// The notes row under the items per record pushes the note and everything below it down by one row.
constexpr double kNotesRow = 336;
// The four rows of several joint names under it push them down by four more.
constexpr double kJointRowsHeight = 4 * 336;
// Joint rows start at 3528 + 336 = 3864. The fourth starts at 3864 + 3 * 336 = 4872 and ends at
// 5148, just above the note at 3552 + 336 + 1344 = 5232.
constexpr double kJointRowsTop = 3528 + 336;
constexpr double kDesignedHeight = 5868 + kNotesRow + kJointRowsHeight;
constexpr double kSampleButtonsTop = 5892 + kNotesRow + kJointRowsHeight;
constexpr double kUnusedTop = 6300 + kNotesRow + kJointRowsHeight;

struct JointRow {
    const char* label;
    const char* panel;
    const char* scroll;
    const char* caption;
};
// The order is a contract: setJointItems and the store step in comOK_Click list the four texts by
// the same row positions, and kRenmeiKeisyouRow is an index into this table.
constexpr JointRow kJointRowPlaces[] = {
    {"labInportKeisyou", "txtInportKeisyou", "scrInportKeisyou", "敬　　称の項目番号："},
    {"labInportRenmei2", "txtInportRenmei2", "scrInportRenmei2", "連 名 ２の項目番号："},
    {"labInportRenmei3", "txtInportRenmei3", "scrInportRenmei3", "連 名 ３の項目番号："},
    {"labInportRenmeiKeisyou", "txtInportRenmeiKeisyou", "scrInportRenmeiKeisyou", "連名敬称の項目番号："},
};
constexpr int kRenmeiKeisyouRow = 3;
constexpr double kUnusedHeight = 420;
constexpr double kSampleTableTop = kUnusedTop + kUnusedHeight + 48;
constexpr double kSampleTableHeight = 2316;
// Follows from the constants above: the unused-headings text starts at 6300 + 336 + 1344 = 7980,
// the table at 7980 + 420 + 48 = 8448, and the window ends at 8448 + 2316 + 96 = 10860.
constexpr double kWindowHeight = kSampleTableTop + kSampleTableHeight + 96;

} // namespace

ImportSettingsWindow::ImportSettingsWindow(Settings& settings, Host& host, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_host(host) {
    setObjectName(QStringLiteral("frmInport"));
    setWindowTitle(QStringLiteral("インポートファイルの設定"));
    setModal(true);
    setFont(WindowFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));

    auto* comCancel = PlaceControl(new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this), "comCancel", 3096, 24, 900, 348);
    auto* comOK = PlaceControl(new QPushButton(QStringLiteral("OK"), this), "comOK", 4296, 24, 900, 348);
    // Push buttons in a dialog are auto-default, so Enter in a panel would press one of them. With
    // that off here and for the sample buttons, Enter only finishes the edit.
    for (QPushButton* button : {comCancel, comOK})
        button->setAutoDefault(false);
    connect(comOK, &QPushButton::clicked, this, &ImportSettingsWindow::comOK_Click);
    connect(comCancel, &QPushButton::clicked, this, &ImportSettingsWindow::comCancel_Click);

    auto* ssFrame2 = PlaceControl(new QGroupBox(QStringLiteral("インポートの設定（入力ファイルの形式指定）"), this),
                                  "SSFrame2", 96, 432, 5172, 5364 + kNotesRow + kJointRowsHeight);
    TextPanel(ssFrame2, "SSPanel1",
              QStringLiteral("入力ファイルが標準ﾌｫｰﾏｯﾄ以外の場合ｲﾝﾎﾟｰﾄ機能によりデータの変換処理をサポートします。"),
              144, 288, 4788, 468);
    TextPanel(ssFrame2, "SSPanel18(0)", QStringLiteral("※標準ﾌｫｰﾏｯﾄを利用する時、当指は定不要です。"), 336, 720, 4644,
              264);
    TextPanel(ssFrame2, "SSPanel18(1)", QStringLiteral("※ﾌｫｰﾏｯﾄの変更が無ければ一度の設定でＯＫ。"), 336, 960, 4548,
              264);
    auto* frmSyudo = PlaceControl(new QGroupBox(QStringLiteral("設定"), ssFrame2), "frmSyudo", 96, 1200, 4980,
                                  4044 + kNotesRow + kJointRowsHeight);
    buildRows(frmSyudo);
    buildSampleControls();

    setFixedSize(TwipsToPixels(kDesignedWidth), TwipsToPixels(kWindowHeight));
    // Has to come last, because it writes into the controls that the two build steps create.
    load();
}

void ImportSettingsWindow::buildRows(QWidget* frame) {
    for (const InportRow& row : kInportRows) {
        const size_t c = size_t(row.column);
        TextPanel(frame, row.label, Q(row.caption), row.labelLeft, row.labelTop, 2196, 276);
        m_panel[c] = PlaceControl(new QLineEdit(frame), row.panel, 2664, row.panelTop, 588, 276);
        m_panel[c]->setAlignment(Qt::AlignCenter);
        m_scroll[c] = PlaceControl(new QScrollBar(Qt::Horizontal, frame), row.scroll, 3432, row.scrollTop, 972, 252);
        m_scroll[c]->setRange(0, kInportMaximum);
        m_scroll[c]->setSingleStep(1);
        m_scroll[c]->setPageStep(10);
        // Set before the signal is connected, so the design value does not reach the panel; load
        // then fills both.
        m_scroll[c]->setValue(row.designValue);
        const int column = row.column;
        connect(m_scroll[c], &QScrollBar::valueChanged, this, [this, column](int v) { scrInport_Change(column, v); });
        connect(m_panel[c], &QLineEdit::editingFinished, this, [this, column] { panelTyped(column); });
    }
    TextPanel(frame, "labInport2(1)", QStringLiteral("※氏名が別項目の時宛名を（氏）とする。同一の時宛名のみ"), 192, 816,
              4668, 264);
    auto* rule = new QFrame(frame);
    rule->setObjectName(QStringLiteral("linInport"));
    rule->setFrameStyle(QFrame::HLine | QFrame::Plain);
    rule->setStyleSheet(QStringLiteral("color: #808080"));
    rule->setGeometry(TwipsToPixels(360), TwipsToPixels(3120), TwipsToPixels(4560) - TwipsToPixels(360), 1);
    // The notes item: its words (喪中, 送らない, ...) keep a card from being printed this year.
    TextPanel(frame, "labInportBikou", QStringLiteral("備考の項目番号："), 384, 3528, 2196, 276);
    m_txtBikou = PlaceControl(new QLineEdit(frame), "txtInportBikou", 2664, 3528, 588, 276);
    m_txtBikou->setAlignment(Qt::AlignCenter);
    m_scrBikou = PlaceControl(new QScrollBar(Qt::Horizontal, frame), "scrInportBikou", 3432, 3552, 972, 252);
    m_scrBikou->setRange(0, kInportMaximum);
    m_scrBikou->setSingleStep(1);
    m_scrBikou->setPageStep(10);
    connect(m_scrBikou, &QScrollBar::valueChanged, this, [this](int v) { m_txtBikou->setText(Q(InportPanelText(v))); });
    connect(m_txtBikou, &QLineEdit::editingFinished, this, [this] { bikouTyped(); });
    buildJointRows(frame);
    TextPanel(frame, "labInport(8)", QStringLiteral("項目番号が「ｽﾍﾟｰｽ」の時、その項目は読み込み対象外となります。"),
              144, 3552 + kNotesRow + kJointRowsHeight, 4692, 396);
}

void ImportSettingsWindow::buildJointRows(QWidget* frame) {
    for (int row = 0; row < kJointRows; ++row) {
        const JointRow& place = kJointRowPlaces[row];
        // The bar sits 24 lower than its panel and is 24 shorter, so both end at the same height.
        const double top = kJointRowsTop + 336 * row;
        TextPanel(frame, place.label, QString::fromUtf8(place.caption), 384, top, 2196, 276);
        QLineEdit* panel = PlaceControl(new QLineEdit(frame), place.panel, 2664, top, 588, 276);
        panel->setAlignment(Qt::AlignCenter);
        QScrollBar* scroll =
            PlaceControl(new QScrollBar(Qt::Horizontal, frame), place.scroll, 3432, top + 24, 972, 252);
        scroll->setRange(0, kInportMaximum);
        scroll->setSingleStep(1);
        scroll->setPageStep(10);
        // The scroll bar moves the first item; the joint names' honorifics keep the others they have.
        connect(scroll, &QScrollBar::valueChanged, this, [this, row, panel](int v) {
            if (row != kRenmeiKeisyouRow) {
                panel->setText(Q(InportPanelText(v)));
                return;
            }
            // Rebuilds the text from the panel's current items with only the first replaced: items
            // 4, 5, 6 with the bar moved to 7 become 7, 5, 6.
            InportRenmeiKeisyouItems items = RenmeiKeisyouItemsOfText(panel->text().toStdU32String());
            items[0] = v;
            panel->setText(Q(RenmeiKeisyouItemsText(items)));
        });
        connect(panel, &QLineEdit::editingFinished, this, [this, row] { jointTyped(row); });
        m_txtJoint[size_t(row)] = panel;
        m_scrJoint[size_t(row)] = scroll;
    }
}

// Accepts what was typed into a joint row, on leaving the panel or on OK. The modified flag is set
// by user edits and cleared by setText, so a panel the user never touched keeps its stored text
// exactly.
void ImportSettingsWindow::jointTyped(int row) {
    QLineEdit* panel = m_txtJoint[size_t(row)];
    if (!panel->isModified())
        return;
    panel->setModified(false);
    QScrollBar* scroll = m_scrJoint[size_t(row)];
    const std::u32string typed = panel->text().toStdU32String();
    // Text that cannot be read as honorific items falls back to the bar's number, with 0 for the
    // other two.
    if (row == kRenmeiKeisyouRow) {
        const InportRenmeiKeisyouItems items =
            TypedRenmeiKeisyouItems(typed).value_or(InportRenmeiKeisyouItems{scroll->value(), 0, 0});
        // Keeps the bar's handler from rewriting the panel out of the raw typed text; the panel is
        // written from the parsed items below.
        const QSignalBlocker quiet(scroll);
        scroll->setValue(items[0]);
        panel->setText(Q(RenmeiKeisyouItemsText(items)));
        return;
    }
    const int value = TypedInportValue(typed).value_or(scroll->value());
    scroll->setValue(value);
    // Needed even though the bar's handler also sets the text: a bar that is already at this value
    // sends no signal. With the bar at 5 and unreadable text typed, this line is what puts 5 back.
    panel->setText(Q(InportPanelText(value)));
}

void ImportSettingsWindow::setJointItems(const InportJointItems& items) {
    const std::u32string* texts[kJointRows] = {&items.keisyou, &items.renmei2, &items.renmei3, &items.renmeiKeisyou};
    for (int row = 0; row < kJointRows; ++row) {
        // With the signal blocked, moving the bar leaves the panel alone, and the panel then gets
        // the given text unchanged rather than one rebuilt from the bar's number.
        const QSignalBlocker quiet(m_scrJoint[size_t(row)]);
        m_scrJoint[size_t(row)]->setValue(row == kRenmeiKeisyouRow ? RenmeiKeisyouItemsOfText(*texts[row])[0]
                                                                   : InportValueOfText(*texts[row]));
        m_txtJoint[size_t(row)]->setText(Q(*texts[row]));
    }
}

void ImportSettingsWindow::buildSampleControls() {
    auto* comMihon = PlaceControl(new QPushButton(QStringLiteral("見本ファイル..."), this), "comMihon", 96,
                                  kSampleButtonsTop, 1380, 348);
    m_comMidasi = PlaceControl(new QPushButton(QStringLiteral("見出しから設定"), this), "comMidasi", 1536,
                               kSampleButtonsTop, 1380, 348);
    m_chkInportHeader = PlaceControl(new QCheckBox(QStringLiteral("１行目は見出し"), this), "chkInportHeader", 3060,
                                     kSampleButtonsTop + 24, 2208, 300);
    for (QPushButton* button : {comMihon, m_comMidasi})
        button->setAutoDefault(false);
    // Stays disabled until showSample has found a header line that yields columns.
    m_comMidasi->setEnabled(false);
    m_labFusiyou = TextPanel(this, "labFusiyou", QString(), 96, kUnusedTop, 5172, kUnusedHeight);
    m_labFusiyou->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_grdMihon = PlaceControl(new QTableWidget(this), "grdMihon", 96, kSampleTableTop, 5172, kSampleTableHeight);
    m_grdMihon->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grdMihon->verticalHeader()->setDefaultSectionSize(20);
    m_grdMihon->horizontalHeader()->setDefaultSectionSize(64);
    connect(comMihon, &QPushButton::clicked, this, &ImportSettingsWindow::comMihon_Click);
    connect(m_comMidasi, &QPushButton::clicked, this, &ImportSettingsWindow::comMidasi_Click);
}

void ImportSettingsWindow::load() {
    for (int column = 0; column < kInportColumns; ++column) {
        const std::u32string& stored = m_settings.InportCols[size_t(column)];
        // The bar goes first: its signal writes a single number into the panel, and the next line
        // replaces that with the whole stored text. In the opposite order a stored join could
        // shrink to one number.
        m_scroll[size_t(column)]->setValue(InportValueOfText(stored));
        m_panel[size_t(column)]->setText(Q(stored));
    }
    m_chkInportHeader->setChecked(m_settings.InportHeader == U"Y");
    m_scrBikou->setValue(InportValueOfText(m_settings.InportBikou));
    m_txtBikou->setText(Q(m_settings.InportBikou));
    setJointItems(StoredInportJointItems(m_settings));
}

void ImportSettingsWindow::bikouTyped() {
    // An untouched panel is left alone, so a stored text is not rewritten merely because the focus
    // passed through.
    if (!m_txtBikou->isModified())
        return;
    m_txtBikou->setModified(false);
    // The notes row takes one number only; anything else falls back to the number the bar still
    // holds.
    const int value = TypedInportValue(m_txtBikou->text().toStdU32String()).value_or(m_scrBikou->value());
    m_scrBikou->setValue(value);
    m_txtBikou->setText(Q(InportPanelText(value)));
}

void ImportSettingsWindow::scrInport_Change(int column, int value) {
    m_panel[size_t(column)]->setText(Q(InportPanelText(value)));
}

// Turns the typed text of one column into an item list and passes it to setItems, which updates
// bar and panel together. The list stays unset when the text cannot be read, which differs from an
// empty list, meaning that no item is chosen.
void ImportSettingsWindow::panelTyped(int column) {
    QLineEdit* panel = m_panel[size_t(column)];
    if (!panel->isModified())
        return;
    panel->setModified(false);
    QScrollBar* scroll = m_scroll[size_t(column)];
    const std::u32string typed = panel->text().toStdU32String();
    // The items per record is one number; every other row may join items.
    std::optional<InportItems> items;
    if (column == 7) {
        if (const std::optional<int> value = TypedInportValue(typed))
            items = *value == 0 ? InportItems{} : InportItems{*value};
    } else {
        items = TypedInportItems(typed);
    }
    // Unreadable text falls back to the bar, which knows only the first item: a panel that showed
    // items 3 and 4 comes back as 3 alone.
    if (!items)
        items = scroll->value() == 0 ? InportItems{} : InportItems{scroll->value()};
    setItems(column, *items);
}

void ImportSettingsWindow::setItems(int column, const InportItems& items) {
    // The bar gets the first item, or 0 for none. Its signal may write that single number into the
    // panel, so the full join has to be written afterwards.
    m_scroll[size_t(column)]->setValue(items.empty() ? 0 : items.front());
    QLineEdit* panel = m_panel[size_t(column)];
    panel->setText(Q(InportItemsText(items)));
    // A join wider than its panel shows from its first item, the whole of it on hovering.
    const bool wide = panel->fontMetrics().horizontalAdvance(panel->text()) > panel->contentsRect().width() - 4;
    // Both alignments are set every time, so a panel that once held a wide join is centred again
    // when a short one replaces it.
    panel->setAlignment(wide ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    panel->setCursorPosition(0);
    panel->setToolTip(items.size() > 1 ? panel->text() : QString());
}

// Reads the bars, so a join counts by its first item: items 3 and 4 give 3. That serves the check
// on OK; what gets stored comes from the panels.
InportValues ImportSettingsWindow::values() const {
    InportValues v{};
    for (size_t c = 0; c < v.size(); ++c)
        v[c] = m_scroll[c]->value();
    return v;
}

void ImportSettingsWindow::comOK_Click() {
    // A number still being typed counts, as leaving the panel would have made it count.
    for (int column = 0; column < kInportColumns; ++column)
        panelTyped(column);
    bikouTyped();
    for (int row = 0; row < kJointRows; ++row)
        jointTyped(row);
    // A refusal shows its message and returns before anything is stored, so the window stays open
    // with the entries intact. The warning only informs; storing goes on after it.
    switch (CheckInportOk(values())) {
    case InportOk::Refuse:
        m_host.showMessage(kInportRequiredMessage);
        return;
    case InportOk::WarnThenStore:
        m_host.showMessage(kInportNotSetMessage);
        break;
    case InportOk::Store:
        break;
    }
    // The panel's text is stored rather than the bar's value, because the bar would lose every
    // item of a join after the first.
    for (size_t c = 0; c < size_t(kInportColumns); ++c)
        m_settings.InportCols[c] = m_panel[c]->text().toStdU32String();
    m_settings.InportHeader = m_chkInportHeader->isChecked() ? U"Y" : U"";
    m_settings.InportBikou = m_txtBikou->text().toStdU32String();
    // The texts are passed by position, so they must follow the row order of kJointRowPlaces.
    StoreInportJointItems({m_txtJoint[0]->text().toStdU32String(), m_txtJoint[1]->text().toStdU32String(),
                           m_txtJoint[2]->text().toStdU32String(), m_txtJoint[3]->text().toStdU32String()},
                          m_settings);
    accept();
}

void ImportSettingsWindow::comCancel_Click() {
    // Nothing has to be undone, since the edits so far live in the controls alone.
    reject();
}

void ImportSettingsWindow::comMihon_Click() {
    const std::optional<std::string> path = m_host.chooseSampleFile(kListOpenFilter);
    if (!path)
        return;
    InportSample sample;
    {
        // The inner block limits the busy pointer to the reading, so it is gone before a message
        // or the table appears.
        BusyPointer busy(m_host);
        sample = ReadInportSampleFile(*path, kSampleLines);
    }
    if (!sample.opened) {
        m_host.showMessage(kInportSampleUnreadableMessage);
        return;
    }
    showSample(sample);
}

// Does for a known path what the sample button does after its file chooser, and also applies the
// header's columns at once when there are any. The result tells whether the file could be read: a
// sample without a usable header still gives true.
bool ImportSettingsWindow::useSample(const std::string& path) {
    const InportSample sample = ReadInportSampleFile(path, kSampleLines);
    if (!sample.opened) {
        m_host.showMessage(kInportSampleUnreadableMessage);
        return false;
    }
    showSample(sample);
    if (m_headerColumns)
        comMidasi_Click();
    return true;
}

void ImportSettingsWindow::showSample(const InportSample& sample) {
    // No item number goes beyond the scroll bars' maximum, so neither does the table.
    size_t columns = 0;
    // The widest line decides the column count, up to the maximum: lines of 3 and 5 fields give 5
    // columns.
    for (const auto& line : sample.lines)
        columns = std::max(columns, std::min(line.size(), size_t(kInportMaximum)));
    m_grdMihon->clear();
    m_grdMihon->setRowCount(int(sample.lines.size()));
    m_grdMihon->setColumnCount(int(columns));
    QStringList heads;
    for (size_t i = 1; i <= columns; ++i)
        heads << QString::number(i);
    m_grdMihon->setHorizontalHeaderLabels(heads);
    for (size_t r = 0; r < sample.lines.size(); ++r) {
        // Shorter lines leave their last cells empty, and fields past the cap are dropped from the
        // display.
        for (size_t c = 0; c < std::min(sample.lines[r].size(), columns); ++c) {
            QString text = Q(sample.lines[r][c]);
            // The pair is replaced first, so a Windows line break becomes one space; replacing the
            // single newline first would leave the carriage return in the text.
            text.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
            m_grdMihon->setItem(int(r), int(c), new QTableWidgetItem(text));
        }
    }
    // The rule of the header question on opening: two fields named, no postcode among the cells.
    const bool header = !sample.lines.empty() && IsHeaderLine(sample.lines.front());
    // Set anew for every sample, so columns found in an earlier file cannot be applied to this
    // one. It is also empty when the line looks like a header but gives no columns.
    m_headerColumns = header ? InportValuesFromHeader(sample.lines.front()) : std::nullopt;
    // Keeps the first line's cells uncapped; comMidasi_Click uses them to look up the heading of
    // the notes column.
    m_headerCells = sample.lines.empty() ? std::vector<std::u32string>() : sample.lines.front();
    m_comMidasi->setEnabled(m_headerColumns.has_value());
    m_labFusiyou->clear();
}

void ImportSettingsWindow::comMidasi_Click() {
    if (!m_headerColumns)
        return;
    // Column 7, the items per record, is a plain count and comes from values; the other columns
    // take their joins, which may name several items.
    for (int c = 0; c < kInportColumns; ++c)
        setItems(c, c == 7 ? InportItems{m_headerColumns->values[7]} : m_headerColumns->joins[size_t(c)]);
    // A sample whose first line names the columns is a list with a header line.
    m_chkInportHeader->setChecked(true);
    // The first notes column (備考, メモ, ...) is read for its marks, so it is not among those left out.
    const InportItems& notes = m_headerColumns->fields[size_t(ImportField::Notes)];
    const int notesItem = notes.empty() ? 0 : notes.front();
    // The panel is set explicitly as well, because the bar sends no signal when it already stands
    // at this number.
    m_scrBikou->setValue(notesItem);
    m_txtBikou->setText(Q(InportPanelText(notesItem)));
    setJointItems(m_headerColumns->joint);
    // A copy, so the stored header result stays whole and the button can be pressed again with the
    // same outcome.
    std::vector<std::u32string> unused = m_headerColumns->unused;
    if (notesItem > 0 && size_t(notesItem) <= m_headerCells.size()) {
        // Item numbers count from 1 and cells from 0, so item 4 is looked up as cell 3. The check
        // above keeps 0 and numbers past the line's end from being used as an index.
        const auto it = std::find(unused.begin(), unused.end(), Trim(m_headerCells[size_t(notesItem) - 1]));
        if (it != unused.end())
            unused.erase(it);
    }
    m_labFusiyou->setText(Q(UnusedHeadingsLine(unused)));
}

} // namespace varnel
