// The import settings window on the offscreen platform: its panels, notes and rows, Load from the stored
// settings, the scroll bars and typed values in the value panels, ＯＫ's two checks and Cancel, and the sample
// file with the header line that fills the rows. A fresh window per test.
#include "windows/import_settings_window.h"

#include "draw/font_map.h"
#include "settings/settings.h"
#include "support/qt_text.h"
#include "support/scripted_host.h"
#include "support/texts_fit.h"
#include "ui/window_geometry.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace varnel;
using varnel::testing::ScriptedHost;

namespace {

// Drives the window through its own controls and checks both ends: what the panels, scroll bars
// and sample table show, and what OK leaves in m_settings. Before each test init supplies default
// settings and a ScriptedHost, and makeWindow builds the window on the two. A test must announce
// each file choice or message with expectOpen or expectMessage before the click that leads to it.
// Afterwards cleanup fails the test if an announced one was never used or an unannounced one was
// reported.
const std::string kFixtures = VARNEL_FIXTURES "/app/";

using varnel::testing::Q;

using Stored = QStringList; // InportCols[0..8]

} // namespace

// A slot with a _data twin runs once per row, with init and cleanup around each row, so no row
// sees settings left by another.
class ImportSettingsWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InstallJapaneseFontSubstitutes(); }
    void init();
    void cleanup();

    void captionFramesAndNotes();
    void rows_data();
    void rows();
    void nothingStoredShowsEmptyPanelsAndOkWarnsThenStoresNineEmptyTexts();
    void onlyTheNameIsRefusedAndTheWindowStaysOpen();
    void sevenAfterABlankAndBackToEmpty();
    void reopeningShowsWhatOkStored();
    void cancelLeavesTheSettings();
    void typedValues_data();
    void typedValues();
    void aNumberStillBeingTypedCountsOnOk();
    void aSampleShowsItsItemNumbersAndItsHeaderFillsTheRows();
    void aSampleWithoutAHeaderCannotFillTheRows();
    void severalItemsTypedAreStoredAndShownAgain();
    void anExportsHeaderJoinsTheAddressAndSaysWhatIsLeftOut();
    void aSampleThatCannotBeReadSaysSo();
    void aVeryWideSampleShowsTheItemsANumberCanReach();
    void jointRowsTakeAnExportsHonorificsAndJointNames();
    void withAnExportsHeaderEverythingShows();

private:
    // Calling it again replaces the window but keeps m_settings, which is how the tests see what a
    // reopened window reads back from the stored texts.
    void makeWindow() {
        m_window = std::make_unique<ImportSettingsWindow>(m_settings, *m_host);
        m_window->show();
    }
    Stored stored() const {
        Stored s;
        for (const std::u32string& c : m_settings.InportCols)
            s << Q(c);
        return s;
    }
    // The texts come in column order, the same index as InportCols, so panels() and stored() can
    // be compared place by place.
    QStringList panels() const {
        QStringList p;
        for (int c = 0; c < kInportColumns; ++c)
            p << m_window->txtInport(c)->text();
        return p;
    }
    QList<int> scrolls() const {
        QList<int> v;
        for (int c = 0; c < kInportColumns; ++c)
            v << m_window->scrInport(c)->value();
        return v;
    }
    // The base class QAbstractButton lets one helper reach push buttons and check boxes alike. The
    // name must exist in the window, since the lookup is not checked.
    void click(const char* name) {
        QTest::mouseClick(m_window->findChild<QAbstractButton*>(QString::fromLatin1(name)), Qt::LeftButton);
    }
    // Leaves the text uncommitted: no Return is sent, so the test decides whether Return or OK
    // makes the window take it.
    void type(int column, const QString& text) {
        QLineEdit* panel = m_window->txtInport(column);
        panel->setFocus();
        panel->selectAll();
        // As typed: the selection replaced, the panel marked as edited (keyClicks knows no full-width keys).
        if (text.isEmpty())
            panel->del();
        else
            panel->insert(text);
    }
    // Gives columns 0, 1, 2 and 7 the items 1, 2, 3 and 8, which is enough for OK to store and
    // close without a message.
    void setRequired() {
        for (int c : {0, 1, 2, 7})
            m_window->scrInport(c)->setValue(c + 1);
    }

    Settings m_settings;
    std::unique_ptr<ScriptedHost> m_host;
    // Declared after the settings and the host it is built on, so that it is destroyed before
    // them.
    std::unique_ptr<ImportSettingsWindow> m_window;
    // Collected here rather than failed on the spot, because the host reports from inside a click;
    // cleanup compares the list with an empty one.
    QStringList m_unexpected;
};

