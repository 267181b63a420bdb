// The settings dialog on the offscreen platform: its pages and named controls, the scroll bars and the card
// picture, OK and Cancel, the standard and font buttons, the sender boxes check, and its opening from the main
// window, whose card shows a change at once. A fresh dialog per test; stray modal windows are closed afterwards.
#include "windows/options_dialog.h"

#include "app/main_window.h"
#include "app/print_targets.h"
#include "app/program_state.h"
#include "draw/font_map.h"
#include "settings/settings_file.h"
#include "text/codec.h"
#include "windows/font_chooser.h"

#include "support/qt_text.h"
#include "support/scripted_host.h"
#include "support/texts_fit.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFontDatabase>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

using namespace varnel;
using varnel::testing::ScriptedHost;

namespace {

using varnel::testing::Q;

// Gives equal settings on every call, so a test can compare a dialog's result with a fresh
// Defaults() and notice a change in any field.
Settings Defaults() {
    Settings s;
    SetDefaultSettings(s, 1320, 2412);
    return s;
}

// Every named control of the pages, with the kind of widget it is.
struct NamedControl {
    // The name is the Qt object name that findChild() looks for. The type is checked with
    // inherits(), so a class derived from the one given here passes too.
    QString name;
    const char* type;
};

// Controls that belong to a group carry their index in the name, as in optYoushi(0). The short
// groups are written out here and the longer ones are added by the loop below.
QList<NamedControl> NamedControls() {
    QList<NamedControl> list = {
        {"comOK", "QPushButton"},
        {"comCancel", "QPushButton"},
        {"SSTab1", "QTabWidget"},
        {"shpYoushi", "QFrame"},
        {"shpHagaki", "QFrame"},
        {"vscCardPos", "QScrollBar"},
        {"hscCardPos", "QScrollBar"},
        {"txtVCardPos", "QLineEdit"},
        {"txtHCardPos", "QLineEdit"},
        {"optYoushi(0)", "QRadioButton"},
        {"optYoushi(1)", "QRadioButton"},
        {"optPostNoKeta(0)", "QRadioButton"},
        {"optPostNoKeta(1)", "QRadioButton"},
        {"txtAddrKeta", "QLabel"},
        {"scrAddrKeta", "QScrollBar"},
        {"txtAddrZencyo", "QLabel"},
        {"scrAddrZencyo", "QScrollBar"},
        {"chkAddrBotom", "QCheckBox"},
        {"comGyuST(0)", "QPushButton"},
        {"comGyuST(1)", "QPushButton"},
        {"txtNameZencyo", "QLabel"},
        {"scrNameZencyo", "QScrollBar"},
        {"chkSasidasi", "QCheckBox"},
        {"txtSasiPostNo", "QLineEdit"},
        {"txtSasiAddr1", "QPlainTextEdit"},
        {"txtSasiAddr2", "QPlainTextEdit"},
        {"txtSasiAddr3", "QPlainTextEdit"},
        {"txtSasiName1", "QPlainTextEdit"},
        {"txtSasiName2", "QPlainTextEdit"},
        {"comSasidasiIn", "QPushButton"},
        {"chkSasiPostNoWaku", "QCheckBox"},
        {"txtFontSizeKinmu", "QLabel"},
        {"scrFontSizeKinmu", "QScrollBar"},
        {"txtFontSizeKeisyou", "QLabel"},
        {"scrFontSizeKeisyou", "QScrollBar"},
        {"txtEijiYoko", "QLineEdit"},
        {"txtKanaCyo", "QLineEdit"},
        {"chkSuujiHenkan", "QCheckBox"},
        {"chkTateGlyph", "QCheckBox"},
        {"chkAddrFit", "QCheckBox"},
    };
    // Adds one entry for each index from 0 to count - 1: "txtFontName" with 3 gives
    // txtFontName(0), txtFontName(1) and txtFontName(2).
    const auto indexed = [&](const char* name, int count, const char* type) {
        for (int i = 0; i < count; ++i)
            list.push_back({QStringLiteral("%1(%2)").arg(QString::fromLatin1(name)).arg(i), type});
    };
    indexed("txtFontName", 3, "QLabel");
    indexed("txtFontSize", 3, "QLabel");
    indexed("txtFontSamp", 3, "QLabel");
    indexed("comFontST", 3, "QPushButton");
    indexed("comFontCheng", 3, "QPushButton");
    indexed("vscPrintPos", 6, "QScrollBar");
    indexed("hscPrintPos", 6, "QScrollBar");
    indexed("txtVPrintPos", 6, "QLabel");
    indexed("txtHPrintPos", 6, "QLabel");
    indexed("txtFontSizeSasi", 3, "QLabel");
    indexed("scrFontSizeSasi", 3, "QScrollBar");
    // The indices run from 0 to 8, so a stored value of 9 has no button to tick; two tests below
    // use that.
    indexed("optKeisyou", 9, "QRadioButton");
    return list;
}

// Opens the settings dialog from the main window's menu and answers it with `answer`; true when it opened.
bool AnswerOptionsFromMenu(MainWindow& window, const std::function<void(OptionsDialog&)>& answer) {
    bool seen = false;
    // The timer has to be set before the menu is triggered. trigger() doesn't return while the
    // modal dialog is open, and the dialog's own event loop is what runs this answer.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<OptionsDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen = true;
        answer(*dialog);
        // An answer that leaves the dialog open would keep trigger() from returning, so the dialog
        // is rejected here.
        if (dialog->isVisible())
            dialog->reject();
    });
    window.findChild<QAction*>(QStringLiteral("menPropaty"))->trigger();
    return seen;
}

// Sets the button directly instead of clicking it, so its page need not be the current one.
void Select(OptionsDialog& dialog, const char* option) {
    dialog.findChild<QRadioButton*>(QString::fromLatin1(option))->setChecked(true);
}

} // namespace

