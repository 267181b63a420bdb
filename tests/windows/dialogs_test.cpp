// The smaller windows and the Qt host: the format description window's blocks and colours, the about box,
// the message boxes' title and buttons, and the open and save dialogs with their filter and shared file.
#include "data/address_book.h"
#include "draw/font_map.h"
#include "editor/record_editor.h"
#include "support/qt_text.h"
#include "ui/qt_host.h"
#include "windows/about_box.h"
#include "windows/format_description_window.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace varnel;

namespace {

using varnel::testing::Q;

// Creates the file empty, since opening it for writing alone also truncates it; the QFile closes
// it on leaving the scope. False means it could not be opened.
bool Touch(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly);
}

// Calls `check` with the modal window that `run` opens, then rejects it; true when one opened.
template <typename Window> bool WithModal(const std::function<void()>& run, const std::function<void(Window*)>& check) {
    bool seen = false;
    // `run` blocks in the modal window's own event loop, so the check has to be queued first. The
    // timer fires inside that loop, when the window is already the active modal one.
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
        if (!window)
            return;
        seen = true;
        check(window);
        // The check may have closed the window itself, for example with accept(). Only a dialog
        // still on screen is rejected, because a second reject would replace the accepted result.
        if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->isVisible())
            dialog->reject();
    });
    run();
    return seen;
}

// The names the dialog lists once its folder has been read; the folder is read in the background.
QStringList ListedNames(QFileDialog& dialog, int expected) {
    // "listView" is the object name inside Qt's own file dialog; a native dialog has no such
    // child, and the list then comes back empty.
    auto* view = dialog.findChild<QAbstractItemView*>(QStringLiteral("listView"));
    if (!view)
        return {};
    QStringList names;
    // Each poll starts again from an empty list, so repeated reads add no duplicates. The root
    // index is fetched anew too, as it belongs to the folder the view shows at that moment.
    auto read = [&] {
        const QModelIndex root = view->rootIndex();
        names.clear();
        for (int r = 0; r < view->model()->rowCount(root); ++r)
            names << view->model()->index(r, 0, root).data().toString();
        return names.size() >= expected;
    };
    // After three seconds the names found so far are returned, so the caller's comparison fails
    // and shows what was there.
    if (!QTest::qWaitFor(read, 3000))
        return names;
    // Anything listed beyond the expected names would show up by now.
    QTest::qWait(100);
    read();
    // Sorting goes by character code, so capitals come first: "Mixed.Csv" stands before
    // "lower.csv". Expected lists have to be written in that order.
    names.sort();
    return names;
}

} // namespace

// QtTest runs the private slots in the order they are declared. initTestCase() runs once before
// them, cleanup() after each test, and a slot ending in _data supplies the rows for the test of
// the same name.
class DialogsTest : public QObject {
    Q_OBJECT

private slots:
    // The substitutes have to be in place before the first window is built, as the tests check
    // sizes and whether texts fit.
    void initTestCase() { InstallJapaneseFontSubstitutes(); }
    void cleanup();

    void formatDescriptionHasItsFourBlocks();
    void formatDescriptionColoursItsLines();
    void formatDescriptionClosesWithOk();
    void aboutBoxNamesTheProgramAndVersion();
    void messageBoxHasTheTitleAndOnlyOk();
    void aMessageOpensOverTheModalWindow();
    void questionHasOkAndCancel_data();
    void questionHasOkAndCancel();
    void nameFilterShowsOneEntry_data();
    void nameFilterShowsOneEntry();
    void openDialogListsCsvInAnyLetterCase();
    void openDialogOffersTheWorkbooksToo();
    void openAndSaveShareTheLastFile();
    void sampleDialogKeepsItsOwnLastFile();
    void unsavedEditsAskSaveDiscardCancel();
    void cancelledDialogReportsNothing();
    void busyPointerNestsAndStepsAsideForDialogs();
    void windowsRender();
    void qtsOwnButtonsSpeakJapanese();
};

