// The main window used on a real list: the card growing with the window, the keys of the print run, the size
// kept in the settings file. A fresh window per test on the offscreen platform; the print run's other rules
// are tested in main_window_test.
#include "app/main_window.h"

#include "app/postcard_picture.h"
#include "app/print_targets.h"
#include "app/program_state.h"
#include "app/record_list.h"
#include "draw/font_map.h"
#include "editor/record_editor.h"
#include "settings/recent_files.h"
#include "settings/settings_file.h"
#include "support/main_window_rig.h"
#include "support/qt_text.h"
#include "text/codec.h"
#include "ui/window_geometry.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <climits>
#include <memory>

using namespace varnel;
using varnel::testing::MainWindowRig;

namespace {

const QString kFixtures = QStringLiteral(VARNEL_FIXTURES "/app/");
// The card and the controls as designed, and the check's status line of 20 pixels under them.
const QSize kDesignedClient(366, 386 + 20);

using varnel::testing::Path;

using varnel::testing::Q;
using varnel::testing::WriteAll;

// The picture in its 256 most common colours, every other pixel in the nearest of them: a window has few
// colours besides the edges of its text, so the PNG stays small and looks the same.
QImage WithCommonColours(const QImage& picture) {
    // One known 32-bit format, so that equal colours give equal hash keys whatever format the grab
    // came in.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> counts;
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            ++counts[rgb.pixel(x, y)];
    QList<QPair<int, QRgb>> byCount;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        byCount.push_back({it.value(), it.key()});
    // Most frequent first. Colours with equal counts come in no fixed order, so the palette may
    // differ between runs where such a tie falls at its end.
    std::sort(byCount.begin(), byCount.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    QList<QRgb> palette;
    // An 8-bit index reaches 256 entries; a picture with fewer colours gets a shorter palette and
    // loses nothing.
    for (int i = 0; i < std::min<qsizetype>(256, byCount.size()); ++i)
        palette.push_back(byCount[i].second);
    // Remembers the answer for a colour, so the palette is searched once per distinct colour and
    // not once per pixel.
    QHash<QRgb, int> nearest;
    auto indexOf = [&](QRgb c) {
        if (auto it = nearest.constFind(c); it != nearest.cend())
            return it.value();
        int best = 0, bestDistance = INT_MAX;
        for (int i = 0; i < palette.size(); ++i) {
            const int dr = qRed(c) - qRed(palette[i]), dg = qGreen(c) - qGreen(palette[i]),
                      db = qBlue(c) - qBlue(palette[i]);
            // The largest possible distance is 3 * 255 * 255 = 195075, so the first entry beats
            // INT_MAX and `best` is a real match. A palette colour finds itself at distance 0; on
            // a tie the earlier, more common entry stays.
            if (const int d = dr * dr + dg * dg + db * db; d < bestDistance) {
                best = i;
                bestDistance = d;
            }
        }
        nearest.insert(c, best);
        return best;
    };
    // The colour table must be in place before setPixel, which for this format takes an index and
    // refuses one beyond the table.
    QImage indexed(rgb.size(), QImage::Format_Indexed8);
    indexed.setColorTable(palette);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            indexed.setPixel(x, y, uint(indexOf(rgb.pixel(x, y))));
    return indexed;
}

// 200 records: every 25th named in katakana, record 77 with the postcode 123-4567, every 40th at block １－２.
QByteArray TwoHundredRecords() {
    std::string bytes;
    for (int i = 1; i <= 200; ++i) {
        const QString number = QString::number(i);
        const QString name = (i % 25 == 0 ? QStringLiteral("ヤマダ　") : QStringLiteral("佐藤　")) + number;
        // The number is padded to four digits, so record 7 has 100-0007 and record 150 has
        // 100-0150. A search for digits can therefore hit the postcode as well as the name.
        const QString postNo =
            i == 77 ? QStringLiteral("123-4567") : QStringLiteral("100-%1").arg(i, 4, 10, QChar('0'));
        const QString addr2 = i % 40 == 0 ? QStringLiteral("丸の内１－２") : QStringLiteral("丸の内３－４");
        const QString line =
            QStringLiteral("\"%1\",\"%2\",\"東京都千代田区\",\"%3\",\"\"\r\n").arg(name, postNo, addr2);
        // Encoded as CP932 with CRLF line ends and quoted fields, the form in which the window
        // reads a list.
        bytes += EncodeCp932(line.toStdU32String());
    }
    return QByteArray::fromStdString(bytes);
}

} // namespace

class MainWindowBrowseTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void theCardGrowsWithTheWindow();
    void theDesignedSizeIsTheSmallestAndCtrl0ReturnsToIt();
    void theSizeIsKeptInTheSettingsFile();
    void focusStartsOnPrint();
    void keysPressTheButtons_data();
    void keysPressTheButtons();
    void theListShowsTheRecordsAndFollowsAnEdit();
    void searchNarrowsTheList_data();
    void searchNarrowsTheList();
    void choosingARowMovesOnlyTheCurrentRecord();
    void printedRecordsAreMarked();
    void theListPanelIsRememberedAndGrowsTheWindow();
    void ctrlGAsksForARecordNumber();
    void problemMarksComeFromTheCheckGiven();
    void thePostcodeDictionaryChecksTheShownRecord();
    void screenshotEnlargedWithTheList();
    void aRecentListOpensAgainWithItsKind();
    void aVanishedRecentListIsSaidAndRemoved();

private:
    bool startWindow() { return m_rig->start(); }
    void restartWindow() { QVERIFY(m_rig->restart()); }
    QAction* action(const char* name) const { return m_rig->action(name); }
    QPushButton* button(const char* name) const { return m_rig->button(name); }
    // Looked up at each call, because restartWindow() may replace the window and a kept pointer
    // would then dangle.
    PostcardPicture* picture() const {
        return m_rig->window->findChild<PostcardPicture*>(QStringLiteral("picPostcard"));
    }
    QStringList panels() const { return m_rig->panels(); }
    void openFixture(const char* name) { m_rig->openFixture(name); }
    // Sizes the central widget, not the window: the difference between the two, such as the menu
    // bar, is added to the request. With a window 430 high around a client 406 high, asking for
    // 600 resizes the window to 624. The events are run so that client() sees the new layout.
    void resizeClient(QSize client) {
        m_rig->window->resize(client + (m_rig->window->size() - m_rig->window->centralWidget()->size()));
        QCoreApplication::processEvents();
    }
    QSize client() const { return m_rig->window->centralWidget()->size(); }
    RecordListPanel* list() const { return m_rig->window->recordList(); }
    // `row` is a row of the table as shown. It equals the 0-based record number while no search
    // narrows the list.
    QString cellText(int row, int column) const {
        return list()->table()->model()->index(row, column).data().toString();
    }
    // The file dialog's answer is queued before the action is triggered, because the action asks
    // for it while it runs. The counter check makes sure that the whole list was read.
    void openTwoHundred() {
        const QString path = m_rig->dir.filePath(QStringLiteral("two_hundred.csv"));
        QVERIFY(WriteAll(path, TwoHundredRecords()));
        m_rig->host.expectOpen(Path(path));
        action("menOpenKj")->trigger();
        QCOMPARE(panels().at(1), QStringLiteral(" 200"));
    }