// Each test calls open() with settings of its own, works the controls by name and then reads
// m_settings, which the dialog changes on OK. Two tests build a whole main window instead and
// reach the dialog through its menu. Whatever the host was asked without being told to expect it,
// or was told to expect and never asked, fails the test in cleanup().
class OptionsDialogTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opensOnTheFirstOfEightPages();
    void everyControlIsNamed();
    void controlsShowTheSettings();
    void scrollBarsShowTheirValue();
    void theCardFollowsItsScrollBars();
    void everyScrollBarTakesTheKeyboard();
    void okStoresAndCancelDiscards();
    void okRightAfterOpeningKeepsEveryValue();
    void standardButtonsThenCancelChangeNothing();
    void standardButtonsThenOk();
    void fontChooserKeepsTheStoredNameOfThePreselectedFace();
    void fontChooserStoresAnotherFaceAndAFractionalSize();
    void fontChooserCancelChangesNothing();
    void senderBoxesNeedASevenDigitPostcode();
    void senderAtTheBottomOnlyWithTheBoxes();
    void senderLineTypedInThePageIsWidened();
    void longAddressesContinueWhenTicked();
    void escapeCancelsAndEnterIsOkButInTheSenderBoxes();
    void hintsAndNotes();
    void textsFitTheirControls();
    void openedFromTheMainWindowWithoutAList();
    void okRedrawsTheMainWindowsCard();
    void screenshots();

private:
    OptionsDialog& open(const Settings& settings);
    // Logs a name that isn't found, because most callers use the pointer at once and the log then
    // tells which control was missing.
    template <typename T> T* get(const QString& name) const {
        T* widget = m_dialog->findChild<T*>(name);
        if (!widget)
            qWarning("no control %s", qPrintable(name));
        return widget;
    }
    QString text(const QString& name) const { return get<QLabel>(name)->text(); }
    // QTest sends the event straight to the button, so buttons on pages that aren't current can be
    // clicked as well.
    void click(const QString& name) { QTest::mouseClick(get<QPushButton>(name), Qt::LeftButton); }

    // The dialog works on this object, so it must outlive the dialog. The order of the members
    // sees to that: m_dialog is declared after the settings and the host and is destroyed before
    // them.
    Settings m_settings;
    std::unique_ptr<ScriptedHost> m_host;
    std::unique_ptr<OptionsDialog> m_dialog;
    // Filled by the host's callback during a test and checked in cleanup().
    QStringList m_unexpected;
};

void OptionsDialogTest::initTestCase() {
    InstallJapaneseFontSubstitutes();
}

void OptionsDialogTest::init() {
    m_unexpected.clear();
    // The host gets a callback that only collects, so an unexpected request doesn't break off the
    // test in the middle of an event; the failure is reported in cleanup().
    m_host = std::make_unique<ScriptedHost>(
        [this](const std::string& what) { m_unexpected << QString::fromStdString(what); });
    m_settings = Defaults();
}

void OptionsDialogTest::cleanup() {
    while (QWidget* modal = QApplication::activeModalWidget())
        modal->close();
    // The dialog goes before the host it was given. The checks follow, so that anything asked
    // while windows are closing is counted too.
    m_dialog.reset();
    QVERIFY2(m_unexpected.isEmpty(), qPrintable(m_unexpected.join(QLatin1Char('\n'))));
    const std::vector<std::string> left = m_host->unanswered();
    // front() must not be called on an empty vector, so the message is chosen by the same
    // condition as the check.
    QVERIFY2(left.empty(), left.empty() ? "" : left.front().c_str());
    m_host.reset();
}

OptionsDialog& OptionsDialogTest::open(const Settings& settings) {
    // The settings are copied, so the caller's object stays as it was and can serve as the
    // expected value. Passing m_settings itself is fine and reopens the dialog on what the last OK
    // stored.
    m_settings = settings;
    m_dialog = std::make_unique<OptionsDialog>(m_settings, *m_host);
    // show() returns at once, unlike exec(), so the test can go on working the controls and read
    // result() afterwards.
    m_dialog->show();
    return *m_dialog;
}

void OptionsDialogTest::opensOnTheFirstOfEightPages() {
    open(Defaults());
    QCOMPARE(m_dialog->objectName(), QStringLiteral("frmOptions"));
    QCOMPARE(m_dialog->windowTitle(), QStringLiteral("設定"));
    // At 15 twips to the pixel, 6804 / 15 = 453.6 and 5568 / 15 = 371.2, which round to 454 and
    // 371.
    QCOMPARE(m_dialog->size(), QSize(454, 371)); // 6804 x 5568 twips
    auto* tabs = get<QTabWidget>("SSTab1");
    QCOMPARE(tabs->currentIndex(), 0);
    QStringList captions;
    for (int i = 0; i < tabs->count(); ++i)
        captions << tabs->tabText(i);
    QCOMPARE(captions, (QStringList{"全体位置", "郵便番号", "住所", "宛名", "差出人", "勤務先", "敬称", "文字の変換"}));
    QCOMPARE(get<QPushButton>("comOK")->text(), QStringLiteral("ＯＫ"));
    QCOMPARE(get<QPushButton>("comCancel")->text(), QStringLiteral("ｷｬﾝｾﾙ"));
    QVERIFY(get<QPushButton>("comCancel")->x() < get<QPushButton>("comOK")->x());
    QVERIFY(get<QPushButton>("comOK")->geometry().bottom() < tabs->y());
    // One row of tabs: every tab of the same height at the same top.
    for (int i = 1; i < tabs->count(); ++i)
        QCOMPARE(tabs->tabBar()->tabRect(i).top(), tabs->tabBar()->tabRect(0).top());
}