// Runs after a failed test too, where QVERIFY or QCOMPARE has returned early. Modal windows are
// closed from the top one down and the stack of override cursors is emptied, so nothing carries
// over into the next test.
void DialogsTest::cleanup() {
    while (QWidget* modal = QApplication::activeModalWidget())
        modal->close();
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void DialogsTest::formatDescriptionHasItsFourBlocks() {
    FormatDescriptionWindow window;
    QCOMPARE(window.objectName(), QStringLiteral("frmSetsumei"));
    QCOMPARE(window.windowTitle(), QStringLiteral("ﾌｧｲﾙﾌｫｰﾏｯﾄ説明"));
    QCOMPARE(window.size(), QSize(449, 361));
    // findChildren returns children in the order they were added, so comparing the list checks the
    // order of the blocks as well as their titles.
    QStringList titles;
    for (QGroupBox* frame : window.findChildren<QGroupBox*>())
        titles << frame->title();
    QCOMPARE(titles, (QStringList{"個人標準", "個人連名", "勤務先", "その他インポート出来るフォーマット"}));

    const QList<QGroupBox*> frames = window.findChildren<QGroupBox*>();
    // The second block, 個人連名, is compared word for word, which also fixes the order of its lines.
    const QStringList joint = [&] {
        QStringList lines;
        for (QLabel* label : frames[1]->findChildren<QLabel*>())
            lines << label->text();
        return lines;
    }();
    QCOMPARE(joint, (QStringList{"データの並び順　：　氏名,郵便番号,住所１,住所２,住所３,宛名連名",
                                 "宛名連名：　最大１０桁　／全角",
                                 "（注意：宛名の名字し同数の全角ｽﾍﾟｰｽが名前の前に必要です）"}));
    // The window only informs, so no label may let its text be edited.
    for (QLabel* label : window.findChildren<QLabel*>())
        QVERIFY(!(label->textInteractionFlags() & Qt::TextEditable));
}

// Walks the window and the table from FormatDescriptionBlocks() side by side, by block and line
// index, and compares text and colour for each line.
void DialogsTest::formatDescriptionColoursItsLines() {
    FormatDescriptionWindow window;
    const QColor normal = window.palette().color(QPalette::WindowText);
    const QList<QGroupBox*> frames = window.findChildren<QGroupBox*>();
    const auto& blocks = FormatDescriptionBlocks();
    // The sizes are compared before any indexing. A mismatch ends the test here, so the indexes
    // below stay within the table.
    QCOMPARE(frames.size(), int(blocks.size()));
    int blue = 0, red = 0;
    for (int b = 0; b < frames.size(); ++b) {
        const QList<QLabel*> labels = frames[b]->findChildren<QLabel*>();
        QCOMPARE(labels.size(), int(blocks[size_t(b)].lines.size()));
        for (int i = 0; i < labels.size(); ++i) {
            const FormatDescriptionLine& line = blocks[size_t(b)].lines[size_t(i)];
            QCOMPARE(labels[i]->text(), Q(line.text));
            // The colour is read from the label's own palette, where an uncoloured line still
            // shows the window's normal text colour.
            const QColor colour = labels[i]->palette().color(QPalette::WindowText);
            switch (line.colour) {
            case FormatDescriptionLine::Colour::Blue:
                QCOMPARE(colour, QColor(0, 0, 255));
                ++blue;
                break;
            case FormatDescriptionLine::Colour::Red:
                QCOMPARE(colour, QColor(255, 0, 0));
                ++red;
                break;
            case FormatDescriptionLine::Colour::Normal:
                QCOMPARE(colour, normal);
                break;
            }
        }
    }
    // These totals check the table itself. The loop alone would still pass if a line lost its
    // colour in the table, because window and table would change together.
    QCOMPARE(blue, 6);
    QCOMPARE(red, 2);
}

void DialogsTest::formatDescriptionClosesWithOk() {
    FormatDescriptionWindow window;
    window.show();
    // The window must be on screen before its geometry is read and the click is sent.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* ok = window.findChild<QPushButton*>(QStringLiteral("comOK"));
    QCOMPARE(ok->text(), QStringLiteral("ＯＫ"));
    // Top right: the button's right edge near the window's, above the first block.
    QVERIFY(ok->geometry().right() > window.width() - 20);
    // Window coordinates grow downward, so a smaller bottom value means the button ends above the
    // first block.
    QVERIFY(ok->geometry().bottom() < window.findChildren<QGroupBox*>().first()->geometry().top());
    QTest::mouseClick(ok, Qt::LeftButton);
    QVERIFY(!window.isVisible());
    // The button must accept the dialog, not merely hide it.
    QCOMPARE(window.result(), int(QDialog::Accepted));
}

void DialogsTest::aboutBoxNamesTheProgramAndVersion() {
    AboutBox box;
    QCOMPARE(box.objectName(), QStringLiteral("frmAbout"));
    QCOMPARE(box.findChild<QLabel*>(QStringLiteral("labName"))->text(), QStringLiteral("ヴァーネル－３２"));
    // VARNEL_VERSION has to be a string literal, since it is joined to "Version " when the code is
    // compiled.
    QCOMPARE(box.findChild<QLabel*>(QStringLiteral("labVersion"))->text(), QStringLiteral("Version " VARNEL_VERSION));
    QVERIFY(box.findChild<QPushButton*>(QStringLiteral("comOK")));
}

void DialogsTest::messageBoxHasTheTitleAndOnlyOk() {
    QtHost host;
    QString title, text;
    QList<QMessageBox::StandardButton> buttons;
    // The box can be reached only while showMessage() is waiting, so its texts and buttons are
    // copied out here and compared afterwards.
    QVERIFY(WithModal<QMessageBox>([&] { host.showMessage(U"最終レコードです。"); },
                                   [&](QMessageBox* box) {
                                       title = box->windowTitle();
                                       text = box->text();
                                       for (QAbstractButton* b : box->buttons())
                                           buttons << box->standardButton(b);
                                   }));
    QCOMPARE(title, QStringLiteral("ヴァーネル－３２"));
    QCOMPARE(text, QStringLiteral("最終レコードです。"));
    // Comparing the whole list shows that OK is there and that nothing else is.
    QCOMPARE(buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
}

// The host is built with the main window as its parent, but a dialog is modal over that window.
// The message must take the dialog as parent, because a box belonging to the blocked main window
// could end up behind the dialog.
void DialogsTest::aMessageOpensOverTheModalWindow() {
    QWidget main;
    QtHost host(&main);
    QDialog window(&main);
    QWidget* parent = nullptr;
    // Three event loops are at work: this timer fires inside window.exec(), and WithModal() queues
    // another that fires inside the message box. Once the box is gone, reject() ends the outer
    // loop.
    QTimer::singleShot(0, [&] {
        QVERIFY(WithModal<QMessageBox>([&] { host.showMessage(U"最終レコードです。"); },
                                       [&](QMessageBox* box) { parent = box->parentWidget(); }));
        window.reject();
    });
    window.exec();
    // The pointer is only compared, never followed, since it was noted while the box was open.
    QCOMPARE(parent, &window);
}

void DialogsTest::questionHasOkAndCancel_data() {
    QTest::addColumn<bool>("clickOk");
    QTest::newRow("OK") << true;
    QTest::newRow("Cancel") << false;
}

void DialogsTest::questionHasOkAndCancel() {
    QFETCH(bool, clickOk);
    QtHost host;
    int buttonCount = 0;
    // Starts as the wrong answer, so the final comparison passes only if askOkCancel() returns the
    // right one.
    bool answer = !clickOk;
    // Queued before the question because askOkCancel() returns only once a button is pressed. The
    // click therefore has to come from inside the box's own loop.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        buttonCount = int(box->buttons().size());
        box->button(clickOk ? QMessageBox::Ok : QMessageBox::Cancel)->click();
    });
    answer = host.askOkCancel(U"既にFileがあります。上書きしますか？");
    QCOMPARE(buttonCount, 2);
    QCOMPARE(answer, clickOk);
}