// The settings are reset before the defaults go in, so nothing an earlier test stored can survive
// in a field the defaults leave alone.
void ImportSettingsWindowTest::init() {
    m_settings = Settings{};
    SetDefaultSettings(m_settings, 1320, 2412);
    m_unexpected.clear();
    m_host = std::make_unique<ScriptedHost>(
        [this](const std::string& what) { m_unexpected << QString::fromStdString(what); });
}

// Runs after a failed test as well, when a check may have returned early with a dialog still open.
// The window goes first, then other modal widgets are closed one by one, so that none blocks the
// next test. Only then is the host's record examined.
void ImportSettingsWindowTest::cleanup() {
    m_window.reset();
    while (QWidget* modal = QApplication::activeModalWidget())
        modal->close();
    QCOMPARE(m_unexpected, QStringList{});
    QCOMPARE(m_host->unanswered(), std::vector<std::string>{});
    QCOMPARE(m_host->busyDepth, 0);
}

void ImportSettingsWindowTest::captionFramesAndNotes() {
    makeWindow();
    QCOMPARE(m_window->objectName(), QStringLiteral("frmInport"));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("インポートファイルの設定"));
    QVERIFY(m_window->isModal());
    // The width alone is compared, not the height.
    QCOMPARE(m_window->width(), TwipsToPixels(5364));
    auto place = [&](const char* name) { return m_window->findChild<QWidget*>(QString::fromLatin1(name))->geometry(); };
    auto text = [&](const char* name) { return m_window->findChild<QLabel*>(QString::fromLatin1(name))->text(); };
    auto title = [&](const char* name) { return m_window->findChild<QGroupBox*>(QString::fromLatin1(name))->title(); };
    QCOMPARE(m_window->findChild<QPushButton*>(QStringLiteral("comCancel"))->text(), QStringLiteral("ｷｬﾝｾﾙ"));
    QCOMPARE(m_window->findChild<QPushButton*>(QStringLiteral("comOK"))->text(), QStringLiteral("OK"));
    QCOMPARE(place("comCancel"), TwipsRect(3096, 24, 900, 348));
    QCOMPARE(place("comOK"), TwipsRect(4296, 24, 900, 348));
    QCOMPARE(title("SSFrame2"), QStringLiteral("インポートの設定（入力ファイルの形式指定）"));
    // The frames grow by the notes row (備考の項目番号) under the items per record and the four rows of several
    // joint names under it.
    QCOMPARE(place("SSFrame2"), TwipsRect(96, 432, 5172, 5364 + 336 + 4 * 336));
    QCOMPARE(title("frmSyudo"), QStringLiteral("設定"));
    QCOMPARE(place("frmSyudo"), TwipsRect(96, 1200, 4980, 4044 + 336 + 4 * 336));
    QCOMPARE(text("SSPanel1"),
             QStringLiteral("入力ファイルが標準ﾌｫｰﾏｯﾄ以外の場合ｲﾝﾎﾟｰﾄ機能によりデータの変換処理をサポートします。"));
    QCOMPARE(text("SSPanel18(0)"), QStringLiteral("※標準ﾌｫｰﾏｯﾄを利用する時、当指は定不要です。"));
    QCOMPARE(text("SSPanel18(1)"), QStringLiteral("※ﾌｫｰﾏｯﾄの変更が無ければ一度の設定でＯＫ。"));
    QCOMPARE(text("labInport2(1)"), QStringLiteral("※氏名が別項目の時宛名を（氏）とする。同一の時宛名のみ"));
    QCOMPARE(place("labInport2(1)"), TwipsRect(192, 816, 4668, 264));
    QCOMPARE(text("labInport(8)"), QStringLiteral("項目番号が「ｽﾍﾟｰｽ」の時、その項目は読み込み対象外となります。"));
    QCOMPARE(place("labInport(8)"), TwipsRect(144, 3552 + 336 + 4 * 336, 4692, 396));
    QCOMPARE(text("labInportBikou"), QStringLiteral("備考の項目番号："));
    QCOMPARE(place("labInportBikou"), TwipsRect(384, 3528, 2196, 276));
    QCOMPARE(place("txtInportBikou"), TwipsRect(2664, 3528, 588, 276));
    QCOMPARE(place("scrInportBikou"), TwipsRect(3432, 3552, 972, 252));
    QCOMPARE(m_window->scrInportBikou()->maximum(), 1000);
    // QRect::right() is left + width - 1, hence the + 1 to get the edge where the line ends. Its
    // thickness is not compared.
    const QRect rule = place("linInport");
    QCOMPARE(rule.left(), TwipsToPixels(360));
    QCOMPARE(rule.right() + 1, TwipsToPixels(4560));
    QCOMPARE(rule.top(), TwipsToPixels(3120));
}

