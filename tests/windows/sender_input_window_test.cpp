// The sender input window on the offscreen platform: its rows, and the exchange with the settings dialog's
// sender boxes, opened from its 差出人入力 button and answered by the test. A fresh window per test.
#include "windows/sender_input_window.h"

#include "draw/font_map.h"
#include "settings/settings.h"
#include "windows/options_dialog.h"

#include "support/scripted_host.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

using namespace varnel;
using varnel::testing::ScriptedHost;

// Opens the settings dialog on its own copy of the settings, presses its sender button, and
// answers the modal sender window from inside that window's event loop. Each test gives openDialog
// a Settings value, passes withSenderWindow a function that checks or fills the window, and then
// reads the dialog's boxes or m_settings to see what came back. Calls the host did not expect
// gather in m_unexpected while a test runs and are judged in cleanup, after the dialog has been
// destroyed.
class SenderInputWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void rowsFontsAndButtons();
    void okConvertsTheLinesForVerticalWriting_data();
    void okConvertsTheLinesForVerticalWriting();
    void trailingSpacesAreGone();
    void cancelWritesNothingBack();
    void aSecondOkChangesNothing();
    void thePostcodeGoesBothWaysUnchanged();
    void screenshot();

private:
    // Must come before withSenderWindow or dialogBox, which both use m_dialog.
    void openDialog(const Settings& settings);
    // Opens the sender window from the dialog's button and runs `answer` on it; true when it opened.
    bool withSenderWindow(const std::function<void(SenderInputWindow&)>& answer);
    // The dialog and the sender window give their boxes the same object names, so the choice
    // between this helper and box() decides which side of the exchange is read.
    QPlainTextEdit* dialogBox(const char* name) const {
        return m_dialog->findChild<QPlainTextEdit*>(QString::fromLatin1(name));
    }
    static QPlainTextEdit* box(SenderInputWindow& window, const char* name) {
        return window.findChild<QPlainTextEdit*>(QString::fromLatin1(name));
    }
    static void click(SenderInputWindow& window, const char* button) {
        QTest::mouseClick(window.findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
    }

    // The dialog works on this object and its OK stores here, so it is declared before m_dialog
    // and outlives it.
    Settings m_settings;
    std::unique_ptr<ScriptedHost> m_host;
    std::unique_ptr<OptionsDialog> m_dialog;
    QStringList m_unexpected;
};

void SenderInputWindowTest::initTestCase() {
    // Has to run before any window is made: the row test compares the families the fonts resolve
    // to.
    InstallJapaneseFontSubstitutes();
}

void SenderInputWindowTest::init() {
    m_unexpected.clear();
    // The callback only records, so an unexpected call does not stop the test at that point;
    // cleanup turns the record into a failure.
    m_host = std::make_unique<ScriptedHost>(
        [this](const std::string& what) { m_unexpected << QString::fromStdString(what); });
}

void SenderInputWindowTest::cleanup() {
    // Runs after a failed test too, when a modal window may still be open; closing one can uncover
    // another, hence the loop.
    while (QWidget* modal = QApplication::activeModalWidget())
        modal->close();
    // The dialog was built on *m_host, so it goes first.
    m_dialog.reset();
    // On failure QVERIFY2 returns from here, leaving the host in place until the next init
    // replaces it; by then no dialog refers to it.
    QVERIFY2(m_unexpected.isEmpty(), qPrintable(m_unexpected.join(QLatin1Char('\n'))));
    m_host.reset();
}

void SenderInputWindowTest::openDialog(const Settings& settings) {
    // The copy keeps the caller's settings untouched when the dialog's OK writes.
    m_settings = settings;
    m_dialog = std::make_unique<OptionsDialog>(m_settings, *m_host);
    m_dialog->show();
}