    std::unique_ptr<MainWindowRig> m_rig;
};

void MainWindowBrowseTest::initTestCase() {
    InstallJapaneseFontSubstitutes();
}

// Not started here, so that a test can first write list files into the rig's folder.
void MainWindowBrowseTest::init() {
    m_rig = std::make_unique<MainWindowRig>();
    QVERIFY(m_rig->dir.isValid());
}

// The problems are collected before the rig goes and checked after it, so a failing check, which
// returns at once, doesn't leave an old window for the next test.
void MainWindowBrowseTest::cleanup() {
    const QString problems = m_rig->finish();
    m_rig.reset();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

void MainWindowBrowseTest::theCardGrowsWithTheWindow() {
    QVERIFY(startWindow());
    openFixture("three_records.csv");
    QCOMPARE(client(), kDesignedClient);
    PostcardPicture* card = picture();
    const QRectF designed = card->drawnPictureRect();
    QCOMPARE(designed, QRectF(0, 0, 270, 386));
    const QSize buttonSize = button("comPrint")->size();
    // Cell rectangles in the order of `groups` and, within a group, by index; `k` below walks them
    // in the same order.
    std::vector<QRectF> before;
    const std::vector<CellGroup> groups = {CellGroup::PostNo, CellGroup::Addr1, CellGroup::Name, CellGroup::SasiAddr};
    for (CellGroup g : groups)
        for (int i = 0; i < PreviewLayout::cellCount(g); ++i)
            before.push_back(card->drawnCellRect(m_rig->state.preview.cell(g, i)));

    // Twice the card's space; the status line under it keeps its height.
    const QSize doubled(kDesignedClient.width() * 2, 386 * 2 + 20);
    resizeClient(doubled);
    QCOMPARE(client(), doubled);
    const QRectF grown = card->drawnPictureRect();
    QCOMPARE(grown.size(), designed.size() * 2);
    // toAlignedRect rounds outwards, so even a partly covered pixel has to lie inside the widget.
    QVERIFY(card->rect().contains(grown.toAlignedRect()));
    size_t k = 0;
    for (CellGroup g : groups)
        for (int i = 0; i < PreviewLayout::cellCount(g); ++i, ++k) {
            const QRectF now = card->drawnCellRect(m_rig->state.preview.cell(g, i));
            // The designed card starts at (0, 0), so an old cell position is also its offset from
            // the card's corner. A cell at (100, 40) of 10 by 12 must now lie (200, 80) from the
            // grown corner and measure 20 by 24, wherever the card is placed in the widget.
            const QRectF expected(grown.topLeft() + before[k].topLeft() * 2, before[k].size() * 2);
            QCOMPARE(now, expected);
        }
    // The counters and buttons keep their size; the card is drawn, not stretched as an image.
    QCOMPARE(button("comPrint")->size(), buttonSize);
    // grab() counts device pixels, so on a scaled screen the widget's size has to be multiplied by
    // the ratio.
    QCOMPARE(card->grab().size(), card->size() * card->grab().devicePixelRatio());
}

void MainWindowBrowseTest::theDesignedSizeIsTheSmallestAndCtrl0ReturnsToIt() {
    QVERIFY(startWindow());
    // Less than the window's minimum in both directions, so the request ends at the designed size
    // and not at 200 by 200.
    resizeClient(QSize(200, 200));
    QCOMPARE(client(), kDesignedClient);
    resizeClient(QSize(700, 600));
    QCOMPARE(client(), QSize(700, 600));
    QCOMPARE(action("menDesignSize")->shortcut(), QKeySequence(QStringLiteral("Ctrl+0")));
    action("menDesignSize")->trigger();
    QCOMPARE(client(), kDesignedClient);
    QCOMPARE(picture()->drawnPictureRect(), QRectF(0, 0, 270, 386));
}

void MainWindowBrowseTest::theSizeIsKeptInTheSettingsFile() {
    QVERIFY(startWindow());
    resizeClient(QSize(600, 500));
    restartWindow();
    // The file holds 15 units per pixel: 600 * 15 = 9000 and 500 * 15 = 7500.
    QCOMPARE(Q(m_rig->state.settings.WinWidth), QStringLiteral("9000"));
    QCOMPARE(Q(m_rig->state.settings.WinHeight), QStringLiteral("7500"));
    QCOMPARE(client(), QSize(600, 500));
    // Back at the designed size the fields are empty again, as in a file that never held a size.
    action("menDesignSize")->trigger();
    restartWindow();
    QCOMPARE(Q(m_rig->state.settings.WinWidth), QString());
    QCOMPARE(Q(m_rig->state.settings.WinHeight), QString());
    QCOMPARE(client(), kDesignedClient);
}

void MainWindowBrowseTest::focusStartsOnPrint() {
    QVERIFY(startWindow());
    // The window's own focusWidget() is asked, which gives an answer even if the window isn't the
    // active one.
    QCOMPARE(m_rig->window->focusWidget(), button("comPrint"));
}

// The columns must match the order in which the rows below stream their values and the types that
// QFETCH asks for.
void MainWindowBrowseTest::keysPressTheButtons_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("onButton"); // pressed on the focused button, else with Alt in the window
    QTest::addColumn<QStringList>("after");
    // Three records; the step starts from record 2 after one Skip.
    const QStringList printed{" 3", " 3", " 1", " 1"};
    const QStringList skipped{" 3", " 3", "0", " 2"};
    const QStringList back{" 1", " 3", "0", " 1"};
    QTest::newRow("Alt+P") << "comPrint" << int(Qt::Key_P) << false << printed;
    QTest::newRow("Alt+S") << "comSkip" << int(Qt::Key_S) << false << skipped;
    QTest::newRow("Alt+B") << "comBack" << int(Qt::Key_B) << false << back;
    // Two keys on three buttons add six rows to the three Alt rows.
    for (auto [key, keyName] : {std::pair{Qt::Key_Return, "Enter"}, {Qt::Key_Space, "Space"}}) {
        QTest::newRow(qPrintable(QStringLiteral("%1 on Print").arg(keyName)))
            << "comPrint" << int(key) << true << printed;
        QTest::newRow(qPrintable(QStringLiteral("%1 on Skip").arg(keyName)))
            << "comSkip" << int(key) << true << skipped;
        QTest::newRow(qPrintable(QStringLiteral("%1 on Back").arg(keyName))) << "comBack" << int(key) << true << back;
    }
}