void DialogsTest::nameFilterShowsOneEntry_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("shown");
    // A filter is written as caption, bar, pattern. This caption already ends with its pattern and
    // is shown unchanged, while "Text" in the next row has the pattern added, giving "Text
    // (*.TXT)".
    QTest::newRow("ｶﾝﾏﾌｧｲﾙ(*.CSV)|*.CSV") << "ｶﾝﾏﾌｧｲﾙ(*.CSV)|*.CSV"
                                          << "ｶﾝﾏﾌｧｲﾙ(*.CSV)";
    QTest::newRow("Text|*.TXT") << "Text|*.TXT"
                                << "Text (*.TXT)";
}

void DialogsTest::nameFilterShowsOneEntry() {
    QFETCH(QString, filter);
    QFETCH(QString, shown);
    // Checks the conversion alone first; the rest checks that the dialog was given the same entry.
    QCOMPARE(QtNameFilter(filter.toStdU32String()), shown);
    QFileDialog dialog;
    ConfigureAddressFileDialog(dialog, filter.toStdU32String(), QString(), false);
    QCOMPARE(dialog.nameFilters(), QStringList{shown});
    // "fileTypeCombo" is the name Qt's own dialog uses for its filter box, so finding it also
    // shows that the dialog is not a native one.
    auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    QVERIFY(combo);
    QCOMPARE(combo->count(), 1);
    QCOMPARE(combo->itemText(0), shown);
}