void OptionsDialogTest::everyControlIsNamed() {
    open(Defaults());
    for (const NamedControl& control : NamedControls()) {
        QObject* found = m_dialog->findChild<QObject*>(control.name);
        QVERIFY2(found, qPrintable(control.name));
        // findChild() above looks for any QObject, so a control of the wrong class is reported as
        // such and not as missing.
        QVERIFY2(found->inherits(control.type), qPrintable(control.name + " is no " + control.type));
    }
    // The scroll bars' ranges and steps.
    const std::pair<const char*, std::pair<int, int>> ranges[] = {
        {"vscCardPos", {-20, 300}},        {"hscCardPos", {-20, 430}},        {"vscPrintPos(0)", {-20, 20}},
        {"hscPrintPos(5)", {-20, 20}},     {"scrAddrKeta", {15, 20}},         {"scrAddrZencyo", {60, 130}},
        {"scrNameZencyo", {60, 120}},      {"scrFontSizeSasi(2)", {-10, 10}}, {"scrFontSizeKinmu", {-10, 10}},
        {"scrFontSizeKeisyou", {-10, 10}},
    };
    for (const auto& [name, range] : ranges) {
        auto* bar = get<QScrollBar>(QString::fromLatin1(name));
        QCOMPARE(std::make_pair(bar->minimum(), bar->maximum()), range);
        QCOMPARE(bar->singleStep(), 1);
        // A page step of 1 makes a click in the trough move the value by one, just as the arrows
        // do.
        QCOMPARE(bar->pageStep(), 1);
    }
    QCOMPARE(get<QScrollBar>("vscPrintPos(3)")->orientation(), Qt::Vertical);
    QCOMPARE(get<QScrollBar>("hscPrintPos(3)")->orientation(), Qt::Horizontal);
    // The value can only be changed through the scroll bar, so the box can't hold text the bar has
    // no position for.
    QVERIFY(get<QLineEdit>("txtVCardPos")->isReadOnly());
    QCOMPARE(get<QRadioButton>("optKeisyou(3)")->text(), QStringLiteral("先生"));
    QCOMPARE(get<QRadioButton>("optKeisyou(8)")->text(), QString());
    QCOMPARE(get<QRadioButton>("optPostNoKeta(1)")->text(), QStringLiteral("郵便番号７桁"));
    QCOMPARE(get<QCheckBox>("chkSasiPostNoWaku")->text(), QStringLiteral("差出人の郵便番号を枠に印刷（年賀はがき）"));
    QCOMPARE(get<QCheckBox>("chkTateGlyph")->text(), QStringLiteral("縦書き用の字形"));
    QCOMPARE(get<QRadioButton>("optYoushi(0)")->text(), QStringLiteral("はがき"));
    QCOMPARE(get<QRadioButton>("optYoushi(1)")->text(), QStringLiteral("プリンタの用紙"));
    QCOMPARE(get<QPlainTextEdit>("txtSasiAddr1")->font().pointSizeF(), 9.0);
    QCOMPARE(get<QPlainTextEdit>("txtSasiName1")->font().pointSizeF(), 12.0);
    // The upright boxes stand from right to left: address 1 to 3, name 1 and 2.
    int right = INT_MAX;
    for (const char* name : {"txtSasiAddr1", "txtSasiAddr2", "txtSasiAddr3", "txtSasiName1", "txtSasiName2"}) {
        auto* box = get<QPlainTextEdit>(QString::fromLatin1(name));
        QVERIFY2(box->geometry().right() < right, name);
        // More than three times as high as wide: the box is a column for upright text.
        QVERIFY2(box->height() > 3 * box->width(), name);
        right = box->geometry().left();
    }
}

// Loads values that are unusual on purpose: a fraction, a number out of range, a choice without a
// button, a flag that is neither Y nor N. Each has to show in a defined way.
void OptionsDialogTest::controlsShowTheSettings() {
    Settings s = Defaults();
    s.FontName[2] = U"ＭＳ Ｐ明朝";
    s.FontSize[2] = U"10.5";
    s.PrintPosV[1] = U"-3";
    s.PrintPosH[4] = U"99"; // hand-edited: clamped
    s.Keisyou = U"9";
    s.PostNoKeta = U"5";
    s.Youshi = U"H";
    // This odd value ticks the box, while the default leaves chkSasidasi unticked.
    s.AddrBotom = U"x";
    s.TateGlyph = U"N";
    // Settings keep CR LF between lines and the box uses a bare LF; the dialog converts in both
    // directions.
    s.SasiAddr[2] = U"一行目\r\n二行目";
    open(s);
    QCOMPARE(text("txtFontName(2)"), QStringLiteral("ＭＳ Ｐ明朝"));
    QCOMPARE(text("txtFontSize(2)"), QStringLiteral("10.5"));
    // The sample is drawn smaller than the stored size so that it fits its panel: 10.5 is shown at
    // 8, and the default 16 and 18 at 12 and 14. The panel beside it still names the stored size.
    QCOMPARE(get<QLabel>("txtFontSamp(2)")->font().pointSizeF(), 8.0);
    QCOMPARE(text("txtFontSamp(2)"), QStringLiteral("鈴木"));
    QCOMPARE(get<QLabel>("txtFontSamp(0)")->font().pointSizeF(), 12.0);
    QCOMPARE(text("txtFontSamp(0)"), QStringLiteral("123-4567"));
    QCOMPARE(get<QLabel>("txtFontSamp(1)")->font().pointSizeF(), 14.0);
    QCOMPARE(text("txtVPrintPos(1)"), QStringLiteral("-3"));
    QCOMPARE(get<QScrollBar>("vscPrintPos(1)")->value(), -3);
    // The panel shows the clamped 20 and not the stored 99, so it agrees with the bar, whose range
    // ends at 20.
    QCOMPARE(text("txtHPrintPos(4)"), QStringLiteral("20"));
    QCOMPARE(get<QScrollBar>("hscPrintPos(4)")->value(), 20);
    // The stored 9 matches none of the nine buttons, so none is ticked, not even a default one.
    for (int i = 0; i <= 8; ++i)
        QVERIFY(!get<QRadioButton>(QStringLiteral("optKeisyou(%1)").arg(i))->isChecked());
    QVERIFY(get<QRadioButton>("optPostNoKeta(0)")->isChecked());
    QVERIFY(get<QRadioButton>("optYoushi(0)")->isChecked());
    QVERIFY(get<QCheckBox>("chkAddrBotom")->isChecked());
    QVERIFY(!get<QCheckBox>("chkSasidasi")->isChecked());
    QVERIFY(!get<QCheckBox>("chkTateGlyph")->isChecked());
    QCOMPARE(get<QPlainTextEdit>("txtSasiAddr2")->toPlainText(), QStringLiteral("一行目\n二行目"));
    QCOMPARE(get<QLineEdit>("txtSasiPostNo")->text(), QStringLiteral("123-4567"));
    QCOMPARE(get<QLineEdit>("txtEijiYoko")->text(), QStringLiteral("｜"));
}