void MainWindowBrowseTest::keysPressTheButtons() {
    QFETCH(QString, name);
    QFETCH(int, key);
    QFETCH(bool, onButton);
    QFETCH(QStringList, after);
    QVERIFY(startWindow());
    // Shortcuts work in the active window, so an Alt key sent any earlier could be lost.
    QVERIFY(QTest::qWaitForWindowActive(m_rig->window.get()));
    openFixture("three_records.csv");
    // Moves to record 2, so that Back has a record to go to and Print and Skip both end on record
    // 3.
    button("comSkip")->click();
    // Printing reports the card it wrote, so the message is expected in those rows alone; it is
    // set before the key is pressed.
    if (name == QStringLiteral("comPrint"))
        m_rig->host.expectMessage(PdfCardWrittenMessage(m_rig->dir.filePath(QStringLiteral("pdfs/card-0001.pdf"))));
    QPushButton* pressed = button(qPrintable(name));
    if (onButton) {
        pressed->setFocus();
        QTest::keyClick(pressed, Qt::Key(key));
    } else {
        // Sent to the window and not to the button, so the button can only be reached through its
        // shortcut.
        QTest::keyClick(m_rig->window.get(), Qt::Key(key), Qt::AltModifier);
    }
    // A shortcut presses the button visibly, so the click comes a moment later.
    QTRY_COMPARE(panels(), after);
    // The caption keeps its full-width letters; the key stands apart from it.
    QVERIFY(!pressed->text().contains(QLatin1Char('&')));
}