// Walks the whole of kInportRows, so a row added to that table is tested without a change here.
// The label's object name serves as the row's tag in the test output.
void ImportSettingsWindowTest::rows_data() {
    QTest::addColumn<int>("index");
    for (size_t i = 0; i < kInportRows.size(); ++i)
        QTest::newRow(kInportRows[i].label) << int(i);
}

// The expected places are read from kInportRows, so this proves that the widgets agree with the
// table, not that the numbers in the table are right.
void ImportSettingsWindowTest::rows() {
    QFETCH(int, index);
    const InportRow& row = kInportRows[size_t(index)];
    makeWindow();
    auto* label = m_window->findChild<QLabel*>(QString::fromLatin1(row.label));
    QVERIFY(label);
    QCOMPARE(label->text(), Q(row.caption));
    QCOMPARE(label->geometry(), TwipsRect(row.labelLeft, row.labelTop, 2196, 276));
    // Panels and bars are looked up by row.column, not by the position in the table, so the table
    // may list the rows in another order than InportCols.
    QLineEdit* panel = m_window->txtInport(row.column);
    QCOMPARE(panel->objectName(), QString::fromLatin1(row.panel));
    QCOMPARE(panel->geometry(), TwipsRect(2664, row.panelTop, 588, 276));
    QScrollBar* bar = m_window->scrInport(row.column);
    QCOMPARE(bar->objectName(), QString::fromLatin1(row.scroll));
    QCOMPARE(bar->geometry(), TwipsRect(3432, row.scrollTop, 972, 252));
    QCOMPARE(bar->minimum(), 0);
    QCOMPARE(bar->maximum(), 1000);
    QCOMPARE(bar->singleStep(), 1);
    QCOMPARE(bar->pageStep(), 10);
}

// With no item set at all the message is only a warning: the window still closes as accepted and
// stores the nine empty texts. A partly filled set is refused instead, as the next test shows.
void ImportSettingsWindowTest::nothingStoredShowsEmptyPanelsAndOkWarnsThenStoresNineEmptyTexts() {
    m_settings.InportCols.fill(U"");
    makeWindow();
    QCOMPARE(panels(), QStringList(9, QString()));
    QCOMPARE(scrolls(), QList<int>(9, 0));
    QVERIFY(!m_window->findChild<QCheckBox*>(QStringLiteral("chkInportHeader"))->isChecked());
    // Announced before the click, because the message comes up while click() is still running.
    m_host->expectMessage(kInportNotSetMessage);
    click("comOK");
    QVERIFY(!m_window->isVisible());
    QCOMPARE(m_window->result(), int(QDialog::Accepted));
    QCOMPARE(stored(), Stored(9, QString()));
}

void ImportSettingsWindowTest::onlyTheNameIsRefusedAndTheWindowStaysOpen() {
    makeWindow();
    m_window->scrInport(0)->setValue(2);
    m_host->expectMessage(kInportRequiredMessage);
    click("comOK");
    QVERIFY(m_window->isVisible());
    // Not even the name's own item 2 was written: the refusal comes before the settings are
    // touched.
    QCOMPARE(stored(), Stored(9, QString()));
}