void OptionsDialogTest::scrollBarsShowTheirValue() {
    open(Defaults());
    const std::pair<const char*, const char*> pairs[] = {
        {"vscPrintPos(2)", "txtVPrintPos(2)"},    {"hscPrintPos(0)", "txtHPrintPos(0)"},
        {"scrAddrKeta", "txtAddrKeta"},           {"scrAddrZencyo", "txtAddrZencyo"},
        {"scrNameZencyo", "txtNameZencyo"},       {"scrFontSizeSasi(1)", "txtFontSizeSasi(1)"},
        {"scrFontSizeKinmu", "txtFontSizeKinmu"}, {"scrFontSizeKeisyou", "txtFontSizeKeisyou"},
    };
    for (const auto& [bar, panel] : pairs) {
        auto* scroll = get<QScrollBar>(QString::fromLatin1(bar));
        // Moves the bar as a user's click on its arrow would; the setValue() below covers a change
        // made by the program. The panel has to follow both.
        scroll->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(text(QString::fromLatin1(panel)), QString::number(scroll->value()));
        scroll->setValue(scroll->minimum());
        QCOMPARE(text(QString::fromLatin1(panel)), QString::number(scroll->minimum()));
    }
    get<QScrollBar>("vscPrintPos(2)")->setValue(-7);
    get<QScrollBar>("scrAddrKeta")->setValue(18);
    QTest::mouseClick(get<QPushButton>("comOK"), Qt::LeftButton);
    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
    // The value is stored as plain text without padding, unlike the card position in
    // theCardFollowsItsScrollBars().
    QCOMPARE(m_settings.PrintPosV[2], U"-7");
    QCOMPARE(m_settings.AddrKeta, U"18");
}

void OptionsDialogTest::theCardFollowsItsScrollBars() {
    Settings s = Defaults();
    s.CardPosV = U"10";
    open(s);
    auto* sheet = get<QFrame>("shpYoushi");
    auto* card = get<QFrame>("shpHagaki");
    // 948 / 15 = 63.2 and 1308 / 15 = 87.2, so 63 by 87 pixels.
    QCOMPARE(card->size(), QSize(63, 87)); // 948 x 1308 twips
    QCOMPARE(get<QLineEdit>("txtVCardPos")->text(), QStringLiteral("10"));
    // The horizontal position is 0 by default, which puts the card's left edge on the sheet's.
    // Only the 10 set for the vertical one moves it.
    QCOMPARE(card->x(), sheet->x());
    QVERIFY(card->y() > sheet->y());
    auto* h = get<QScrollBar>("hscCardPos");
    h->setValue(430);
    QCOMPARE(get<QLineEdit>("txtHCardPos")->text(), QStringLiteral("430"));
    QCOMPARE(card->x(), sheet->x() + sheet->width()); // the card's left edge on the sheet's right edge
    h->setValue(-20);
    QVERIFY(card->x() < sheet->x());
    auto* v = get<QScrollBar>("vscCardPos");
    v->setValue(0);
    // The full range of 430 spans the sheet's width, and -20 on the same scale is 13 pixels to the
    // left of it. The vertical 0 lies exactly on the sheet's top edge.
    QCOMPARE(card->pos(), QPoint(sheet->x() - 13, sheet->y()));
    v->setValue(300);
    // The vertical maximum of 300 puts the card's top edge on the sheet's bottom edge, as 430 does
    // across.
    QCOMPARE(card->y(), sheet->y() + sheet->height());
    // Moved down or right off the sheet, the card covers none of the controls around it.
    QWidget* page = sheet->parentWidget();
    for (int across : {0, 200}) {
        h->setValue(across);
        for (int down : {177, 240, 300}) {
            v->setValue(down);
            // childAt() returns the topmost widget at a point. If the card lay over the middle of
            // a control, the card would come back instead of the control.
            for (const char* control : {"hscCardPos", "txtHCardPos", "vscCardPos", "optYoushi(0)"}) {
                QWidget* w = get<QWidget>(control);
                QCOMPARE(page->childAt(w->mapTo(page, w->rect().center())), w);
            }
        }
    }
    h->setValue(-20);
    QTest::mouseClick(get<QPushButton>("comOK"), Qt::LeftButton);
    // A card position that isn't negative is stored with a blank where the minus sign would stand:
    // " 300" but "-20". The comparison is exact, so the blank counts.
    QCOMPARE(m_settings.CardPosV, U" 300");
    QCOMPARE(m_settings.CardPosH, U"-20");
}

// Tab stops on every bar; Right and Down raise its value, as its panel shows.
void OptionsDialogTest::everyScrollBarTakesTheKeyboard() {
    open(Defaults());
    int bars = 0;
    // The multi-line boxes have scroll bars of their own, which findChildren() returns as well;
    // the name prefixes pick out those of the settings.
    for (QScrollBar* bar : m_dialog->findChildren<QScrollBar*>()) {
        const QString name = bar->objectName();
        if (!name.startsWith(QStringLiteral("vsc")) && !name.startsWith(QStringLiteral("hsc")) &&
            !name.startsWith(QStringLiteral("scr")))
            continue;
        ++bars;
        QVERIFY2(bar->focusPolicy() & Qt::TabFocus, qPrintable(name));
        const int before = bar->value();
        QTest::keyClick(bar, bar->orientation() == Qt::Horizontal ? Qt::Key_Right : Qt::Key_Down);
        // This needs a start below the maximum, which the defaults give for every bar.
        QVERIFY2(bar->value() == before + 1, qPrintable(name));
    }
    // 2 for the card, 12 for the print positions, 3 for the sender's font sizes and 5 single ones
    // make 22. The count keeps the loop from passing when the names no longer match.
    QCOMPARE(bars, 22);
    QCOMPARE(get<QLineEdit>("txtHCardPos")->text(), QStringLiteral("1"));
    QCOMPARE(text("txtAddrKeta"), QStringLiteral("16"));
}