void MainWindowBrowseTest::theListShowsTheRecordsAndFollowsAnEdit() {
    QVERIFY(startWindow());
    QCOMPARE(action("menList")->shortcut(), QKeySequence(QStringLiteral("Ctrl+L")));
    // Read while the list is hidden; shown afterwards, it has the list.
    openFixture("three_records.csv");
    action("menList")->trigger();
    QVERIFY(list()->isVisible());
    QCOMPARE(list()->table()->model()->rowCount(), 3);
    // Row 1 is the second record, and the number column shows it counted from 1.
    QCOMPARE((QStringList{cellText(1, RecordListModel::ColNumber), cellText(1, RecordListModel::ColName),
                          cellText(1, RecordListModel::ColPostNo), cellText(1, RecordListModel::ColAddr1)}),
             (QStringList{"2", "佐藤花子", "234-5678", "大阪府大阪市"}));
    // The record editor writes into the book and the window redraws; the list reads the book itself.
    m_rig->state.book.entry(1).Name = U"佐藤次郎";
    m_rig->state.book.entry(3).Name = U"高橋四郎";
    m_rig->state.book.RecordCount.setPlain(4);
    m_rig->window->refreshCounters();
    QCOMPARE(list()->table()->model()->rowCount(), 4);
    QCOMPARE(cellText(1, RecordListModel::ColName), QStringLiteral("佐藤次郎"));
    QCOMPARE(cellText(3, RecordListModel::ColName), QStringLiteral("高橋四郎"));
}