// A number is shown and stored with one blank before it, whatever its length: 7 gives " 7" and 10
// gives " 10", so it is no padding to a fixed width. Zero stands for no item and gives an empty
// text without the blank.
void ImportSettingsWindowTest::sevenAfterABlankAndBackToEmpty() {
    makeWindow();
    setRequired();
    m_window->scrInport(5)->setValue(7);
    QCOMPARE(m_window->txtInport(5)->text(), QStringLiteral(" 7"));
    m_window->scrInport(5)->setValue(0);
    QCOMPARE(m_window->txtInport(5)->text(), QString());
    // One page step from 0 lands on 10, the pageStep that rows() checks.
    m_window->scrInport(8)->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCOMPARE(m_window->txtInport(8)->text(), QStringLiteral(" 10"));
    click("comOK");
    QCOMPARE(stored(), (Stored{" 1", " 2", " 3", "", "", "", "", " 8", " 10"}));
}

void ImportSettingsWindowTest::reopeningShowsWhatOkStored() {
    makeWindow();
    setRequired();
    m_window->scrInport(8)->setValue(4);
    m_window->findChild<QCheckBox*>(QStringLiteral("chkInportHeader"))->setChecked(true);
    click("comOK");
    QCOMPARE(Q(m_settings.InportHeader), QStringLiteral("Y"));
    // The first window is gone by the time the panels are read, so what they show can come only
    // from m_settings.
    makeWindow();
    QCOMPARE(panels(), (QStringList{" 1", " 2", " 3", "", "", "", "", " 8", " 4"}));
    QCOMPARE(scrolls(), (QList<int>{1, 2, 3, 0, 0, 0, 0, 8, 4}));
    QVERIFY(m_window->findChild<QCheckBox*>(QStringLiteral("chkInportHeader"))->isChecked());
}

void ImportSettingsWindowTest::cancelLeavesTheSettings() {
    m_settings.InportCols = {U" 1", U" 2", U" 3", U"", U"", U"", U"", U" 5", U""};
    // A full copy, so the comparison at the end covers the whole of Settings and not just the two
    // things changed in the window.
    const Settings before = m_settings;
    makeWindow();
    m_window->scrInport(0)->setValue(9);
    m_window->findChild<QCheckBox*>(QStringLiteral("chkInportHeader"))->setChecked(true);
    click("comCancel");
    QVERIFY(!m_window->isVisible());
    QVERIFY(m_settings == before);
}

// Column 7 starts at 3 in each row. Full-width digits count as digits, 5000 is cut to the bar's
// maximum of 1000, and an emptied panel means 0. Text that is no number, or a negative one, is
// dropped and the 3 comes back.
void ImportSettingsWindowTest::typedValues_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("12") << "12" << 12 << " 12";
    QTest::newRow("full-width") << "１１" << 11 << " 11";
    QTest::newRow("beyond the maximum") << "5000" << 1000 << " 1000";
    QTest::newRow("emptied") << "" << 0 << "";
    QTest::newRow("not a number") << "abc" << 3 << " 3";
    QTest::newRow("negative") << "-2" << 3 << " 3";
}

void ImportSettingsWindowTest::typedValues() {
    QFETCH(QString, typed);
    QFETCH(int, value);
    QFETCH(QString, shown);
    m_settings.InportCols[7] = U" 3";
    makeWindow();
    type(7, typed);
    QTest::keyClick(m_window->txtInport(7), Qt::Key_Return);
    QCOMPARE(m_window->scrInport(7)->value(), value);
    QCOMPARE(m_window->txtInport(7)->text(), shown);
    // Return normally presses a dialog's default button; here it must only commit the panel and
    // leave the window open.
    QVERIFY(m_window->isVisible());
}

void ImportSettingsWindowTest::aNumberStillBeingTypedCountsOnOk() {
    makeWindow();
    setRequired();
    type(3, QStringLiteral("6"));
    // Called directly instead of through click(), because a mouse click could take the focus from
    // the panel and commit the 6 beforehand. This way OK itself has to pick up the unfinished
    // text.
    m_window->comOK_Click();
    QCOMPARE(stored(), (Stored{" 1", " 2", " 3", " 6", "", "", "", " 8", ""}));
}