void OptionsDialogTest::okStoresAndCancelDiscards() {
    // The same changes are made twice, once before Cancel and once before OK, so the two halves
    // differ only in the button.
    const auto change = [this] {
        get<QRadioButton>("optKeisyou(3)")->setChecked(true);
        get<QRadioButton>("optPostNoKeta(0)")->setChecked(true);
        get<QRadioButton>("optYoushi(0)")->setChecked(true);
        get<QCheckBox>("chkSasidasi")->setChecked(true);
        get<QCheckBox>("chkTateGlyph")->setChecked(false);
        get<QLineEdit>("txtKanaCyo")->setText(QStringLiteral("ー"));
        get<QPlainTextEdit>("txtSasiName1")->setPlainText(QStringLiteral("山田\n太郎"));
    };
    open(Defaults());
    change();
    QTest::mouseClick(get<QPushButton>("comCancel"), Qt::LeftButton);
    QCOMPARE(m_dialog->result(), int(QDialog::Rejected));
    // Compares the whole settings, so a field written too early is caught even if no line here
    // names it.
    QVERIFY(m_settings == Defaults());

    open(Defaults());
    change();
    QTest::mouseClick(get<QPushButton>("comOK"), Qt::LeftButton);
    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
    QCOMPARE(m_settings.Keisyou, U"3");
    QCOMPARE(m_settings.PostNoKeta, U"5");
    QCOMPARE(m_settings.Youshi, U"H");
    QCOMPARE(m_settings.Sasidasi, U"Y");
    QCOMPARE(m_settings.TateGlyph, U"N");
    QCOMPARE(m_settings.KanaCyo, U"ー");
    // The line break typed in the box as LF is stored as CR LF. The sender's lines are numbered
    // from 1, like their boxes.
    QCOMPARE(m_settings.SasiName[1], U"山田\r\n太郎");
}

// Opening the dialog and pressing OK must not rewrite what the controls can't represent. The
// values are picked for that: 2.5 on a bar of whole numbers, 9 without a button, a bare LF between
// lines and a blank at the end of an address.
void OptionsDialogTest::okRightAfterOpeningKeepsEveryValue() {
    Settings s = Defaults();
    SetNewFileSettings(s);
    s.SasiAddr = {U"", U"東京都", U"一行目\r\n二行目", U"末尾の空白　"};
    s.SasiName = {U"", U"山田\n太郎", U""};
    s.PrintPosV[0] = U"2.5";
    s.FontSize[1] = U"10.5";
    s.Keisyou = U"9";
    s.TateGlyph = U"Y";
    s.SasiPostNoWaku = U"N";
    open(s);
    QTest::mouseClick(get<QPushButton>("comOK"), Qt::LeftButton);
    Settings want = s;
    // The two card positions are the exception: they are written again in the padded form, so 0
    // becomes " 0".
    want.CardPosV = U" 0";
    want.CardPosH = U" 0";
    QVERIFY(m_settings == want);
}

void OptionsDialogTest::standardButtonsThenCancelChangeNothing() {
    Settings s = Defaults();
    // None of these is a standard value, so every button pressed below has something to change.
    s.FontName = {U"a", U"b", U"c"};
    s.FontSize = {U"9", U"10", U"11"};
    s.AddrKeta = U"20";
    s.NameZencyo = U"100";
    open(s);
    for (int i = 0; i < 3; ++i)
        click(QStringLiteral("comFontST(%1)").arg(i));
    click("comGyuST(0)");
    click("comGyuST(1)");
    QCOMPARE(text("txtFontName(0)"), QStringLiteral("ＭＳ ゴシック"));
    QCOMPARE(text("txtFontSize(2)"), QStringLiteral("28"));
    // The standard size 28 is shown at 22 in the sample, reduced like the others.
    QCOMPARE(get<QLabel>("txtFontSamp(2)")->font().pointSizeF(), 22.0);
    QCOMPARE(text("txtAddrKeta"), QStringLiteral("15"));
    QCOMPARE(get<QScrollBar>("scrAddrKeta")->value(), 15);
    QCOMPARE(text("txtNameZencyo"), QStringLiteral("90"));
    QVERIFY(get<QRadioButton>("optPostNoKeta(1)")->isChecked());
    QVERIFY(m_settings == s); // nothing reached the settings before OK
    QTest::mouseClick(get<QPushButton>("comCancel"), Qt::LeftButton);
    QVERIFY(m_settings == s);
}

void OptionsDialogTest::standardButtonsThenOk() {
    Settings s = Defaults();
    s.FontName[1] = U"x";
    s.AddrBotom = U"Y";
    s.AddrZencyo = U"120";
    open(s);
    click("comFontST(1)");
    // This button sets the whole address page back, not just one bar: the length returns from 120
    // to 90 and the tick from AddrBotom is removed.
    click("comGyuST(0)");
    QVERIFY(!get<QCheckBox>("chkAddrBotom")->isChecked());
    QTest::mouseClick(get<QPushButton>("comOK"), Qt::LeftButton);
    QCOMPARE(m_settings.FontName[1], U"ＭＳ 明朝");
    QCOMPARE(m_settings.FontSize[1], U"18");
    QCOMPARE(m_settings.AddrZencyo, U"90");
    // Here "off" is stored as N. The newer boxes, such as chkSasiBotom, store an empty text
    // instead.
    QCOMPARE(m_settings.AddrBotom, U"N");
    QCOMPARE(m_settings.PostNoKeta, U"7"); // the standard font leaves the digits alone
}

// The real chooser, answered by the test: `answer` gets the open dialog and accepts or rejects it.
static bool AnswerFontChooser(const std::function<void(QFontDialog*)>& answer, const std::function<void()>& run) {
    bool seen = false;
    // Set before run(), because the click in it doesn't return until the font dialog has closed;
    // the answer runs inside that dialog's event loop.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Any font dialog gets the answer, but only the program's own, known by its object name,
        // counts as seen.
        seen = dialog->objectName() == QStringLiteral("fontChooser");
        answer(dialog);
        // Without this an answer that returns early, for instance on a failed QVERIFY, would leave
        // run() waiting for the dialog.
        if (dialog->isVisible())
            dialog->reject();
    });
    run();
    return seen;
}