void MainWindowBrowseTest::searchNarrowsTheList_data() {
    QTest::addColumn<QString>("query");
    // An empty list stands for all 200 records, and a single -1 for none, as
    // searchNarrowsTheList() reads them.
    QTest::addColumn<QList<int>>("records"); // 0-based
    QTest::newRow("nothing typed") << "" << QList<int>{};
    // Records 25, 50 and so on to 200, less one.
    QTest::newRow("half-width katakana finds full-width") << "ﾔﾏﾀﾞ" << QList<int>{24, 49, 74, 99, 124, 149, 174, 199};
    QTest::newRow("name and number as two words") << "ヤマダ 175" << QList<int>{174};
    // The names have a full-width space before the number, which the search has to pass over.
    QTest::newRow("name without its space") << "ヤマダ175" << QList<int>{174};
    // Records 50 and 150 hold the digits in the name and in the postcode, 100-0050 and 100-0150.
    QTest::newRow("a number anywhere") << "50" << QList<int>{49, 149};
    QTest::newRow("postcode with the hyphen") << "123-4567" << QList<int>{76};
    QTest::newRow("postcode without the hyphen") << "1234567" << QList<int>{76};
    QTest::newRow("postcode, full-width digits") << "１２３４５６７" << QList<int>{76};
    // Records 40, 80, 120, 160 and 200. The hyphen counts here: postcodes such as 100-0012, which
    // contain "12", must not be found.
    QTest::newRow("half-width block number") << "1-2" << QList<int>{39, 79, 119, 159, 199};
    QTest::newRow("full- and half-width mixed") << "１-2" << QList<int>{39, 79, 119, 159, 199};
    QTest::newRow("with the district") << "丸の内1-2" << QList<int>{39, 79, 119, 159, 199};
    QTest::newRow("no such record") << "鈴木" << QList<int>{-1};
}

void MainWindowBrowseTest::searchNarrowsTheList() {
    QFETCH(QString, query);
    QFETCH(QList<int>, records);
    QVERIFY(startWindow());
    action("menList")->trigger();
    openTwoHundred();
    list()->searchBox()->setText(query); // the way an input method delivers it
    QCOMPARE(list()->searchBox()->text(), query);
    // shownRecords() gives record indexes and not table rows, so it is compared with the expected
    // list as it stands.
    if (records.isEmpty())
        QCOMPARE(list()->shownRecords().size(), 200);
    else if (records == QList<int>{-1})
        QCOMPARE(list()->shownRecords(), QList<int>{});
    else
        QCOMPARE(list()->shownRecords(), records);
}

void MainWindowBrowseTest::choosingARowMovesOnlyTheCurrentRecord() {
    QVERIFY(startWindow());
    action("menList")->trigger();
    openTwoHundred();
    // One skip and one print give the last two counters a value, so a row choice that changed them
    // would show. The print moves on to record 3.
    button("comSkip")->click();
    m_rig->host.expectMessage(PdfCardWrittenMessage(m_rig->dir.filePath(QStringLiteral("pdfs/card-0001.pdf"))));
    button("comPrint")->click();
    QCOMPARE(panels(), (QStringList{" 3", " 200", " 1", " 1"}));

    list()->searchBox()->setText(QStringLiteral("ﾔﾏﾀﾞ"));
    QTableView* table = list()->table();
    // Row 1 of the narrowed list is record 50. visualRect() counts from the viewport's corner, so
    // the click has to go to the viewport and not to the table.
    const QRect row1 = table->visualRect(table->model()->index(1, RecordListModel::ColName));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, row1.center());
    QCOMPARE(panels(), (QStringList{" 50", " 200", " 1", " 1"}));
    QCOMPARE(Q(m_rig->state.preview.cell(CellGroup::Name, 0).caption), QStringLiteral("ヤ"));

    // Enter on a row chooses it too; Enter in the search box takes the first row left.
    table->setCurrentIndex(table->model()->index(3, RecordListModel::ColName));
    QTest::keyClick(table, Qt::Key_Return);
    QCOMPARE(panels(), (QStringList{" 100", " 200", " 1", " 1"}));
    // The first row left is record 25, whichever row was current in the table.
    QTest::keyClick(list()->searchBox(), Qt::Key_Return);
    QCOMPARE(panels(), (QStringList{" 25", " 200", " 1", " 1"}));
    // Keys in the list never print or skip.
    QTest::keyClick(table, Qt::Key_Space);
    // Moving through the rows with the arrow keys isn't choosing: the current record stays until a
    // click or Enter.
    QTest::keyClick(table, Qt::Key_Down);
    QCOMPARE(panels(), (QStringList{" 25", " 200", " 1", " 1"}));
}