void ImportSettingsWindowTest::aSampleShowsItsItemNumbersAndItsHeaderFillsTheRows() {
    makeWindow();
    auto* comMidasi = m_window->findChild<QPushButton*>(QStringLiteral("comMidasi"));
    QVERIFY(!comMidasi->isEnabled());
    m_host->expectOpen(kFixtures + "spreadsheet_export_bom_header.csv");
    click("comMihon");
    auto* table = m_window->findChild<QTableWidget*>(QStringLiteral("grdMihon"));
    // The heading line counts as a row of the table: cell (0, 0) holds the heading 姓. The numbers
    // above the columns start at 1, as the item numbers in the panels do.
    QCOMPARE(table->rowCount(), 4);
    QCOMPARE(table->columnCount(), 11);
    QCOMPARE(table->horizontalHeaderItem(0)->text(), QStringLiteral("1"));
    QCOMPARE(table->horizontalHeaderItem(10)->text(), QStringLiteral("11"));
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral("姓"));
    // The comma belongs to the cell's text, so the sample must be split by CSV rules and not at
    // each comma.
    QCOMPARE(table->item(2, 10)->text(), QStringLiteral("喪中確認, 済"));
    QVERIFY(comMidasi->isEnabled());
    click("comMidasi");
    // Column 0 gets item 1 and column 8 item 2, while columns 1 to 7 get items 5 to 11. Column 7
    // is the items per record, here 11, the same as the table's column count. Items 3 and 4 go to
    // none of the nine.
    QCOMPARE(panels(), (QStringList{" 1", " 5", " 6", " 7", " 8", " 9", " 10", " 11", " 2"}));
    QVERIFY(m_window->findChild<QCheckBox*>(QStringLiteral("chkInportHeader"))->isChecked());
    click("comOK");
    QCOMPARE(stored(), (Stored{" 1", " 5", " 6", " 7", " 8", " 9", " 10", " 11", " 2"}));
    QCOMPARE(Q(m_settings.InportHeader), QStringLiteral("Y"));
}

void ImportSettingsWindowTest::aSampleWithoutAHeaderCannotFillTheRows() {
    makeWindow();
    m_host->expectOpen(kFixtures + "three_records.csv");
    click("comMihon");
    QCOMPARE(m_window->findChild<QTableWidget*>(QStringLiteral("grdMihon"))->rowCount(), 3);
    QVERIFY(!m_window->findChild<QPushButton*>(QStringLiteral("comMidasi"))->isEnabled());
    // No file chosen: the sample already shown stays, still with its three rows.
    m_host->expectOpen(std::nullopt);
    click("comMihon");
    QCOMPARE(m_window->findChild<QTableWidget*>(QStringLiteral("grdMihon"))->rowCount(), 3);
    // A first line with a postcode in it is a record, whatever a cell of it says: the header question's rule.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("record.csv"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("氏名,住所,100-0001\r\n").toUtf8());
    // Closed before the window opens it, so that the buffered line is really on disk.
    file.close();
    m_host->expectOpen(QFile::encodeName(path).toStdString());
    click("comMihon");
    QVERIFY(!m_window->findChild<QPushButton*>(QStringLiteral("comMidasi"))->isEnabled());
}

void ImportSettingsWindowTest::severalItemsTypedAreStoredAndShownAgain() {
    makeWindow();
    setRequired();
    // Full-width and plain plus signs may be mixed; the panel settles on the plain one. The scroll
    // bar can hold one number only and takes the first item, 4.
    type(2, QStringLiteral("4＋5+6"));
    QTest::keyClick(m_window->txtInport(2), Qt::Key_Return);
    QCOMPARE(m_window->txtInport(2)->text(), QStringLiteral(" 4+5+6"));
    QCOMPARE(m_window->scrInport(2)->value(), 4);
    // The items per record is one number, and a slip in a join puts the panel back.
    type(7, QStringLiteral("8+9"));
    QTest::keyClick(m_window->txtInport(7), Qt::Key_Return);
    QCOMPARE(m_window->txtInport(7)->text(), QStringLiteral(" 8"));
    type(6, QStringLiteral("9+"));
    QTest::keyClick(m_window->txtInport(6), Qt::Key_Return);
    QCOMPARE(m_window->txtInport(6)->text(), QString());
    // No Return this time, so OK has to accept a join that is still being typed, as it does a
    // single number.
    type(6, QStringLiteral("9+10"));
    click("comOK");
    QCOMPARE(stored(), (Stored{" 1", " 2", " 4+5+6", "", "", "", " 9+10", " 8", ""}));
    makeWindow();
    QCOMPARE(panels(), (QStringList{" 1", " 2", " 4+5+6", "", "", "", " 9+10", " 8", ""}));
    QCOMPARE(scrolls(), (QList<int>{1, 2, 4, 0, 0, 0, 9, 8, 0}));
    // Moving the scroll bar makes it one item again.
    m_window->scrInport(2)->setValue(5);
    QCOMPARE(m_window->txtInport(2)->text(), QStringLiteral(" 5"));
}