void OptionsDialogTest::fontChooserKeepsTheStoredNameOfThePreselectedFace() {
    open(Defaults());
    // The stored name may not exist on this machine; InstalledFace() gives the face used in its
    // place, and that is what the chooser can preselect.
    const QString installed = InstalledFace(QStringLiteral("ＭＳ 明朝"));
    QVERIFY2(QFontDatabase::hasFamily(installed), qPrintable(installed));
    QFont preselected;
    QVERIFY(AnswerFontChooser(
        [&](QFontDialog* dialog) {
            preselected = dialog->currentFont();
            // Confirmed without a change. The stored name has to survive, or OK would replace ＭＳ
            // 明朝 with the name of the local substitute and the settings would no longer suit
            // another machine.
            dialog->accept();
        },
        [&] { click("comFontCheng(1)"); }));
    QCOMPARE(preselected.family(), installed);
    QCOMPARE(preselected.pointSizeF(), 18.0);
    QCOMPARE(text("txtFontName(1)"), QStringLiteral("ＭＳ 明朝"));
    QCOMPARE(text("txtFontSize(1)"), QStringLiteral("18"));
}

void OptionsDialogTest::fontChooserStoresAnotherFaceAndAFractionalSize() {
    open(Defaults());
    const QString gothic = InstalledFace(QStringLiteral("ＭＳ ゴシック"));
    QVERIFY(AnswerFontChooser(
        [&](QFontDialog* dialog) {
            dialog->setCurrentFont(QFont(gothic, 12));
            QLineEdit* size = FontChooserSizeEdit(*dialog);
            QVERIFY(size);
            // setCurrentFont() has put 12 into the box, so it is emptied before typing.
            size->clear();
            QTest::keyClicks(size, QStringLiteral("10.5"));
            // Checked before accepting, because a field that takes whole numbers only would refuse
            // the point and leave another size.
            QCOMPARE(size->text(), QStringLiteral("10.5"));
            dialog->accept();
        },
        [&] { click("comFontCheng(2)"); }));
    // Another face was picked, so this time the installed name itself is stored.
    QCOMPARE(text("txtFontName(2)"), gothic);
    QCOMPARE(get<QLabel>("txtFontSamp(2)")->font().pointSizeF(), 8.0);
    QTest::mouseClick(get<QPushButton>("comOK"), Qt::LeftButton);
    QCOMPARE(m_settings.FontName[2], gothic.toStdU32String());
    QCOMPARE(m_settings.FontSize[2], U"10.5");

    // A stored fraction is preselected as it stands and kept when confirmed.
    Settings s = Defaults();
    s.FontSize[1] = U"10.5";
    open(s);
    QString shown;
    QVERIFY(AnswerFontChooser(
        [&](QFontDialog* dialog) {
            shown = FontChooserSizeEdit(*dialog)->text();
            dialog->accept();
        },
        [&] { click("comFontCheng(1)"); }));
    QCOMPARE(shown, QStringLiteral("10.5"));
    QTest::mouseClick(get<QPushButton>("comOK"), Qt::LeftButton);
    QCOMPARE(m_settings.FontName[1], U"ＭＳ 明朝");
    QCOMPARE(m_settings.FontSize[1], U"10.5");

    // The rule behind both tests: the face that stands in for the stored name gives the stored
    // name back, so ＭＳ 明朝 stays ＭＳ 明朝.
    QCOMPARE(FontToStore(QStringLiteral("ＭＳ 明朝"), InstalledFace(QStringLiteral("ＭＳ 明朝")), 12)->face,
             U"ＭＳ 明朝");
    QCOMPARE(FontToStore(QStringLiteral("ＭＳ 明朝"), gothic, 12)->size, U"12");
    // Qt reports a point size of -1 for a font sized in pixels; nothing is stored then.
    QVERIFY(!FontToStore(QStringLiteral("ＭＳ 明朝"), gothic, -1));
}

void OptionsDialogTest::fontChooserCancelChangesNothing() {
    open(Defaults());
    QVERIFY(AnswerFontChooser(
        [&](QFontDialog* dialog) {
            // Both face and size are changed before the rejection, so a chooser that stored its
            // current font anyway would show up in either panel.
            dialog->setCurrentFont(QFont(InstalledFace(QStringLiteral("ＭＳ ゴシック")), 30));
            dialog->reject();
        },
        [&] { click("comFontCheng(0)"); }));
    QCOMPARE(text("txtFontName(0)"), QStringLiteral("ＭＳ ゴシック"));
    QCOMPARE(text("txtFontSize(0)"), QStringLiteral("16"));
    QTest::mouseClick(get<QPushButton>("comOK"), Qt::LeftButton);
    QCOMPARE(m_settings.FontSize[0], U"16");
}

void OptionsDialogTest::senderBoxesNeedASevenDigitPostcode() {
    open(Defaults());
    get<QCheckBox>("chkSasiPostNoWaku")->setChecked(true);
    // Five digits, too few for the seven boxes.
    get<QLineEdit>("txtSasiPostNo")->setText(QStringLiteral("123-45"));
    // The expected message has to be registered before the click, since the dialog shows it while
    // handling OK.
    m_host->expectMessage(kSasiPostNoWakuMessage);
    QTest::mouseClick(get<QPushButton>("comOK"), Qt::LeftButton);
    // A refused OK leaves the dialog open and stores nothing at all, not even the postcode, so the
    // user can correct it.
    QVERIFY(m_dialog->isVisible());
    QCOMPARE(m_settings.SasiPostNoWaku, U"");
    QCOMPARE(m_settings.SasiPostNo, U"123-4567");

    get<QLineEdit>("txtSasiPostNo")->setText(QStringLiteral("1234567"));
    QTest::mouseClick(get<QPushButton>("comOK"), Qt::LeftButton);
    QVERIFY(!m_dialog->isVisible());
    QCOMPARE(m_settings.SasiPostNoWaku, U"Y");
    // The hyphen isn't required, and the number is stored as typed instead of being brought into
    // the 123-4567 form.
    QCOMPARE(m_settings.SasiPostNo, U"1234567");
}