void MainWindowBrowseTest::printedRecordsAreMarked() {
    QVERIFY(startWindow());
    action("menList")->trigger();
    openFixture("five_records.csv");
    m_rig->host.expectMessage(PdfCardWrittenMessage(m_rig->dir.filePath(QStringLiteral("pdfs/card-0001.pdf"))));
    button("comPrint")->click();
    // Print has moved on from record 1 to 2; Skip passes over 2, so the second print is record 3
    // and row 1 must stay unmarked.
    button("comSkip")->click();
    button("comPrint")->click();
    QStringList marks;
    for (int row = 0; row < 5; ++row)
        marks << cellText(row, RecordListModel::ColPrinted);
    QCOMPARE(marks, (QStringList{"済", "", "済", "", ""}));
    // A new list is a new print run.
    openFixture("five_records.csv");
    QCOMPARE(cellText(0, RecordListModel::ColPrinted), QString());
}

void MainWindowBrowseTest::theListPanelIsRememberedAndGrowsTheWindow() {
    QVERIFY(startWindow());
    QVERIFY(QTest::qWaitForWindowActive(m_rig->window.get()));
    QVERIFY(!list()->isVisible());
    // A real key press, where other tests trigger the action, so the shortcut is tested too.
    QTest::keyClick(m_rig->window.get(), Qt::Key_L, Qt::ControlModifier);
    QVERIFY(list()->isVisible());
    QVERIFY(action("menList")->isChecked());
    // The card keeps its size: the window grew by the panel.
    QCOMPARE(client().width(), kDesignedClient.width() + list()->width());
    QCOMPARE(picture()->drawnPictureRect().size(), QSizeF(270, 386));
    restartWindow();
    QCOMPARE(Q(m_rig->state.settings.ListVisible), QStringLiteral("Y"));
    QVERIFY(list()->isVisible());
    // Off again: the window gives the panel's width back.
    QVERIFY(QTest::qWaitForWindowActive(m_rig->window.get()));
    QTest::keyClick(m_rig->window.get(), Qt::Key_L, Qt::ControlModifier);
    QVERIFY(!list()->isVisible());
    // Checked after a restart with the list open, so the window must find its designed size again
    // and not take the widened one for it.
    QCOMPARE(client(), kDesignedClient);
    restartWindow();
    // Hidden is kept as an empty field, not as a value of its own.
    QCOMPARE(Q(m_rig->state.settings.ListVisible), QString());
    QVERIFY(!list()->isVisible());
}

void MainWindowBrowseTest::ctrlGAsksForARecordNumber() {
    QVERIFY(startWindow());
    QCOMPARE(action("menGoTo")->shortcut(), QKeySequence(QStringLiteral("Ctrl+G")));
    // With no list there is nothing to go to, so the action must answer with this message and ask
    // for no number.
    m_rig->host.expectMessage(kNoRecordMessage);
    action("menGoTo")->trigger();
    openFixture("five_records.csv");
    int maximum = 0;
    // trigger() doesn't return while the dialog is open, so the answer is scheduled beforehand and
    // runs inside the dialog's own event loop. If no dialog is up, `maximum` stays 0 and the
    // comparison with 5 fails.
    QTimer::singleShot(0, this, [&] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        maximum = dialog->findChild<QSpinBox*>()->maximum();
        dialog->setIntValue(4);
        dialog->accept();
    });
    action("menGoTo")->trigger();
    QCOMPARE(maximum, 5);
    QCOMPARE(panels(), (QStringList{" 4", " 5", "0", "0"}));
    // The second dialog is closed without a number; the current record must stay at 4.
    QTimer::singleShot(0, this, [] {
        if (QWidget* dialog = QApplication::activeModalWidget())
            dialog->close();
    });
    action("menGoTo")->trigger();
    QCOMPARE(panels(), (QStringList{" 4", " 5", "0", "0"}));
}

