// The record editor window on the offscreen platform: its controls where they were designed, the layout
// window first for a new list, typing into the boxes, the boxes each kind hides, and the keys that page.
#include "windows/edit_window.h"

#include "data/address_file.h"
#include "draw/font_map.h"
#include "run/print_run.h"
#include "support/fixture_dictionary.h"
#include "support/qt_text.h"
#include "support/scripted_host.h"
#include "support/texts_fit.h"
#include "ui/window_geometry.h"
#include "windows/file_form_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontInfo>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace varnel;
using varnel::testing::ScriptedHost;

namespace {

using varnel::testing::Q;

// Fills the book as if a list of this kind had just been read. Names count from 1 while entries
// count from 0, so entry(0) holds 名前1. The joint name begins with two full-width spaces, one for
// each character of the surname.
void ReadList(AddressBook& book, std::u32string_view kind, int count) {
    std::vector<AddressRecord> records;
    for (int i = 1; i <= count; ++i)
        records.push_back({QStringLiteral("名前%1").arg(i).toStdU32String(), U"100-0001", U"東京都千代田区",
                           U"一丁目一番地", U"", U"株式会社見本", U"　　花子"});
    book.FileKind = kind;
    StoreReadRecords(book, records);
}

// What an input method does when the user confirms a Japanese word.
void Compose(QWidget* box, const QString& text) {
    // Committed text arrives in an input method event and not as key presses, so the box takes it
    // by another path than QTest::keyClicks(). sendEvent() delivers it before returning.
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(box, &event);
}

} // namespace

// Every test gets a new book and scripted host from init(), then builds the editor on them through
// a helper or by itself. Questions and messages must be announced to the host before the action
// that causes them; cleanup() fails the test for any that came unannounced and any that never
// came.
class EditWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InstallJapaneseFontSubstitutes(); }
    void init();
    void cleanup();

    void captionFontAndSize();
    void controlsStandWhereTheyWereDesigned_data();
    void controlsStandWhereTheyWereDesigned();
    void aStandardListIsSavedInItsStandardLayout();
    void aNewListAsksForItsLayoutFirst();
    void typingChangesTheRecordAtOnce();
    void boxesHiddenByKind_data();
    void boxesHiddenByKind();
    void noLabelOrHintIsCut();
    void pageKeysMoveBetweenRecords();
    void tabFollowsTheBoxesDownward();
    void aTypedRecordNumberGoesThere();
    void kanaZenWidensTheKatakanaTyped();
    void aBoxTakingTheFocusKeepsItsText_data();
    void aBoxTakingTheFocusKeepsItsText();
    void screenshotWithARecord();
    void jointNameBoxesMakeTheOneItem();

    // 住所検索, over the small dictionary the tests build.
    void fillsAnEmptyFirstLineAsAnEdit();
    void asksBeforeReplacingTheFirstLine();
    void enterInThePostcodeBoxSearches();
    void severalTownsAreChosenFromAList();
    void offeredOnlyForASevenDigitPostcode();
    void withoutADictionaryItSaysSo();

private:
    EditWindow* openEditor();
    // Used by the 住所検索 tests. A null dictionary stands for none being there.
    void openEditorWithPostcodes(std::u32string postNo, std::u32string addr1, const PostcodeDictionary* postcodes);
    QLineEdit* lineEdit(const char* name) const { return m_window->findChild<QLineEdit*>(QString::fromLatin1(name)); }
    QPushButton* addrKensaku() const { return m_window->findChild<QPushButton*>(QStringLiteral("comAddrKensaku")); }
    // Gives null when the window has no control of that name, which some tests rely on.
    QWidget* control(const QString& name) const { return m_window->findChild<QWidget*>(name); }
    void click(const char* name) {
        QTest::mouseClick(m_window->findChild<QPushButton*>(QString::fromLatin1(name)), Qt::LeftButton);
    }
    QString text(const char* name) const { return m_window->findChild<QLineEdit*>(QString::fromLatin1(name))->text(); }

    // The window keeps references to the book and the host. Members are destroyed in reverse
    // order, so the window has to be declared after both.
    std::unique_ptr<AddressBook> m_book;
    std::unique_ptr<ScriptedHost> m_host;
    std::unique_ptr<EditWindow> m_window;
    // The record indexes, counted from 0, that the editor passes to its callback.
    QList<int> m_cards;
    QStringList m_unexpected;
};