void OptionsDialogTest::senderAtTheBottomOnlyWithTheBoxes() {
    open(Defaults());
    auto* boxes = get<QCheckBox>("chkSasiPostNoWaku");
    auto* bottom = get<QCheckBox>("chkSasiBotom");
    QCOMPARE(bottom->text(), QStringLiteral("差出人を下揃え（年賀はがき）"));
    QVERIFY(!bottom->isChecked());
    QVERIFY(!bottom->isEnabled());
    boxes->setChecked(true);
    QVERIFY(bottom->isEnabled());
    bottom->setChecked(true);
    // Switching the boxes off disables the bottom box but keeps its tick. That is why ticking the
    // boxes again is enough for OK to store Y below.
    boxes->setChecked(false);
    QVERIFY(!bottom->isEnabled());
    boxes->setChecked(true);
    QTest::mouseClick(get<QPushButton>("comOK"), Qt::LeftButton);
    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
    QCOMPARE(m_settings.SasiBotom, U"Y");
    QCOMPARE(m_settings.SasiPostNoWaku, U"Y");

    // Opened on a New-Year card's settings the box shows ticked and can be used; unticked, OK empties it.
    open(m_settings);
    QVERIFY(get<QCheckBox>("chkSasiBotom")->isChecked());
    QVERIFY(get<QCheckBox>("chkSasiBotom")->isEnabled());
    get<QCheckBox>("chkSasiBotom")->setChecked(false);
    QTest::mouseClick(get<QPushButton>("comOK"), Qt::LeftButton);
    // Unticked is stored as an empty text, the value the defaults had, and not as N.
    QCOMPARE(m_settings.SasiBotom, U"");
}

void OptionsDialogTest::longAddressesContinueWhenTicked() {
    open(Defaults());
    auto* fit = get<QCheckBox>("chkAddrFit");
    QCOMPARE(fit->text(), QStringLiteral("長い住所は次の列に続けて印刷する"));
    QCOMPARE(text("labAddrFitNote"), QStringLiteral("文字の間隔に対して大きすぎるサイズは、小さくして印刷します。"));
    QVERIFY(!fit->isChecked()); // a file from before the setting: cut as it always was
    fit->setChecked(true);
    QTest::mouseClick(get<QPushButton>("comOK"), Qt::LeftButton);
    QCOMPARE(m_settings.AddrFit, U"Y");

    open(m_settings);
    // The stored Y has to come back as a tick, so the second half starts from what the first one
    // saved.
    QVERIFY(get<QCheckBox>("chkAddrFit")->isChecked());
    get<QCheckBox>("chkAddrFit")->setChecked(false);
    QTest::mouseClick(get<QPushButton>("comOK"), Qt::LeftButton);
    // Switching the setting off leaves the same empty value as a file that never had it.
    QCOMPARE(m_settings.AddrFit, U"");
}

void OptionsDialogTest::senderLineTypedInThePageIsWidened() {
    Settings s = Defaults();
    // Holds half-width characters like the line typed below, to show that only the edited line is
    // converted.
    s.SasiAddr[2] = U"1-1";
    open(s);
    get<QPlainTextEdit>("txtSasiAddr1")->setPlainText(QStringLiteral("1-1-3"));
    QTest::mouseClick(get<QPushButton>("comOK"), Qt::LeftButton);
    // The digits become full-width and each hyphen becomes an upright bar: 1-1-3 turns into １｜１｜３.
    QCOMPARE(QString::fromStdU32String(m_settings.SasiAddr[1]), QStringLiteral("１｜１｜３"));
    QCOMPARE(m_settings.SasiAddr[2], U"1-1"); // not touched, kept as stored
}

void OptionsDialogTest::escapeCancelsAndEnterIsOkButInTheSenderBoxes() {
    open(Defaults());
    // Index 4 is the sender page. It has to be current, because a box on a hidden page can't take
    // the focus.
    get<QTabWidget>("SSTab1")->setCurrentIndex(4);
    auto* addr = get<QPlainTextEdit>("txtSasiAddr1");
    addr->setFocus();
    addr->insertPlainText(QStringLiteral("一"));
    // In a multi-line box Return starts a new line and must not reach the dialog as OK; the text
    // and the visible dialog are checked below.
    QTest::keyClick(addr, Qt::Key_Return);
    addr->insertPlainText(QStringLiteral("二"));
    QVERIFY(m_dialog->isVisible());
    QCOMPARE(addr->toPlainText(), QStringLiteral("一\n二"));
    auto* kana = get<QLineEdit>("txtKanaCyo");
    kana->setFocus();
    // A single-line box has no use for Return and passes it on, so the dialog takes it as OK. The
    // key goes to the box directly, although its page isn't current.
    QTest::keyClick(kana, Qt::Key_Return);
    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
    QCOMPARE(m_settings.SasiAddr[1], U"一\r\n二");

    open(Defaults());
    get<QCheckBox>("chkSasidasi")->setChecked(true);
    // Sent to the dialog itself. The tick set before it must not reach the settings, so Sasidasi
    // stays N.
    QTest::keyClick(m_dialog.get(), Qt::Key_Escape);
    QVERIFY(!m_dialog->isVisible());
    QCOMPARE(m_dialog->result(), int(QDialog::Rejected));
    QCOMPARE(m_settings.Sasidasi, U"N");
}