void ImportSettingsWindowTest::anExportsHeaderJoinsTheAddressAndSaysWhatIsLeftOut() {
    makeWindow();
    auto* unused = m_window->findChild<QLabel*>(QStringLiteral("labFusiyou"));
    QVERIFY(unused->text().isEmpty());
    m_host->expectOpen(std::string(VARNEL_FIXTURES) + "/data/exports/excel_address_book.csv");
    click("comMihon");
    click("comMidasi");
    // The address is spread over items 5, 6 and 7, which end up joined in one panel, with the bar
    // at the first of them. The 10 in column 7 is the items per record.
    QCOMPARE(panels(), (QStringList{" 2", " 4", " 5+6+7", " 8", "", "", "", " 10", ""}));
    QCOMPARE(scrolls(), (QList<int>{2, 4, 5, 8, 0, 0, 0, 10, 0}));
    // 備考 is read for its marks (喪中, 送らない, ...), so it is not left out.
    QCOMPARE(m_window->txtInportBikou()->text(), QStringLiteral(" 10"));
    // Of the ten items, the panels take 2, 4, 5, 6, 7 and 8, and the notes row takes 10. That
    // leaves 1, 3 and 9, the three headings named here.
    QCOMPARE(unused->text(), QStringLiteral("使わない項目：No、ふりがな、電話番号"));
    click("comOK");
    QCOMPARE(stored(), (Stored{" 2", " 4", " 5+6+7", " 8", "", "", "", " 10", ""}));
    // The notes item is kept in its own setting beside the nine columns, so stored() does not show
    // it and it needs its own check, here and after reopening.
    QCOMPARE(Q(m_settings.InportBikou), QStringLiteral(" 10"));
    makeWindow();
    QCOMPARE(m_window->scrInportBikou()->value(), 10);
}

// The host hands over a path as if the user had chosen it, but no file is there. The message must
// come up and the table stay empty.
void ImportSettingsWindowTest::aSampleThatCannotBeReadSaysSo() {
    makeWindow();
    m_host->expectOpen(kFixtures + "no_such_file.csv");
    m_host->expectMessage(kInportSampleUnreadableMessage);
    click("comMihon");
    QCOMPARE(m_window->findChild<QTableWidget*>(QStringLiteral("grdMihon"))->rowCount(), 0);
}

void ImportSettingsWindowTest::aVeryWideSampleShowsTheItemsANumberCanReach() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("wide.csv"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QStringList items;
    // Each cell holds its own item number, so the text of a cell tells which item the table put
    // there.
    for (int i = 1; i <= 1500; ++i)
        items << QString::number(i);
    file.write(items.join(QLatin1Char(',')).toUtf8() + "\r\n");
    file.close();
    makeWindow();
    m_host->expectOpen(QFile::encodeName(path).toStdString());
    click("comMihon");
    auto* table = m_window->findChild<QTableWidget*>(QStringLiteral("grdMihon"));
    // The table stops at 1000 columns because the scroll bars end there: item 1001 could be seen
    // but never chosen. The last column must hold item 1000, which shows that the cut is made at
    // the end.
    QCOMPARE(table->columnCount(), 1000);
    QCOMPARE(table->item(0, 999)->text(), QStringLiteral("1000"));
}