void EditWindowTest::init() {
    m_book = std::make_unique<AddressBook>();
    m_unexpected.clear();
    m_cards.clear();
    // Whatever the host was not told to expect is collected as text and reported in cleanup(),
    // instead of stopping the test halfway through.
    m_host = std::make_unique<ScriptedHost>(
        [this](const std::string& what) { m_unexpected << QString::fromStdString(what); });
}

void EditWindowTest::cleanup() {
    while (QWidget* modal = QApplication::activeModalWidget()) {
        // The editor is itself modal. Windows above it are closed, but the loop stops at the
        // editor, which is destroyed below.
        if (modal == m_window.get())
            break;
        modal->close();
    }
    // The window goes before the checks, so nothing it does on its way out is missed.
    m_window.reset();
    QVERIFY2(m_unexpected.isEmpty(), qPrintable(m_unexpected.join(QLatin1Char('\n'))));
    // A message or question that was announced but never came is a failure too.
    const std::vector<std::string> left = m_host->unanswered();
    QVERIFY2(left.empty(), left.empty() ? "" : left.front().c_str());
}

// load() comes before show(), since a new list asks for its layout there while the editor is still
// hidden. Returns null if the window never appears, so callers wrap the call in QVERIFY.
EditWindow* EditWindowTest::openEditor() {
    m_window = std::make_unique<EditWindow>(*m_book, *m_host, [this](int index) { m_cards << index; });
    m_window->load();
    m_window->show();
    return QTest::qWaitForWindowExposed(m_window.get()) ? m_window.get() : nullptr;
}

void EditWindowTest::captionFontAndSize() {
    ReadList(*m_book, file_kind::Kojin, 1);
    QVERIFY(openEditor());
    QCOMPARE(m_window->objectName(), QStringLiteral("frmEdit"));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("データの修正"));
    QVERIFY(m_window->isModal());
    // QFontInfo names the font really in use, after substitution; font() alone would give only the
    // one asked for.
    QCOMPARE(QFontInfo(m_window->font()).family(), QStringLiteral("IPAPGothic"));
    QCOMPARE(m_window->font().pointSizeF(), 9.0);
    QCOMPARE(m_window->size(), QSize(485, 266));
}

void EditWindowTest::controlsStandWhereTheyWereDesigned_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("text");
    // Twips at 15 per pixel; places inside a frame are relative to the frame.
    const struct {
        // Sizes are kept in twips and need not be whole pixels: 96 twips are 6.4 pixels and 2172
        // are 144.8. TwipsRect() turns them into whole ones for the comparison.
        const char* name;
        double left, top, width, height;
        const char* text;
    } rows[] = {
        // The list here is an import: it is saved back into its own file, or converted.
        {"comSave", 96, 48, 2172, 348, "保存"},
        {"comConvert", 2364, 48, 3348, 348, "標準フォーマットに変換して保存..."},
        {"comOK", 5808, 96, 1356, 348, "印刷へ戻る"},
        {"fraNavigation", 96, 480, 7068, 540, ""},
        {"txtNowRec", 96, 192, 636, 264, "1"},
        {"txtLastRec", 912, 192, 636, 264, "1"},
        {"comTop", 1680, 192, 780, 252, "<<"},
        {"comPrevRec", 2496, 192, 780, 252, "<"},
        {"comNextRec", 3312, 192, 780, 252, ">"},
        {"comLast", 4128, 192, 780, 252, ">>"},
        {"comAdd", 5136, 192, 780, 252, "追加"},
        {"comDel", 6096, 192, 780, 252, "削除"},
        {"fraRecord", 96, 1056, 7068, 2844, "　宛名レコード　"},
        {"txtName", 1392, 336, 1884, 300, "名前1"},
        {"txtPostNo", 1392, 672, 924, 300, "100-0001"},
        {"txtAddr01", 1392, 1008, 3468, 300, "東京都千代田区"},
        {"txtAddr02", 1392, 1344, 3468, 300, "一丁目一番地"},
        {"txtAddr03", 1392, 1680, 3468, 300, ""},
        {"txtKinmu", 1392, 2016, 3468, 300, "株式会社見本"},
        {"txtRenmei", 1392, 2352, 1980, 300, "　　花子"},
    };
    for (const auto& row : rows)
        QTest::newRow(row.name) << QString::fromLatin1(row.name) << TwipsRect(row.left, row.top, row.width, row.height)
                                << QString::fromUtf8(row.text);
}