void DialogsTest::openDialogListsCsvInAnyLetterCase() {
    QTemporaryDir dir;
    // Three of the five names end in .csv in some letter case. "table.csvx" checks that the
    // pattern has to match the whole ending, not just its start.
    for (const char* name : {"upper.CSV", "lower.csv", "Mixed.Csv", "notes.txt", "table.csvx"})
        QVERIFY(Touch(dir.filePath(QString::fromLatin1(name))));
    QFileDialog dialog;
    // The third argument is a file used last; its folder is the one the dialog opens in.
    ConfigureAddressFileDialog(dialog, kAddressFileFilter, dir.filePath(QStringLiteral("upper.CSV")), false);
    dialog.show();
    QCOMPARE(ListedNames(dialog, 3), (QStringList{"Mixed.Csv", "lower.csv", "upper.CSV"}));
    dialog.reject();
}

void DialogsTest::openDialogOffersTheWorkbooksToo() {
    QTemporaryDir dir;
    // Four names match the second filter, with capitals in two of the endings; "notes.txt" matches
    // neither filter.
    for (const char* name : {"名簿.CSV", "名簿.xlsx", "名簿.ods", "古い名簿.XLS", "notes.txt"})
        QVERIFY(Touch(dir.filePath(QString::fromUtf8(name))));
    QFileDialog dialog;
    // The file used last supplies the folder even though the filter hides it from the list.
    ConfigureAddressFileDialog(dialog, kListOpenFilter, dir.filePath(QStringLiteral("notes.txt")), false);
    QCOMPARE(dialog.nameFilters(), (QStringList{"ｶﾝﾏﾌｧｲﾙ(*.CSV)", "住所録 (*.csv *.xlsx *.ods *.xls)"}));
    // Chosen before the dialog is shown, as the CSV entry comes first and would otherwise hide the
    // workbooks.
    dialog.selectNameFilter(dialog.nameFilters().at(1));
    dialog.show();
    QStringList listed = ListedNames(dialog, 4);
    listed.sort();
    // Character codes set the order again: 古 comes before 名, then "CSV" before "ods" before
    // "xlsx".
    QCOMPARE(listed, (QStringList{"古い名簿.XLS", "名簿.CSV", "名簿.ods", "名簿.xlsx"}));
    dialog.reject();
}

void DialogsTest::openAndSaveShareTheLastFile() {
    QTemporaryDir dir;
    const QString list = dir.filePath(QStringLiteral("list.CSV"));
    QVERIFY(Touch(list));
    QtHost host;

    std::optional<std::string> opened;
    // Accepting a file here makes the host remember it; the save dialog further down has to
    // propose the same one.
    QVERIFY(WithModal<QFileDialog>([&] { opened = host.chooseOpenFile(kAddressFileFilter); },
                                   [&](QFileDialog* dialog) {
                                       QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptOpen);
                                       dialog->selectFile(list);
                                       // accept() is protected in QFileDialog but public in
                                       // QDialog. The call is virtual, so through the base class
                                       // it still runs the file dialog's own version.
                                       static_cast<QDialog*>(dialog)->accept();
                                   }));
    // The host returns the path as bytes in the file system's encoding, so the expected path is
    // encoded the same way.
    QCOMPARE(opened, std::optional<std::string>(QFile::encodeName(list).toStdString()));

    QStringList proposed;
    // Both start with values the test does not expect, so a check that never filled them in would
    // show.
    bool asksOverwrite = true;
    QString suffix = QStringLiteral("x");
    // The check only looks, and WithModal() then rejects the dialog, so nothing is chosen for
    // saving.
    QVERIFY(WithModal<QFileDialog>([&] { host.chooseSaveFile(kAddressFileFilter); },
                                   [&](QFileDialog* dialog) {
                                       proposed = dialog->selectedFiles();
                                       asksOverwrite = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
                                       suffix = dialog->defaultSuffix();
                                   }));
    QCOMPARE(proposed, QStringList{list});
    // The dialog must not put its own overwrite question.
    QVERIFY(!asksOverwrite);
    // No suffix is set, so Qt adds no ending to a typed name.
    QCOMPARE(suffix, QString());
}