void MainWindowBrowseTest::problemMarksComeFromTheCheckGiven() {
    QVERIFY(startWindow());
    action("menList")->trigger();
    openFixture("three_records.csv");
    // The window's own list check shows its marks; a check given in its place is used instead.
    QVERIFY(!list()->table()->isColumnHidden(RecordListModel::ColProblem));
    // The check is given a record index counted from 0 and returns the text of the problem, or an
    // empty string if there is none.
    list()->model().setProblemCheck(
        [](int index) { return index == 1 ? QStringLiteral("住所が長すぎます") : QString(); });
    m_rig->window->refreshCounters();
    QVERIFY(!list()->table()->isColumnHidden(RecordListModel::ColProblem));
    // The cell shows just the mark; the text is in its tooltip.
    QCOMPARE(cellText(0, RecordListModel::ColProblem), QString());
    QCOMPARE(cellText(1, RecordListModel::ColProblem), QStringLiteral("！"));
    QCOMPARE(list()->table()->model()->index(1, RecordListModel::ColProblem).data(Qt::ToolTipRole).toString(),
             QStringLiteral("住所が長すぎます"));
}

void MainWindowBrowseTest::thePostcodeDictionaryChecksTheShownRecord() {
    const QString path = m_rig->dir.filePath(QStringLiteral("postcodes.csv"));
    // Both records have the same postcode but addresses in different cities, so one dictionary
    // entry must object to the first and accept the second.
    QVERIFY(WriteAll(path, QByteArray::fromStdString(
                               EncodeCp932(U"\"山田太郎\",\"100-0001\",\"大阪府大阪市北区梅田１\",\"\",\"\"\r\n"
                                           U"\"山田花子\",\"100-0001\",\"東京都千代田区千代田１\",\"\",\"\"\r\n"))));
    QVERIFY(startWindow());
    // Loaded before the list is opened, so the first record is checked against it as soon as it is
    // shown.
    QCOMPARE(m_rig->state.postcodes.load(VARNEL_POSTCODE_FIXTURE), PostcodeDictionary::LoadStatus::Loaded);
    action("menList")->trigger();
    m_rig->host.expectOpen(Path(path));
    action("menOpenKj")->trigger();
    const QString mismatch =
        QStringLiteral("郵便番号 100-0001 は東京都千代田区千代田ですが、住所は大阪府大阪市北区梅田です");
    // The label speaks of the record shown, here the first; its text is printed if the check
    // fails.
    QVERIFY2(m_rig->window->findChild<QLabel*>(QStringLiteral("labCheck"))->text().contains(mismatch),
             qPrintable(m_rig->window->findChild<QLabel*>(QStringLiteral("labCheck"))->text()));
    QVERIFY(list()
                ->table()
                ->model()
                ->index(0, RecordListModel::ColProblem)
                .data(Qt::ToolTipRole)
                .toString()
                .contains(mismatch));
    // Looks for the postcode's text alone, as the tooltip may name other problems of this record.
    QVERIFY(!list()
                 ->table()
                 ->model()
                 ->index(1, RecordListModel::ColProblem)
                 .data(Qt::ToolTipRole)
                 .toString()
                 .contains(QStringLiteral("郵便番号 100-0001")));
}