void EditWindowTest::controlsStandWhereTheyWereDesigned() {
    QFETCH(QString, name);
    QFETCH(QRect, place);
    QFETCH(QString, text);
    // An import list shows every box and also has the convert button, so a single kind covers all
    // the rows.
    ReadList(*m_book, file_kind::Inport, 1);
    QVERIFY(openEditor());
    QWidget* widget = control(name);
    QVERIFY2(widget, qPrintable(name));
    QCOMPARE(widget->geometry(), place);
    // A frame's title, a button's caption and a box's content are read by different calls, so the
    // type of the control decides which one is compared.
    if (auto* frame = qobject_cast<QGroupBox*>(widget))
        QCOMPARE(frame->title(), text);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        QCOMPARE(button->text(), text);
    else
        QCOMPARE(qobject_cast<QLineEdit*>(widget)->text(), text);
    if (name == QLatin1String("txtNowRec") || name == QLatin1String("txtLastRec")) {
        auto* box = qobject_cast<QLineEdit*>(widget);
        // The current number takes a typed one; the count only shows.
        QCOMPARE(box->isReadOnly(), name == QLatin1String("txtLastRec"));
        QVERIFY(box->alignment() & Qt::AlignRight);
    }
}

void EditWindowTest::aStandardListIsSavedInItsStandardLayout() {
    ReadList(*m_book, file_kind::Kojin, 1);
    QVERIFY(openEditor());
    QCOMPARE(qobject_cast<QAbstractButton*>(control(QStringLiteral("comSave")))->text(),
             QStringLiteral("標準フォーマットで保存"));
    // The convert button is not created at all for a standard list, rather than hidden.
    QVERIFY(!control(QStringLiteral("comConvert")));
}

// The book is left without a kind or records, which is what makes load() open the layout window.
void EditWindowTest::aNewListAsksForItsLayoutFirst() {
    QString layoutWindow;
    bool editorShown = true;
    // Queued first because openEditor() blocks in the layout window until it is closed. The timer
    // fires inside that window's loop.
    QTimer::singleShot(0, this, [&] {
        auto* form = qobject_cast<FileFormWindow*>(QApplication::activeModalWidget());
        if (!form)
            return;
        layoutWindow = form->objectName();
        editorShown = m_window->isVisible();
        // Picks the joint-name layout, as the book's kind shows further down.
        form->option(1)->click();
        form->close();
    });
    QVERIFY(openEditor());
    QCOMPARE(layoutWindow, QStringLiteral("frmFileForm"));
    QVERIFY(!editorShown);
    QCOMPARE(Q(m_book->FileKind), QStringLiteral("個人連名"));
    // With no records both numbers are 0, and the boxes stay disabled so that nothing can be typed
    // into a record that does not exist.
    QCOMPARE(text("txtNowRec"), QStringLiteral("0"));
    QCOMPARE(text("txtLastRec"), QStringLiteral("0"));
    QVERIFY(!control("txtName")->isEnabled());
    // Adding makes the first record, 1 of 1, and enables the boxes.
    click("comAdd");
    QCOMPARE(text("txtNowRec"), QStringLiteral("1"));
    QCOMPARE(text("txtLastRec"), QStringLiteral("1"));
    QVERIFY(control("txtName")->isEnabled());
    // Which boxes show follows the layout just chosen: joint names yes, workplace no.
    QVERIFY(control("txtRenmei")->isVisible());
    QVERIFY(!control("txtKinmu")->isVisible());
    m_window->close();
    // Closing reports the record being shown by its index, so record 1 is given as 0.
    QCOMPARE(m_cards, QList<int>{0});
}