// A sample looked at in the import window is never what a save proposes; a list's own file is.
void DialogsTest::sampleDialogKeepsItsOwnLastFile() {
    QTemporaryDir dir;
    const QString list = dir.filePath(QStringLiteral("list.CSV"));
    const QString sample = dir.filePath(QStringLiteral("sample.CSV"));
    const QString other = dir.filePath(QStringLiteral("other.CSV"));
    for (const QString& file : {list, sample, other})
        QVERIFY(Touch(file));
    QtHost host;
    // Builds a check that accepts the given file. The path is captured by value, because the
    // returned lambda outlives this call's argument.
    const auto choose = [](const QString& file) {
        return [file](QFileDialog* dialog) {
            dialog->selectFile(file);
            static_cast<QDialog*>(dialog)->accept();
        };
    };
    QStringList proposed;
    // Only notes what the dialog proposes; WithModal() then cancels it, so looking must not change
    // what the host remembers.
    const auto look = [&](QFileDialog* dialog) { proposed = dialog->selectedFiles(); };

    QVERIFY(WithModal<QFileDialog>([&] { host.chooseOpenFile(kAddressFileFilter); }, choose(list)));
    QVERIFY(WithModal<QFileDialog>([&] { host.chooseSampleFile(kAddressFileFilter); }, look));
    // The list chosen just before must not turn up here: the sample dialog has a memory of its
    // own, still empty.
    QCOMPARE(proposed, QStringList{});
    QVERIFY(WithModal<QFileDialog>([&] { host.chooseSampleFile(kAddressFileFilter); }, choose(sample)));
    QVERIFY(WithModal<QFileDialog>([&] { host.chooseSaveFile(kAddressFileFilter); }, look));
    // Choosing sample.CSV has left the list's memory alone, so a save still proposes list.CSV.
    QCOMPARE(proposed, QStringList{list});
    QVERIFY(WithModal<QFileDialog>([&] { host.chooseOpenFile(kAddressFileFilter); }, look));
    QCOMPARE(proposed, QStringList{list});
    QVERIFY(WithModal<QFileDialog>([&] { host.chooseSampleFile(kAddressFileFilter); }, look));
    // The memory works the other way too: the list dialogs in between have not replaced the
    // sample.
    QCOMPARE(proposed, QStringList{sample});
    // The loaded list's own file goes before the file chosen last.
    QVERIFY(WithModal<QFileDialog>(
        [&] { host.chooseSaveFile(kAddressFileFilter, QFile::encodeName(other).toStdString()); }, look));
    QCOMPARE(proposed, QStringList{other});
}

// Enter on the unsaved-edits question must never throw edits away: 保存 is the default, Esc cancels.
void DialogsTest::unsavedEditsAskSaveDiscardCancel() {
    QtHost host;
    AddressBook book;
    // Without the flag there is nothing unsaved to ask about.
    book.SyuseiFlag = kSyuseiOn;
    QStringList captions;
    QString defaultButton;
    QString escapeButton;
    bool goesOn = true;
    // WithModal() rejects the box after the check, which stands for Esc; the cancel answer has to
    // come back as false.
    QVERIFY(WithModal<QMessageBox>([&] { goesOn = ConfirmDiscardEdits(book, host); },
                                   [&](QMessageBox* box) {
                                       QCOMPARE(box->text(), Q(kSaveEditsQuestion));
                                       for (QAbstractButton* button : box->buttons())
                                           captions << button->text();
                                       defaultButton = box->defaultButton()->text();
                                       escapeButton = box->escapeButton()->text();
                                   }));
    // Sorted because the order of a message box's buttons depends on the platform style.
    captions.sort();
    QCOMPARE(captions, (QStringList{"キャンセル", "保存", "破棄"}));
    QCOMPARE(defaultButton, QStringLiteral("保存"));
    QCOMPARE(escapeButton, QStringLiteral("キャンセル"));
    QVERIFY(!goesOn);
    // Cancelling must leave the list marked as changed, or the next question about its edits would
    // not come.
    QCOMPARE(Q(book.SyuseiFlag), QStringLiteral("ON"));
}

