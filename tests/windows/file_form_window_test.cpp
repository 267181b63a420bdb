// The new-file layout window on the offscreen platform: its controls, and the kind it leaves however it
// closes.
#include "windows/file_form_window.h"

#include "data/address_book.h"
#include "draw/font_map.h"
#include "ui/window_geometry.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace varnel;

// Works on a fresh AddressBook and window in each test or data row, and reads the outcome from
// book.FileKind rather than from a result of the window. The two _data functions supply rows to
// the slots named after them, which QTest runs once per row. Font substitutes go in once, before
// the first window is built. The option buttons are reached through window.option(i), 0 to 2, and
// the other controls by object name.
class FileFormWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InstallJapaneseFontSubstitutes(); }
    void controlsStandWhereTheyWereDesigned_data();
    void controlsStandWhereTheyWereDesigned();
    void openingChoosesTheStandardLayout();
    void theLastOptionClickedIsTheKind_data();
    void theLastOptionClickedIsTheKind();
};

void FileFormWindowTest::controlsStandWhereTheyWereDesigned_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("text");
    const struct {
        const char* name;
        double left, top, width, height;
        const char* text;
    } rows[] = {
        {"Label1", 144, 528, 4044, 252, "新規作成するファイルフォーマットを選択して下さい。"},
        {"fraFileForm", 96, 816, 4092, 1356, "　フォーマット　"},
        {"optFileForm(0)", 192, 288, 3612, 252, "個人標準　　（宛名/〒/住所１，２，３）"},
        {"optFileForm(1)", 192, 624, 3612, 252, "個人連名　　（個人標準　＋　宛名連名）"},
        {"optFileForm(2)", 192, 960, 3612, 252, "勤 務 先 　　（個人標準　＋　勤務先）"},
        {"comOK", 3456, 144, 684, 300, "ＯＫ"},
    };
    for (const auto& row : rows)
        QTest::newRow(row.name) << QString::fromLatin1(row.name) << TwipsRect(row.left, row.top, row.width, row.height)
                                << QString::fromUtf8(row.text);
}

// QWidget::geometry counts from the parent's corner, so a control given another parent can fail
// here even if it still looks to be in the right spot.
void FileFormWindowTest::controlsStandWhereTheyWereDesigned() {
    QFETCH(QString, name);
    QFETCH(QRect, place);
    QFETCH(QString, text);
    AddressBook book;
    FileFormWindow window(book);
    QCOMPARE(window.objectName(), QStringLiteral("frmFileForm"));
    QCOMPARE(window.windowTitle(), QStringLiteral("ファイルフォーマット"));
    QCOMPARE(window.size(), QSize(288, 156));
    // The search goes down through nested children, so a control inside a frame is found the same
    // way as one placed directly on the window.
    QWidget* widget = window.findChild<QWidget*>(name);
    QVERIFY2(widget, qPrintable(name));
    QCOMPARE(widget->geometry(), place);
    // A group box has a title, while radio and push buttons share QAbstractButton's text. Of the
    // rows above, that leaves Label1 for the last branch, where its colours are checked too.
    if (auto* frame = qobject_cast<QGroupBox*>(widget))
        QCOMPARE(frame->title(), text);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        QCOMPARE(button->text(), text);
    else {
        auto* label = qobject_cast<QLabel*>(widget);
        QCOMPARE(label->text(), text);
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        QCOMPARE(label->palette().color(QPalette::Window), QColor(192, 192, 192));
    }
}

void FileFormWindowTest::openingChoosesTheStandardLayout() {
    AddressBook book;
    FileFormWindow window(book);
    QVERIFY(window.option(0)->isChecked());
    // Read before show(), so building the window must already have written the kind.
    QCOMPARE(QString::fromStdU32String(book.FileKind), QStringLiteral("個人標準"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // With the variable unset or empty no picture is written. Otherwise its value is the path to
    // save to, and a failed save fails the test.
    const QByteArray target = qgetenv("VARNEL_FILE_FORM_SCREENSHOT");
    if (!target.isEmpty())
        QVERIFY(window.grab().save(QString::fromLocal8Bit(target)));
    window.close();
    QCOMPARE(QString::fromStdU32String(book.FileKind), QStringLiteral("個人標準"));
}

void FileFormWindowTest::theLastOptionClickedIsTheKind_data() {
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<QString>("kind");
    // The kind is not the option's caption: the third button reads 勤 務 先 with blanks and a note,
    // the kind 勤務先.
    QTest::newRow("2") << QList<int>{2} << "勤務先";
    QTest::newRow("2 then 1") << QList<int>{2, 1} << "個人連名";
    // Going back to option 0 must write the standard kind again, not merely leave the opening
    // value alone.
    QTest::newRow("1 then 0") << QList<int>{1, 0} << "個人標準";
}

void FileFormWindowTest::theLastOptionClickedIsTheKind() {
    QFETCH(QList<int>, clicks);
    QFETCH(QString, kind);
    AddressBook book;
    FileFormWindow window(book);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    for (int i : clicks)
        QTest::mouseClick(window.option(i), Qt::LeftButton);
    // Exactly one option may be on: after the clicks 2, 1 that is option 1, and option 2 must have
    // gone off.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(window.option(i)->isChecked(), i == clicks.last());
    // However it closes: there is no cancel.
    QTest::keyClick(&window, Qt::Key_Escape);
    QVERIFY(!window.isVisible());
    QCOMPARE(QString::fromStdU32String(book.FileKind), kind);
}

QTEST_MAIN(FileFormWindowTest)
#include "file_form_window_test.moc"