void EditWindowTest::typingChangesTheRecordAtOnce() {
    ReadList(*m_book, file_kind::Kojin, 2);
    QVERIFY(openEditor());
    QVERIFY(m_book->SyuseiFlag.empty());
    auto* name = m_window->box(EditField::Name);
    // QLineEdit counts only the user's input as editing. A change made through clear() or
    // setText() must not mark the list as changed.
    name->clear();
    QVERIFY2(m_book->SyuseiFlag.empty(), "the program's own change is no edit");
    Compose(name, QStringLiteral("山田花子"));
    QCOMPARE(Q(m_book->entry(0).Name), QStringLiteral("山田花子"));
    QCOMPARE(Q(m_book->SyuseiFlag), QStringLiteral("ON"));
    // Cleared between the steps, so each kind of input has to set the flag again by itself.
    m_book->SyuseiFlag.clear();
    auto* postNo = m_window->box(EditField::PostNo);
    // The cursor stands at the end of the text, so 100-0001 loses its last digit.
    QTest::keyClick(postNo, Qt::Key_Backspace);
    QCOMPARE(Q(m_book->entry(0).PostNo), QStringLiteral("100-000"));
    QCOMPARE(Q(m_book->SyuseiFlag), QStringLiteral("ON"));
    m_book->SyuseiFlag.clear();
    QTest::keyClicks(m_window->box(EditField::Addr3), QStringLiteral("B1"));
    QCOMPARE(Q(m_book->entry(0).Addr3), QStringLiteral("B1"));
    QCOMPARE(Q(m_book->SyuseiFlag), QStringLiteral("ON"));
    // Leaving with unsaved edits brings a message and still closes the window. It has to be
    // announced before the click.
    m_host->expectMessage(kUnsavedEditsMessage);
    click("comOK");
    QVERIFY(!m_window->isVisible());
    QCOMPARE(m_cards, QList<int>{0});
    // The main window's panels count from 1: record 1 of 2.
    QCOMPARE(Q(m_book->NowCount.panelText()), QStringLiteral("1"));
    QCOMPARE(Q(m_book->RecordCount.panelText()), QStringLiteral("2"));
}

void EditWindowTest::boxesHiddenByKind_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("hidden");
    QTest::newRow("個人標準") << Q(file_kind::Kojin) << QStringList{"txtKinmu", "txtRenmei"};
    QTest::newRow("個人連名") << Q(file_kind::Renmei) << QStringList{"txtKinmu"};
    QTest::newRow("勤務先") << Q(file_kind::Kinmu) << QStringList{"txtRenmei"};
    // The kind of an import does not say which items are filled, so no box is hidden.
    QTest::newRow("インポート") << Q(file_kind::Inport) << QStringList{};
}

// isVisible() is true only when the window is on screen as well, so the editor has to be open
// before the boxes are checked.
void EditWindowTest::boxesHiddenByKind() {
    QFETCH(QString, kind);
    QFETCH(QStringList, hidden);
    ReadList(*m_book, kind.toStdU32String(), 1);
    QVERIFY(openEditor());
    for (const char* name : {"txtName", "txtPostNo", "txtAddr01", "txtAddr02", "txtAddr03", "txtKinmu", "txtRenmei"})
        QCOMPARE(control(QString::fromLatin1(name))->isVisible(), !hidden.contains(QString::fromLatin1(name)));
    // Every label stays.
    QStringList labels;
    for (QLabel* label : m_window->findChildren<QLabel*>())
        if (label->isVisible())
            labels << label->text();
    // 個人標準 hides both of these boxes, yet their labels must remain.
    QVERIFY(labels.contains(QStringLiteral("勤 務 先 　：")));
    QVERIFY(labels.contains(QStringLiteral("宛名連名　：")));
}