void MainWindowBrowseTest::aRecentListOpensAgainWithItsKind() {
    const QString joint = m_rig->dir.filePath(QStringLiteral("joint.csv"));
    // This layout has a sixth field, read into Renmei; the first record fills it and the second
    // leaves it empty.
    QVERIFY(WriteAll(
        joint, QByteArray::fromStdString(EncodeCp932(U"\"山田太郎\",\"123-4567\",\"東京都\",\"\",\"\",\"花子\"\r\n"
                                                     U"\"佐藤一郎\",\"234-5678\",\"大阪府\",\"\",\"\",\"\"\r\n"))));
    QVERIFY(startWindow());
    // No list has been opened yet, so the submenu is disabled.
    QVERIFY(!m_rig->window->findChild<QMenu*>(QStringLiteral("menRecent"))->menuAction()->isEnabled());
    m_rig->host.expectOpen(Path(joint));
    action("menOpenRn")->trigger();
    // Opened second, so it becomes the first recent item and pushes the joint list to the second
    // place.
    openFixture("three_records.csv");
    const QString three = QDir::cleanPath(kFixtures + QStringLiteral("three_records.csv"));
    QCOMPARE(action("menRecent1")->text(), QStringLiteral("&1 個人標準: ") + three);
    QCOMPARE(action("menRecent2")->text(), QStringLiteral("&2 個人連名: ") + joint);
    // An item exists only for a list that is remembered, so there is no third action to find.
    QVERIFY(!action("menRecent3"));

    // Kept across a restart, and opened without the dialog in the layout it was read in.
    restartWindow();
    // Stored as the kind, a tab and the path; the kind lets the list be read in the right layout
    // without asking.
    QCOMPARE(Q(m_rig->state.settings.RecentFile[1]), QStringLiteral("個人連名\t") + joint);
    action("menRecent2")->trigger();
    QCOMPARE(Q(m_rig->state.book.FileKind), QStringLiteral("個人連名"));
    QCOMPARE(panels(), (QStringList{"1", " 2", "0", "0"}));
    QCOMPARE(Q(m_rig->state.book.entry(0).Renmei), QStringLiteral("花子"));
    // Opening a recent list moves it to the top, and the one that was first moves down.
    QCOMPARE(action("menRecent1")->text(), QStringLiteral("&1 個人連名: ") + joint);
    QCOMPARE(action("menRecent2")->text(), QStringLiteral("&2 個人標準: ") + three);

    // Unsaved edits are asked about first, as by the open items; cancelling keeps the list shown.
    m_rig->state.book.SyuseiFlag = U"ON";
    // Answer 2 cancels, so the list, its counters and the current record stay as they were.
    m_rig->host.expectThreeButtons(kSaveEditsQuestion, 2);
    action("menRecent2")->trigger();
    QCOMPARE(panels(), (QStringList{"1", " 2", "0", "0"}));
    // Set back so that the test doesn't end with edits still marked as unsaved.
    m_rig->state.book.SyuseiFlag = U"OFF";
}

void MainWindowBrowseTest::aVanishedRecentListIsSaidAndRemoved() {
    const QString gone = m_rig->dir.filePath(QStringLiteral("gone.csv"));
    // A copy in the rig's folder, so that deleting it leaves the fixture alone.
    QVERIFY(QFile::copy(kFixtures + QStringLiteral("five_records.csv"), gone));
    QVERIFY(startWindow());
    m_rig->host.expectOpen(Path(gone));
    action("menOpenKj")->trigger();
    // Makes `gone` the second recent item, and gives the window a list that must survive the
    // failed opening.
    openFixture("three_records.csv");
    QVERIFY(QFile::remove(gone));
    m_rig->host.expectMessage(std::u32string(kRecentFileMissingMessage) + gone.toStdU32String());
    action("menRecent2")->trigger();
    // The list shown stays; the menu and the settings forget the file.
    QCOMPARE(panels(), (QStringList{"1", " 3", "0", "0"}));
    // Both traces have to go: the menu item, and the settings entry that would bring it back at
    // the next start.
    QVERIFY(!action("menRecent2"));
    QCOMPARE(Q(m_rig->state.settings.RecentFile[1]), QString());
}

// The window enlarged with the list open and a search typed, as a user sees it; written into the folder
// VARNEL_SCREENSHOT_DIR names, when it names one.
void MainWindowBrowseTest::screenshotEnlargedWithTheList() {
    QVERIFY(startWindow());
    action("menList")->trigger();
    openTwoHundred();
    resizeClient(QSize(960, 540));
    list()->searchBox()->setText(QStringLiteral("ﾔﾏﾀﾞ"));
    list()->table()->clearSelection();
    // Index 74 is record 75, the third of the names found by the search, so the card and the
    // narrowed list show the same record.
    m_rig->window->goToRecordIndex(74);
    const QPixmap shot = m_rig->window->grab();
    // The pixmap is measured in device pixels, the window in logical ones.
    QCOMPARE(shot.size(), m_rig->window->size() * shot.devicePixelRatio());
    const QString folder = qEnvironmentVariable("VARNEL_SCREENSHOT_DIR");
    // With no folder named, the test still checks the size of the grab and writes nothing. Quality
    // 0 asks Qt for the smallest PNG; the format loses nothing by it.
    if (!folder.isEmpty())
        QVERIFY(WithCommonColours(shot.toImage()).save(folder + QStringLiteral("/main-window-list.png"), "PNG", 0));
}

QTEST_MAIN(MainWindowBrowseTest)
#include "main_window_browse_test.moc"