void DialogsTest::cancelledDialogReportsNothing() {
    QtHost host;
    // Starts with a value, so an empty result can only come from the cancelled call.
    std::optional<std::string> chosen = std::string("x");
    QVERIFY(WithModal<QFileDialog>([&] { chosen = host.chooseOpenFile(kAddressFileFilter); }, [](QFileDialog*) {}));
    QCOMPARE(chosen, std::optional<std::string>());
    // A cancelled choice must not be remembered as the last file either.
    QCOMPARE(host.lastChosenFile(), QString());
}

// Busy calls are counted. Two "on" calls need two "off" calls, and a dialog opened in between
// lifts the pointer for as long as it is open without changing the count.
void DialogsTest::busyPointerNestsAndStepsAsideForDialogs() {
    QtHost host;
    host.setBusy(true);
    host.setBusy(true);
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    bool busyWhileAsking = true;
    QVERIFY(WithModal<QMessageBox>([&] { host.showMessage(U"先頭レコードです。"); },
                                   [&](QMessageBox*) { busyWhileAsking = QApplication::overrideCursor() != nullptr; }));
    QVERIFY(!busyWhileAsking);
    // The wait pointer is back once the message closes, as both "on" calls are still open.
    QVERIFY(QApplication::overrideCursor());
    host.setBusy(false);
    // One "off" has brought the count from two to one, so the pointer has to stay.
    QVERIFY(QApplication::overrideCursor());
    host.setBusy(false);
    QVERIFY(!QApplication::overrideCursor());
    host.setBusy(false); // one "off" too many is harmless
    QVERIFY(!QApplication::overrideCursor());
}

// Every line of the format description fits its window; the pictures go to VARNEL_SCREENSHOT_DIR when set.
void DialogsTest::windowsRender() {
    FormatDescriptionWindow description;
    AboutBox about;
    description.show();
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&description));
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    for (QLabel* label : description.findChildren<QLabel*>()) {
        // The labels sit inside group boxes, so their corners are mapped to the window before the
        // rectangles are compared.
        const QRect inWindow(label->mapTo(&description, QPoint(0, 0)), label->size());
        QVERIFY2(description.rect().contains(inWindow), qPrintable(label->text()));
        // heightForWidth() is the height the text needs at the label's width; a lower label would
        // cut it off.
        QVERIFY2(label->height() >= label->heightForWidth(label->width()), qPrintable(label->text()));
    }
    // With the variable unset the test still checks the fit but writes no files.
    const QString dir = qEnvironmentVariable("VARNEL_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        QVERIFY(description.grab().save(dir + QStringLiteral("/frmSetsumei.png")));
        QVERIFY(about.grab().save(dir + QStringLiteral("/frmAbout.png")));
    }
}

void DialogsTest::qtsOwnButtonsSpeakJapanese() {
    // The translations are loaded for the whole application and cleanup() does not remove them, so
    // tests run after this one would see Japanese captions as well.
    QVERIFY(LoadQtJapaneseTranslations(*QCoreApplication::instance()));
    QtHost host;
    QString cancel;
    QVERIFY(WithModal<QMessageBox>([&] { host.askOkCancel(U"既にFileがあります。上書きしますか？"); },
                                   [&](QMessageBox* box) { cancel = box->button(QMessageBox::Cancel)->text(); }));
    // Looks for the word inside the caption because Qt's translation may add a shortcut letter to
    // it.
    QVERIFY2(cancel.contains(QStringLiteral("キャンセル")), qPrintable(cancel));
    QString open;
    QVERIFY(WithModal<QFileDialog>([&] { host.chooseOpenFile(kAddressFileFilter); },
                                   [&](QFileDialog* dialog) { open = dialog->windowTitle(); }));
    // Only the absence of the English word is checked, so the test does not depend on how Qt words
    // the Japanese title.
    QVERIFY2(!open.contains(QStringLiteral("Open")), qPrintable(open));
}

// Supplies main() with a QApplication. The .moc include after it is needed because a class with
// Q_OBJECT is defined in this .cpp.
QTEST_MAIN(DialogsTest)
#include "dialogs_test.moc"