bool SenderInputWindowTest::withSenderWindow(const std::function<void(SenderInputWindow&)>& answer) {
    bool seen = false;
    // Queued before the click because the click does not return while the modal window is open;
    // the timer fires in that window's event loop.
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<SenderInputWindow*>(QApplication::activeModalWidget());
        if (!window)
            return;
        // Set before the answer runs: a failing QCOMPARE in the answer returns only from the
        // answer, so the caller still gets true and QtTest keeps the failure it recorded.
        seen = true;
        answer(*window);
        // An answer that pressed a button has already closed the window. One that only looked at
        // it has not, and the click below would wait for ever.
        if (window->isVisible())
            window->reject();
    });
    QTest::mouseClick(m_dialog->findChild<QPushButton*>(QStringLiteral("comSasidasiIn")), Qt::LeftButton);
    return seen;
}

static Settings Defaults() {
    Settings s;
    SetDefaultSettings(s, 0, 0);
    return s;
}

void SenderInputWindowTest::rowsFontsAndButtons() {
    Settings s = Defaults();
    // Index 0 goes unused: SasiAddr[1] to [3] and SasiName[1] to [2] match the numbers in the box
    // names.
    s.SasiAddr = {U"", U"東京都", U"千代田区", U""};
    s.SasiName = {U"", U"山田太郎", U""};
    openDialog(s);
    QVERIFY(withSenderWindow([&](SenderInputWindow& window) {
        QCOMPARE(window.objectName(), QStringLiteral("frmSasidasiInput"));
        QCOMPARE(window.windowTitle(), QStringLiteral("差出人"));
        // At 96 dpi a pixel is 15 twips: 5496 / 15 = 366.4 and 2232 / 15 = 148.8, rounded to 366
        // and 149.
        QCOMPARE(window.size(), QSize(366, 149)); // 5496 x 2232 twips
        auto* ok = window.findChild<QPushButton*>(QStringLiteral("comOK"));
        auto* cancel = window.findChild<QPushButton*>(QStringLiteral("comCancel"));
        QCOMPARE(ok->text(), QStringLiteral("ＯＫ"));
        QCOMPARE(cancel->text(), QStringLiteral("ｷｬﾝｾﾙ"));
        QVERIFY(cancel->geometry().right() < ok->x());
        // In a window 366 wide, the button's last pixel column must lie beyond 354.
        QVERIFY(ok->geometry().right() > window.width() - 12);
        QStringList labels;
        // The labels come in object tree order, not by their place on the screen, so a change in
        // the order they are created fails here too.
        for (QLabel* label : window.findChildren<QLabel*>())
            labels << label->text();
        QCOMPARE(labels, (QStringList{"郵便番号：", "住　所　１：", "住　所　２：", "住　所　３：", "宛　　　名：",
                                      "連　　　名："}));
        auto* postNo = window.findChild<QLineEdit*>(QStringLiteral("txtSasiPostNo"));
        QCOMPARE(postNo->font().pointSizeF(), 9.0);
        // The faces the font map puts in place of ＭＳ ゴシック and ＭＳ 明朝.
        QCOMPARE(QFontInfo(postNo->font()).family(), QStringLiteral("IPAGothic"));
        // Carries the bottom edge of the row above; each pass compares its box with it and then
        // moves it down.
        int top = postNo->geometry().bottom();
        for (const char* name : {"txtSasiAddr1", "txtSasiAddr2", "txtSasiAddr3", "txtSasiName1", "txtSasiName2"}) {
            QPlainTextEdit* b = box(window, name);
            const bool isName = QByteArray(name).startsWith("txtSasiName");
            QCOMPARE(b->font().pointSizeF(), isName ? 12.0 : 9.0);
            QCOMPARE(QFontInfo(b->font()).family(), QStringLiteral("IPAMincho"));
            QCOMPARE(b->width(), isName ? 270 : 295); // 4044 and 4428 twips
            QVERIFY2(b->y() > top, name);             // one below the other, inside the window
            QVERIFY2(b->geometry().bottom() < window.height(), name);
            top = b->geometry().bottom();
        }
        QCOMPARE(box(window, "txtSasiAddr2")->toPlainText(), QStringLiteral("千代田区"));
        QCOMPARE(box(window, "txtSasiName1")->toPlainText(), QStringLiteral("山田太郎"));
        // Enter breaks the line inside a box.
        QPlainTextEdit* b = box(window, "txtSasiAddr3");
        // This box starts empty, as SasiAddr[3] is, so the text compared below is just what is put
        // in here.
        b->setFocus();
        b->insertPlainText(QStringLiteral("一"));
        QTest::keyClick(b, Qt::Key_Return);
        // Had Return reached a default button, the window would have closed.
        QVERIFY(window.isVisible());
        QCOMPARE(b->toPlainText(), QStringLiteral("一\n"));
    }));
}