void EditWindowTest::noLabelOrHintIsCut() {
    // CutTexts() lists the texts that do not fit their control; the list has to be empty.
    ReadList(*m_book, file_kind::Kinmu, 1);
    QVERIFY(openEditor());
    const QStringList cut = varnel::testing::CutTexts(*m_window);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

void EditWindowTest::pageKeysMoveBetweenRecords() {
    ReadList(*m_book, file_kind::Kojin, 3);
    QVERIFY(openEditor());
    m_window->activateWindow();
    // Qt passes shortcuts only to the active window, so the page keys could be lost without this
    // wait.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // The key is sent to an address box, to show that paging works while a box has the focus.
    QTest::keyClick(m_window->box(EditField::Addr1), Qt::Key_PageDown);
    QCOMPARE(text("txtNowRec"), QStringLiteral("2"));
    QCOMPARE(text("txtName"), QStringLiteral("名前2"));
    QTest::keyClick(m_window->box(EditField::Addr1), Qt::Key_PageUp);
    QCOMPARE(text("txtNowRec"), QStringLiteral("1"));
    // PageUp on record 1 brings the message of the < button and stays there.
    m_host->expectMessage(kFirstRecordMessage);
    QTest::keyClick(m_window->box(EditField::Addr1), Qt::Key_PageUp);
    QCOMPARE(text("txtName"), QStringLiteral("名前1"));
    // Moving between records fills the boxes anew, and that must not count as an edit.
    QVERIFY(m_book->SyuseiFlag.empty());
}

// The number box takes a typed number; one past either end gets the message of < or > and stays.
void EditWindowTest::aTypedRecordNumberGoesThere() {
    ReadList(*m_book, file_kind::Kojin, 5);
    QVERIFY(openEditor());
    QLineEdit* number = lineEdit("txtNowRec");
    QVERIFY(!number->isReadOnly());
    const struct {
        const char* typed;
        const char* message; // nullptr: none
        // The rows run one after another in the same window, so each starts where the last one
        // ended: 9 is refused and the box goes back to 2, reached by the row before. Text that is
        // no number is treated like 0. A full-width digit is accepted and shown in half width.
        const char* shown;
    } rows[] = {{"4", nullptr, "4"},
                {"２", nullptr, "2"},
                {"9", "最終レコードです。", "2"},
                {"0", "先頭レコードです。", "2"},
                {"x", "先頭レコードです。", "2"},
                {"5", nullptr, "5"}};
    for (const auto& row : rows) {
        if (row.message)
            m_host->expectMessage(FromUtf8(row.message));
        number->setText(QString::fromUtf8(row.typed));
        QTest::keyClick(number, Qt::Key_Return);
        QCOMPARE(number->text(), QString::fromUtf8(row.shown));
        // The name shows that the record itself changed, or stayed, along with the number.
        QCOMPARE(text("txtName"), QStringLiteral("名前") + QString::fromUtf8(row.shown));
    }
    QVERIFY(m_book->SyuseiFlag.empty());
}

// With KanaZen "Y" half-width katakana typed into a box are widened as they are typed, the cursor after them;
// without it they are kept as typed.
void EditWindowTest::kanaZenWidensTheKatakanaTyped() {
    for (const bool on : {true, false}) {
        ReadList(*m_book, file_kind::Kojin, 1);
        m_window = std::make_unique<EditWindow>(*m_book, *m_host, [](int) {});
        // Set before load(), as the window's other settings are.
        m_window->setKanaZen(on);
        m_window->load();
        m_window->show();
        QLineEdit* name = m_window->box(EditField::Name);
        name->clear();
        Compose(name, QStringLiteral("ﾔﾏﾀﾞ"));
        Compose(name, QStringLiteral("ﾊ"));
        // With widening on, ﾊ has already become ハ when the mark arrives, and the two join to パ.
        // The text is then ヤマダパ with the cursor at 4; without widening the six characters typed
        // stay and the cursor is at 6.
        Compose(name, QStringLiteral("ﾟ")); // a mark typed after its kana joins it
        const QString expected = on ? QStringLiteral("ヤマダパ") : QStringLiteral("ﾔﾏﾀﾞﾊﾟ");
        QCOMPARE(name->text(), expected);
        QCOMPARE(name->cursorPosition(), int(expected.size()));
        // The record must hold the widened text, not the characters as they were typed.
        QCOMPARE(QString::fromStdU32String(m_book->entry(0).Name), expected);
        // The window is removed before the next round fills the book again.
        m_window.reset();
    }
}

void EditWindowTest::aBoxTakingTheFocusKeepsItsText_data() {
    QTest::addColumn<int>("reason");
    // By default a QLineEdit selects its whole text when the focus comes by Tab or a shortcut, and
    // the next key would then replace the name.
    QTest::newRow("Tab") << int(Qt::TabFocusReason);
    QTest::newRow("Shift+Tab") << int(Qt::BacktabFocusReason);
    QTest::newRow("click") << int(Qt::MouseFocusReason);
    QTest::newRow("shortcut") << int(Qt::ShortcutFocusReason);
}

// However a box gets the focus, nothing is selected and the cursor is at the end, so typing adds to a name.
void EditWindowTest::aBoxTakingTheFocusKeepsItsText() {
    QFETCH(int, reason);
    ReadList(*m_book, file_kind::Kojin, 1);
    QVERIFY(openEditor());
    QLineEdit* addr = m_window->box(EditField::Addr1);
    // Puts the cursor at the start, so finding it at the end shows that taking the focus moved it.
    addr->setCursorPosition(0);
    // Sent directly, so the box sees exactly this reason and the result does not depend on which
    // window is active.
    QFocusEvent focus(QEvent::FocusIn, Qt::FocusReason(reason));
    QApplication::sendEvent(addr, &focus);
    QCOMPARE(addr->selectedText(), QString());
    QCOMPARE(addr->cursorPosition(), int(addr->text().size()));
}

void EditWindowTest::tabFollowsTheBoxesDownward() {
    // An import shows all seven boxes, so none is missing from the order.
    ReadList(*m_book, file_kind::Inport, 1);
    QVERIFY(openEditor());
    QStringList order;
    QWidget* w = m_window->box(EditField::Name);
    for (int i = 0; i < 7; ++i) {
        order << w->objectName();
        w = w->nextInFocusChain();
        // The focus chain also runs through labels, frames and buttons; these are passed over to
        // reach the next box.
        while (w && !qobject_cast<QLineEdit*>(w))
            w = w->nextInFocusChain();
    }
    QCOMPARE(order,
             (QStringList{"txtName", "txtPostNo", "txtAddr01", "txtAddr02", "txtAddr03", "txtKinmu", "txtRenmei"}));
}

// Several joint names: the boxes 連名２ and 連名３ under 宛名連名, the window two rows taller; what is typed goes
// into the one joint-name item at once.
void EditWindowTest::jointNameBoxesMakeTheOneItem() {
    ReadList(*m_book, file_kind::Renmei, 1);
    // The single item holds the joint names with ／ between them. Here it fills the first two boxes
    // and leaves the third empty.
    m_book->entry(0).Renmei = U"　　花子／　　一郎";
    m_window = std::make_unique<EditWindow>(*m_book, *m_host, [this](int index) { m_cards << index; });
    // Has to come before load(), which shares the names out among the boxes.
    m_window->setJointNames(true);
    m_window->load();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // The rows are 336 twips apart; two more make 672 twips or 44.8 pixels, rounded to 45.
    QCOMPARE(m_window->size(), QSize(485, 266 + 45));
    QCOMPARE(control("txtRenmei2")->geometry(), TwipsRect(1392, 2688, 1980, 300));
    QCOMPARE(control("txtRenmei3")->geometry(), TwipsRect(1392, 3024, 1980, 300));
    QCOMPARE(text("txtRenmei"), QStringLiteral("　　花子"));
    QCOMPARE(text("txtRenmei2"), QStringLiteral("　　一郎"));
    QVERIFY(control("txtRenmei3")->isVisible());
    // Splitting the item among the boxes is no edit by the user.
    QVERIFY(m_book->SyuseiFlag.empty());
    Compose(m_window->box(EditField::Renmei3), QStringLiteral("　　奈緒美"));
    // The names are joined again in box order, and the leading spaces that stand for the surname
    // are kept.
    QCOMPARE(Q(m_book->entry(0).Renmei), QStringLiteral("　　花子／　　一郎／　　奈緒美"));
    QCOMPARE(Q(m_book->SyuseiFlag), QStringLiteral("ON"));
    const QStringList cut = varnel::testing::CutTexts(*m_window);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    // With the flag still ON, closing could bring the unsaved-edits message, and cleanup() fails
    // on one that was not announced.
    m_book->SyuseiFlag.clear();
    m_window->close();
}

// The editor with a record, as a user sees it; written to VARNEL_EDITOR_SCREENSHOT when that names a file.
void EditWindowTest::screenshotWithARecord() {
    AddressBook& book = *m_book;
    ReadList(book, file_kind::Kinmu, 12);
    // entry() counts from 0, so this is record 3, the number given to NowCount below.
    book.entry(2) = {
        U"山田太郎", U"100-0001", U"東京都千代田区千代田", U"一丁目一番一号", U"見本ビル３階", U"株式会社見本　営業部",
        U""};
    // Set before the editor opens, so that it starts at this record.
    book.NowCount.setPlain(3);
    QVERIFY(openEditor());
    const QPixmap shot = m_window->grab();
    // grab() returns device pixels, so the window's size is scaled before comparing.
    QCOMPARE(shot.size(), m_window->size() * shot.devicePixelRatio());
    const QByteArray target = qgetenv("VARNEL_EDITOR_SCREENSHOT");
    if (!target.isEmpty())
        QVERIFY(shot.save(QString::fromLocal8Bit(target)));
}

// Opens the editor on a single 個人標準 record with the given postcode and first address line. The
// second line is filled so that a test can see that the search leaves it alone.
void EditWindowTest::openEditorWithPostcodes(std::u32string postNo, std::u32string addr1,
                                             const PostcodeDictionary* postcodes) {
    AddressRecord record;
    record.Name = U"山田太郎";
    record.PostNo = std::move(postNo);
    record.Addr1 = std::move(addr1);
    record.Addr2 = U"１－１";
    m_book->FileKind = file_kind::Kojin;
    StoreReadRecords(*m_book, {record});
    m_window = std::make_unique<EditWindow>(*m_book, *m_host, [](int) {});
    // Set before load(), so the search button has its dictionary from the start.
    m_window->setPostcodes(postcodes);
    m_window->load();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void EditWindowTest::fillsAnEmptyFirstLineAsAnEdit() {
    openEditorWithPostcodes(U"100-0001", U"", &testing_support::FixtureDictionary());
    QCOMPARE(addrKensaku()->text(), QStringLiteral("住所検索"));
    QVERIFY(m_book->SyuseiFlag.empty());
    // The first line is empty, so it is filled without a question; one would be unannounced and
    // fail the test.
    QTest::mouseClick(addrKensaku(), Qt::LeftButton);
    QCOMPARE(lineEdit("txtAddr01")->text(), QStringLiteral("東京都千代田区千代田"));
    QCOMPARE(Q(m_book->entry(0).Addr1), QStringLiteral("東京都千代田区千代田"));
    // The search writes only the first line, so the house number stays.
    QCOMPARE(Q(m_book->entry(0).Addr2), QStringLiteral("１－１"));
    QCOMPARE(Q(m_book->SyuseiFlag), QStringLiteral("ON"));
}

void EditWindowTest::asksBeforeReplacingTheFirstLine() {
    // The postcode is in full-width characters and must still be found.
    openEditorWithPostcodes(U"１００－０００１", U"大阪府", &testing_support::FixtureDictionary());
    // Answered with no: neither the address nor the flag may change. The same question is then
    // answered with yes.
    m_host->expectQuestion(U"住所１を「東京都千代田区千代田」に置き換えますか？", false);
    QTest::mouseClick(addrKensaku(), Qt::LeftButton);
    QCOMPARE(Q(m_book->entry(0).Addr1), QStringLiteral("大阪府"));
    QVERIFY(m_book->SyuseiFlag.empty());
    m_host->expectQuestion(U"住所１を「東京都千代田区千代田」に置き換えますか？", true);
    QTest::mouseClick(addrKensaku(), Qt::LeftButton);
    QCOMPARE(Q(m_book->entry(0).Addr1), QStringLiteral("東京都千代田区千代田"));
    QCOMPARE(Q(m_book->SyuseiFlag), QStringLiteral("ON"));
}

void EditWindowTest::enterInThePostcodeBoxSearches() {
    openEditorWithPostcodes(U"100-000", U"", &testing_support::FixtureDictionary());
    lineEdit("txtPostNo")->setFocus();
    // Moves the cursor to the end without selecting, so the digit typed below completes the
    // postcode.
    lineEdit("txtPostNo")->end(false);
    // Incomplete: Enter does nothing but count as a key.
    QTest::keyClick(lineEdit("txtPostNo"), Qt::Key_Return);
    QCOMPARE(lineEdit("txtAddr01")->text(), QString());
    // The digit makes the postcode 100-0001, and the same Enter key now searches.
    QTest::keyClick(lineEdit("txtPostNo"), Qt::Key_1);
    QTest::keyClick(lineEdit("txtPostNo"), Qt::Key_Return);
    QCOMPARE(Q(m_book->entry(0).PostNo), QStringLiteral("100-0001"));
    QCOMPARE(Q(m_book->entry(0).Addr1), QStringLiteral("東京都千代田区千代田"));
}

void EditWindowTest::severalTownsAreChosenFromAList() {
    openEditorWithPostcodes(U"4520961", U"", &testing_support::FixtureDictionary());
    // The answer is an index counted from 0, so 2 picks the last of the three towns. The postcode
    // here has no dash, and the search takes it all the same.
    m_host->expectChoice(U"住所を選んでください。", 2);
    QTest::mouseClick(addrKensaku(), Qt::LeftButton);
    QCOMPARE(m_host->choices.size(), size_t(1));
    QCOMPARE(m_host->choices[0].size(), size_t(3));
    QCOMPARE(Q(m_book->entry(0).Addr1), QStringLiteral("愛知県清須市春日壱屋敷"));
    // No choice stands for a cancelled list, which must leave the address alone.
    m_host->expectChoice(U"住所を選んでください。", std::nullopt);
    // Emptied first, or the town chosen above would bring the question about replacing it. The
    // change reaches the record too, which is why the last check finds it empty.
    lineEdit("txtAddr01")->clear();
    QTest::mouseClick(addrKensaku(), Qt::LeftButton);
    QCOMPARE(Q(m_book->entry(0).Addr1), QString());
}

void EditWindowTest::offeredOnlyForASevenDigitPostcode() {
    openEditorWithPostcodes(U"100", U"", &testing_support::FixtureDictionary());
    QVERIFY(!addrKensaku()->isEnabled());
    // The button follows the text of the box, including changes made by the program. One digit too
    // many disables it again.
    lineEdit("txtPostNo")->setText(QStringLiteral("100-0001"));
    QVERIFY(addrKensaku()->isEnabled());
    lineEdit("txtPostNo")->setText(QStringLiteral("100-00011"));
    QVERIFY(!addrKensaku()->isEnabled());
}

void EditWindowTest::withoutADictionaryItSaysSo() {
    // The postcode is complete, so the button can be pressed, and the missing dictionary is
    // reported only on the click.
    openEditorWithPostcodes(U"100-0001", U"", nullptr);
    m_host->expectMessage(U"郵便番号辞書がありません。");
    QTest::mouseClick(addrKensaku(), Qt::LeftButton);
    QCOMPARE(Q(m_book->entry(0).Addr1), QString());
    QVERIFY(m_book->SyuseiFlag.empty());
}

// Supplies main() with a QApplication, which the windows need; the .moc include after it brings in
// the meta-object code for the class above.
QTEST_MAIN(EditWindowTest)
#include "edit_window_test.moc"