// The four rows of several joint names: filled from an export's header, stored by OK, shown again; the joint
// names' honorifics take up to three items with "," between.
void ImportSettingsWindowTest::jointRowsTakeAnExportsHonorificsAndJointNames() {
    makeWindow();
    auto joint = [&] {
        QStringList p;
        for (int row = 0; row < ImportSettingsWindow::kJointRows; ++row)
            p << m_window->txtInportJoint(row)->text();
        return p;
    };
    m_host->expectOpen(std::string(VARNEL_FIXTURES) + "/data/exports/postcard_suite_seven_digits.csv");
    click("comMihon");
    click("comMidasi");
    // The last row separates its items with commas where an address join has plus signs, because
    // each place belongs to one joint name instead of adding to a single text.
    QCOMPARE(joint(), (QStringList{" 4", " 13", " 14", " 17,18,19"}));
    QCOMPARE(m_window->scrInportJoint(3)->value(), 17);
    QLineEdit* honorifics = m_window->txtInportJoint(3);
    honorifics->setFocus();
    honorifics->selectAll();
    // The middle place is left empty on purpose. It must be kept as " 17,,19", since closing the
    // gap would move 19 from the third joint name to the second.
    honorifics->insert(QStringLiteral("１７，，１９"));
    click("comOK");
    QCOMPARE(Q(m_settings.InportKeisyou), QStringLiteral(" 4"));
    QCOMPARE(Q(m_settings.InportRenmei2), QStringLiteral(" 13"));
    QCOMPARE(Q(m_settings.InportRenmei3), QStringLiteral(" 14"));
    QCOMPARE(Q(m_settings.InportRenmeiKeisyou), QStringLiteral(" 17,,19"));
    makeWindow();
    QCOMPARE(joint(), (QStringList{" 4", " 13", " 14", " 17,,19"}));
    QCOMPARE(m_window->scrInportJoint(1)->value(), 13);
    // Moving the honorifics' scroll bar changes the first item only.
    m_window->scrInportJoint(3)->setValue(20);
    QCOMPARE(m_window->txtInportJoint(3)->text(), QStringLiteral(" 20,,19"));
    const QStringList cut = varnel::testing::CutTexts(*m_window);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

// The window as the manual's picture shows it (tools/manual-screenshots), on an Excel 住所録: its address in
// four columns joined, the headings no row uses said in full, the sample's first cell in view, and the
// panels and buttons there to use.
void ImportSettingsWindowTest::withAnExportsHeaderEverythingShows() {
    makeWindow();
    // Waits until the window is really on screen, so that sizes and positions are settled before
    // they are measured.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_host->expectOpen(std::string(VARNEL_FIXTURES) + "/data/exports/excel_address_book.csv");
    click("comMihon");
    click("comMidasi");
    const QStringList cut = varnel::testing::CutTexts(*m_window);
    // The offending texts are joined into the failure message, one to a line, so a failed run
    // names them all at once.
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    const QStringList unusable = varnel::testing::UnusableControls(
        *m_window, {"grdMihon", "txtInport(0)", "txtInport(1)", "comMihon", "comMidasi", "comOK", "comCancel"});
    QVERIFY2(unusable.isEmpty(), qPrintable(unusable.join(QLatin1Char('\n'))));
    // The join is wider than its panel, which shows its first items and the whole of it on hovering.
    QCOMPARE(m_window->txtInport(2)->toolTip(), QStringLiteral(" 5+6+7"));
    auto* sample = m_window->findChild<QTableWidget*>(QStringLiteral("grdMihon"));
    // Both rectangles are in the viewport's coordinates. contains() asks for the whole cell, so a
    // first cell that is partly scrolled away fails.
    QVERIFY(sample->viewport()->rect().contains(sample->visualItemRect(sample->item(0, 0))));
    const QPixmap shot = m_window->grab();
    // The grabbed picture is measured in device pixels and the window in logical ones: at a ratio
    // of 2 the picture is twice as wide and high.
    QCOMPARE(shot.size(), m_window->size() * shot.devicePixelRatio());
}

// Supplies main() with an application object and runs the slots. The .moc file has to be included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(ImportSettingsWindowTest)
#include "import_settings_window_test.moc"