void SenderInputWindowTest::okConvertsTheLinesForVerticalWriting_data() {
    QTest::addColumn<QString>("suujiHenkan");
    QTest::addColumn<QString>("converted");
    // The dashes turn into ｜ in both rows; only the digits depend on the setting.
    QTest::newRow("digits kept") << "N"
                                 << "３｜２｜１";
    QTest::newRow("kanji digits") << "Y"
                                  << "三｜二｜一";
}

void SenderInputWindowTest::okConvertsTheLinesForVerticalWriting() {
    QFETCH(QString, suujiHenkan);
    QFETCH(QString, converted);
    Settings s = Defaults();
    s.SuujiHenkan = suujiHenkan.toStdU32String();
    openDialog(s);
    // An unsaved change on the conversion page does not count: the stored settings do.
    m_dialog->findChild<QCheckBox*>(QStringLiteral("chkSuujiHenkan"))->setChecked(suujiHenkan != "Y");
    QVERIFY(withSenderWindow([&](SenderInputWindow& window) {
        // Two different characters stand between the digits, the full-width hyphen － and the long
        // vowel mark ー, and both must become ｜.
        box(window, "txtSasiAddr1")->setPlainText(QStringLiteral("３－２ー１"));
        // The vowel mark inside a word is converted as well, so ケーキ becomes ケ｜キ.
        box(window, "txtSasiName2")->setPlainText(QStringLiteral("ケーキ－１"));
        click(window, "comOK");
    }));
    // The sender window's OK has already put converted text into the dialog's boxes, before
    // anything is stored.
    QCOMPARE(dialogBox("txtSasiAddr1")->toPlainText(), converted);
    QCOMPARE(dialogBox("txtSasiName2")->toPlainText(),
             suujiHenkan == "Y" ? QStringLiteral("ケ｜キ｜一") : QStringLiteral("ケ｜キ｜１"));
    QCOMPARE(m_settings.SasiAddr[1], U""); // only the dialog's OK stores
    QTest::mouseClick(m_dialog->findChild<QPushButton*>(QStringLiteral("comOK")), Qt::LeftButton);
    QCOMPARE(QString::fromStdU32String(m_settings.SasiAddr[1]), converted);
}

void SenderInputWindowTest::trailingSpacesAreGone() {
    openDialog(Defaults());
    QVERIFY(withSenderWindow([&](SenderInputWindow& window) {
        // Half-width, full-width and half-width again: a mixed run of spaces must go as a whole.
        box(window, "txtSasiName1")->setPlainText(QStringLiteral("山田太郎 　 "));
        box(window, "txtSasiAddr2")->setPlainText(QStringLiteral("一行目\n二行目　"));
        click(window, "comOK");
    }));
    QCOMPARE(dialogBox("txtSasiName1")->toPlainText(), QStringLiteral("山田太郎"));
    QCOMPARE(dialogBox("txtSasiAddr2")->toPlainText(), QStringLiteral("一行目\n二行目"));
    QTest::mouseClick(m_dialog->findChild<QPushButton*>(QStringLiteral("comOK")), Qt::LeftButton);
    // The box separates lines with \n, the stored setting with \r\n.
    QCOMPARE(m_settings.SasiAddr[2], U"一行目\r\n二行目");
}