void OptionsDialogTest::hintsAndNotes() {
    open(Defaults());
    // Pages are counted from 1 here and tabs from 0, so page 8 is the tab at index 7.
    QCOMPARE(OptionsHints(8).size(), size_t(4));
    QCOMPARE(OptionsHints(8)[0], U"１．縦書きの置き換え");
    QCOMPARE(OptionsHints(8)[1], U"「－」と「ー」は右の欄の文字に置き換えて印刷します。空欄なら何も印刷しません。");
    QCOMPARE(OptionsHints(8)[2], U"２文字以上の文字や、「｜」以外の記号も指定できます。");
    QVERIFY(Q(OptionsHints(8)[3]).contains(QStringLiteral("「ー」")));
    // The sender page has no hints and the function returns an empty list, so [0] must not be read
    // for it. The loop below leaves out 5 for that reason, and 1 as well.
    QVERIFY(OptionsHints(5).empty());
    QCOMPARE(OptionsHints(4).size(), size_t(6));
    for (int page : {2, 3, 4, 6, 7, 8}) {
        auto* hint = get<QLabel>(QStringLiteral("labHint%1").arg(page));
        QVERIFY(hint->text().startsWith(Q(OptionsHints(page)[0])));
        QCOMPARE(hint->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    }
    QCOMPARE(text("labPostNoKetaNote"),
             QStringLiteral("７桁は今のはがきの７つの枠に、５桁は旧い５桁枠のはがきに印刷します。"));
}

// No caption or note is cut on any page.
void OptionsDialogTest::textsFitTheirControls() {
    open(Defaults());
    auto* tabs = get<QTabWidget>("SSTab1");
    QStringList cut;
    for (int i = 0; i < tabs->count(); ++i) {
        // Each page has to be shown in turn, because a page that isn't current is hidden and its
        // texts can't be measured as they appear.
        tabs->setCurrentIndex(i);
        cut << varnel::testing::CutTexts(*m_dialog);
    }
    // OK, Cancel and the tabs are visible with every page, so a cut text among them would be
    // listed eight times.
    cut.removeDuplicates();
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

void OptionsDialogTest::openedFromTheMainWindowWithoutAList() {
    QTemporaryDir dir;
    ProgramState state;
    DesktopPrintTarget target(*m_host, dir.filePath(QStringLiteral("pdfs")), true);
    // Declared after the state and the print target it refers to, so it is destroyed before them.
    // The settings file lies in the temporary folder, away from the user's own.
    MainWindow window(state, *m_host, target, QFile::encodeName(dir.filePath("varnel32.ini")).toStdString());
    QVERIFY(window.startUp());
    window.show();
    // Starts at a value the depth can't have, so a 0 afterwards proves that it was read while the
    // dialog was open.
    int busyWhileOpen = -1;
    QVERIFY(AnswerOptionsFromMenu(window, [&](OptionsDialog& dialog) {
        busyWhileOpen = m_host->busyDepth;
        Select(dialog, "optKeisyou(4)");
        dialog.comOK_Click();
    }));
    QCOMPARE(busyWhileOpen, 0); // the busy pointer ended as the dialog showed
    QCOMPARE(m_host->busyDepth, 0);
    QCOMPARE(state.settings.Keisyou, U"4");
    // Without a list there is no current record, so OK stores the settings but must leave every
    // preview cell empty.
    for (const auto& named : state.preview.cells())
        QVERIFY2(named.cell->caption.empty(), named.name.c_str()); // nothing laid out
    window.close();
}

void OptionsDialogTest::okRedrawsTheMainWindowsCard() {
    QTemporaryDir dir;
    ProgramState state;
    DesktopPrintTarget target(*m_host, dir.filePath(QStringLiteral("pdfs")), true);
    MainWindow window(state, *m_host, target, QFile::encodeName(dir.filePath("varnel32.ini")).toStdString());
    QVERIFY(window.startUp());
    window.show();
    // The host answers the file dialog with this path. It has to be registered before the menu is
    // triggered, which asks for the file at once.
    m_host->expectOpen(QFile::encodeName(QStringLiteral(VARNEL_FIXTURES "/app/three_records.csv")).toStdString());
    window.findChild<QAction*>(QStringLiteral("menOpenKj"))->trigger();
    // Moving to record 2 lets the test tell a redraw of the current card from a restart at the
    // first one.
    window.comSkip_Click(); // record 2 is current
    QCOMPARE(state.book.NowCount.value(), 2);
    QCOMPARE(state.preview.cell(CellGroup::NameKeisyou, 0).caption, U"様");
    QCOMPARE(state.preview.cell(CellGroup::Name, 0).caption, U"佐");

    QVERIFY(AnswerOptionsFromMenu(window, [&](OptionsDialog& dialog) {
        Select(dialog, "optKeisyou(3)");
        dialog.comOK_Click();
    }));
    // Each cell holds one character, so the longer title 先生 fills cells 0 and 1 where 様 needed
    // only the first.
    QCOMPARE(state.preview.cell(CellGroup::NameKeisyou, 0).caption, U"先");
    QCOMPARE(state.preview.cell(CellGroup::NameKeisyou, 1).caption, U"生");
    // The name and the record number are unchanged: the card was laid out again in place.
    QCOMPARE(state.preview.cell(CellGroup::Name, 0).caption, U"佐");
    QCOMPARE(state.book.NowCount.value(), 2);

    // Cancel lays nothing out again.
    QVERIFY(AnswerOptionsFromMenu(window, [&](OptionsDialog& dialog) {
        Select(dialog, "optKeisyou(1)");
        dialog.comCancel_Click();
    }));
    QCOMPARE(state.settings.Keisyou, U"3");
    QCOMPARE(state.preview.cell(CellGroup::NameKeisyou, 0).caption, U"先");
    window.close();
}

void OptionsDialogTest::screenshots() {
    Settings s = Defaults();
    SetNewFileSettings(s);
    // Moves the card off its zero position, so the first page shows it away from the sheet's
    // corner.
    s.CardPosV = U"20";
    s.CardPosH = U"150";
    s.Sasidasi = U"Y";
    s.SasiAddr = {U"", U"東京都千代田区", U"千代田一｜一", U""};
    s.SasiName = {U"", U"山田太郎", U"　　花子"};
    open(s);
    // Without the variable the text is empty and no picture is written, but the checks of size and
    // edges run all the same.
    const QString target = QString::fromLocal8Bit(qgetenv("VARNEL_SCREENSHOT_DIR"));
    auto* tabs = get<QTabWidget>("SSTab1");
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        const QPixmap shot = m_dialog->grab();
        // grab() returns device pixels, so the dialog's size is multiplied by the picture's ratio
        // before comparing.
        QCOMPARE(shot.size(), m_dialog->size() * shot.devicePixelRatio());
        // Nothing on a page reaches past its edges.
        QWidget* page = tabs->widget(i);
        // geometry() is relative to the parent, so only direct children can be compared with the
        // page's own rectangle.
        for (QWidget* child : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // The card may be moved past the sheet and is left out of the check.
            if (child->objectName() == QStringLiteral("shpHagaki"))
                continue;
            QVERIFY2(page->rect().contains(child->geometry()),
                     qPrintable(QStringLiteral("page %1: %2").arg(i + 1).arg(child->objectName())));
        }
        // The folder has to exist, since save() doesn't create it and the check would fail. The
        // pictures are numbered from 1, like the pages.
        if (!target.isEmpty())
            QVERIFY(shot.save(QDir(target).filePath(QStringLiteral("options-page%1.png").arg(i + 1))));
    }
}

QTEST_MAIN(OptionsDialogTest)
#include "options_dialog_test.moc"