void SenderInputWindowTest::cancelWritesNothingBack() {
    Settings s = Defaults();
    s.SasiAddr[1] = U"元の住所";
    openDialog(s);
    QVERIFY(withSenderWindow([&](SenderInputWindow& window) {
        // Text that the conversion would alter, so a leak would show whether it came through raw
        // or converted.
        box(window, "txtSasiAddr1")->setPlainText(QStringLiteral("３－２ー１"));
        window.findChild<QLineEdit*>(QStringLiteral("txtSasiPostNo"))->setText(QStringLiteral("999-9999"));
        click(window, "comCancel");
    }));
    QCOMPARE(dialogBox("txtSasiAddr1")->toPlainText(), QStringLiteral("元の住所"));
    // The test never sets this postcode; it is the one the default settings bring.
    QCOMPARE(m_dialog->findChild<QLineEdit*>(QStringLiteral("txtSasiPostNo"))->text(), QStringLiteral("123-4567"));
}

void SenderInputWindowTest::aSecondOkChangesNothing() {
    openDialog(Defaults());
    QVERIFY(withSenderWindow([&](SenderInputWindow& window) {
        box(window, "txtSasiAddr1")->setPlainText(QStringLiteral("３－２ー１"));
        click(window, "comOK");
    }));
    QString shown;
    QVERIFY(withSenderWindow([&](SenderInputWindow& window) {
        // Read before the second OK, to show that the window reopens with the converted text and
        // that converting it again leaves it alone.
        shown = box(window, "txtSasiAddr1")->toPlainText();
        click(window, "comOK");
    }));
    QCOMPARE(shown, QStringLiteral("３｜２｜１"));
    QCOMPARE(dialogBox("txtSasiAddr1")->toPlainText(), QStringLiteral("３｜２｜１"));
}

void SenderInputWindowTest::thePostcodeGoesBothWaysUnchanged() {
    Settings s = Defaults();
    // With digit conversion on, a postcode sent through the address conversion would come back
    // with kanji digits.
    s.SuujiHenkan = U"Y";
    openDialog(s);
    auto* dialogPostNo = m_dialog->findChild<QLineEdit*>(QStringLiteral("txtSasiPostNo"));
    // Typed into the dialog but not stored, so the window must take it from the dialog's box and
    // not from the settings.
    dialogPostNo->setText(QStringLiteral("100-0001"));
    QString opened;
    QVERIFY(withSenderWindow([&](SenderInputWindow& window) {
        auto* postNo = window.findChild<QLineEdit*>(QStringLiteral("txtSasiPostNo"));
        opened = postNo->text();
        // Full-width digits, a full-width hyphen and a trailing space: each would change if the
        // postcode were treated like an address line.
        postNo->setText(QStringLiteral("１２３－４５６７ "));
        click(window, "comOK");
    }));
    QCOMPARE(opened, QStringLiteral("100-0001"));
    QCOMPARE(dialogPostNo->text(), QStringLiteral("１２３－４５６７ "));
}

void SenderInputWindowTest::screenshot() {
    Settings s = Defaults();
    s.SasiAddr = {U"", U"東京都千代田区", U"千代田一｜一", U""};
    s.SasiName = {U"", U"山田太郎", U"　　花子"};
    openDialog(s);
    QVERIFY(withSenderWindow([&](SenderInputWindow& window) {
        const QPixmap shot = window.grab();
        // grab() returns device pixels, the window's size is in logical ones; at a ratio of 2, 366
        // x 149 gives 732 x 298.
        QCOMPARE(shot.size(), window.size() * shot.devicePixelRatio());
        const QString target = QString::fromLocal8Bit(qgetenv("VARNEL_SCREENSHOT_DIR"));
        // Without the variable the name is empty and no file is written; the size check has still
        // run.
        if (!target.isEmpty())
            QVERIFY(shot.save(QDir(target).filePath(QStringLiteral("sender-input.png"))));
    }));
}

QTEST_MAIN(SenderInputWindowTest)
#include "sender_input_window_test.moc"
