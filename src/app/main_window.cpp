#include "app/main_window.h"

#include "app/list_check_view.h"
#include "app/postcard_picture.h"
#include "app/program_state.h"
#include "app/record_list.h"
#include "card/card_geometry.h"
#include "data/address_book.h"
#include "data/address_file.h"
#include "data/joint_names.h"
#include "draw/font_map.h"
#include "editor/address_file_save.h"
#include "host/host.h"
#include "settings/settings_file.h"
#include "text/number_text.h"
#include "ui/widgets.h"
#include "ui/window_geometry.h"
#include "windows/about_box.h"
#include "windows/edit_window.h"
#include "windows/format_description_window.h"
#include "windows/import_settings_window.h"
#include "windows/joint_name_window.h"
#include "windows/options_dialog.h"
#include "windows/range_print_window.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace varnel {

namespace {

constexpr double kDesignLeft = kWindowDesignLeft;
constexpr double kDesignTop = kWindowDesignTop;
constexpr double kDesignWidth = kWindowDesignWidth;
constexpr double kDesignHeight = kWindowDesignHeight;

// The column of counters and buttons starts at the left of comSkip; its controls keep their designed places.
constexpr double kColumnLeft = 4056;

QLabel* CounterPanel(QWidget* frame, const char* name, double left, double top) {
    auto* panel = new QLabel(frame);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setAlignment(Qt::AlignCenter);
    panel->setGeometry(TwipsRect(left, top, 984, 312));
    return panel;
}

QGroupBox* Frame(QWidget* parent, const char* name, const QString& title, double left, double top, double width,
                 double height) {
    auto* frame = new QGroupBox(title, parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setGeometry(TwipsRect(left, top, width, height));
    return frame;
}

// The window as designed puts its controls at window coordinates; inside the button column they move left by
// the column's own place.
QRect InColumn(const QRect& inWindow) {
    return inWindow.translated(-TwipsToPixels(kColumnLeft), 0);
}

// Everything below the menu bar. The etched rule under the menu bar runs across its whole width, whatever the
// width is.
class ClientArea : public QWidget {
public:
    explicit ClientArea(QWidget* parent) : QWidget(parent) {}
    void setTopRule(QFrame* rule) {
        m_rule = rule;
        placeRule();
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        placeRule();
    }

private:
    void placeRule() {
        if (m_rule) {
            m_rule->setGeometry(0, 0, width(), 2);
            m_rule->raise();
        }
    }
    QFrame* m_rule = nullptr;
};

// Enter on a focused button presses it, as Space does; a main window's buttons would otherwise ignore it.
class EnterPressesButton : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || key->modifiers() & ~Qt::KeypadModifier)
            return false;
        auto* button = qobject_cast<QPushButton*>(watched);
        if (!button || !button->isEnabled())
            return false;
        button->click();
        return true;
    }
};

// A dark line over a white one, as the window's etched rules are drawn.
QFrame* EtchedRule(QWidget* parent, const char* name, int x, int y, int width) {
    auto* rule = new QFrame(parent);
    rule->setObjectName(QString::fromLatin1(name));
    rule->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    rule->setLineWidth(1);
    rule->setGeometry(x, y, width, 2);
    return rule;
}

} // namespace

MainWindow::MainWindow(ProgramState& state, Host& host, PrintTarget& target, std::string settingsPath, QWidget* parent)
    : QMainWindow(parent), m_state(state), m_host(host), m_settingsWriter(host, std::move(settingsPath)),
      m_run(state.book, state.settings, state.preview, host, target) {
    setObjectName(QStringLiteral("frmVARNEL"));
    setWindowTitle(Q(kProgramTitle));
    // The installed face in its place, named before the font is made: a face Qt cannot find costs a sort of
    // every installed font by likeness, before the first window can show.
    setFont(WindowFont(QStringLiteral("ＭＳ Ｐゴシック"), 10.2));

    buildControls();
    buildMenus();
    m_run.setCardShownHandler([this] { cardShown(); });
    m_run.setCountersChangedHandler([this] { refreshCounters(); });
    m_run.setListReadHandler([this](const std::string& path) { rememberRecentFile(path); });
    m_run.setImportSettingsHandler([this](const std::string& path) {
        ImportSettingsWindow window(m_state.settings, m_host, this);
        window.useSample(path);
        if (window.exec() != QDialog::Accepted)
            return false;
        saveSettings();
        return true;
    });

    // The designed size is the smallest one; the window grows from there and the card grows with it.
    adjustSize();

    // The session manager may end the program without closing the window.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::commitDataRequest, this, [this] { saveSettings(); });
}

MainWindow::~MainWindow() = default;

void MainWindow::buildControls() {
    auto* client = new ClientArea(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);

    m_clientLayout = new QVBoxLayout(client);
    m_clientLayout->setContentsMargins(0, 0, 0, 0);
    m_clientLayout->setSpacing(0);
    m_cardRow = new QHBoxLayout;
    m_cardRow->setContentsMargins(0, 0, 0, 0);
    m_cardRow->setSpacing(0);
    m_clientLayout->addLayout(m_cardRow, 1);

    m_picture = new PostcardPicture(m_state.preview, client);
    m_cardRow->addWidget(m_picture, 1);

    // The counters and buttons keep their designed size and places; only the picture scales.
    auto* column = new QWidget(client);
    column->setObjectName(QStringLiteral("colCounters"));
    column->setFixedSize(TwipsToPixels(kDesignWidth) - TwipsToPixels(kColumnLeft), TwipsToPixels(kDesignHeight));
    m_cardRow->addWidget(column, 0, Qt::AlignTop);

    QGroupBox* ssFrame1 = Frame(column, "SSFrame1", QStringLiteral("ﾚｺｰﾄﾞ件数"), 4080, 168, 1260, 1176);
    m_txtNowCount = CounterPanel(ssFrame1, "txtNowCount", 144, 324);
    EtchedRule(ssFrame1, "linNowOverTotal", TwipsToPixels(96), TwipsToPixels(672),
               TwipsToPixels(1176) - TwipsToPixels(96));
    m_txtRecordCount = CounterPanel(ssFrame1, "txtRecordCount", 144, 756);

    m_comPrint = Button(column, "comPrint", QStringLiteral("Ｐｒｉｎｔ"), 4080, 1536, 1248, 492);

    QGroupBox* ssFrame3 = Frame(column, "SSFrame3", QStringLiteral("ﾌﾟﾘﾝﾄ件数"), 4080, 2232, 1260, 852);
    m_txtPrintCount = CounterPanel(ssFrame3, "txtPrintCount", 132, 360);

    m_comSkip = Button(column, "comSkip", QStringLiteral("Ｓｋｉｐ"), 4056, 3312, 1284, 492);

    QGroupBox* ssFrame2 = Frame(column, "SSFrame2", QStringLiteral("ｽｷｯﾌﾟ件数"), 4080, 4068, 1260, 840);
    m_txtSkipCount = CounterPanel(ssFrame2, "txtSkipCount", 144, 372);

    m_comBack = Button(column, "comBack", QStringLiteral("Ｂａｃｋ"), 4056, 5160, 1272, 492);

    for (QWidget* w : column->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        w->setGeometry(InColumn(w->geometry()));

    // The shown record's problems on a line of their own under the card row; the window grows by it.
    m_check = new ListCheckView(m_state, m_host, *m_picture, client);
    m_clientLayout->addWidget(m_check->statusLine());
    m_check->setMarkOf([this](int index) {
        return QString::fromStdU32String(NotToSendCaption(m_run.notToSendMark(index), m_run.sendRecord().season()));
    });
    m_check->setNote([this] { return m_run.rangeNote(); });

    // The grey-over-white rule under the menu bar runs over the picture's top edge.
    client->setTopRule(EtchedRule(client, "linTop", 0, 0, client->width()));

    // The captions are full-width letters, so an "&" in them could never give Alt+P: the keys are set apart.
    m_comPrint->setShortcut(QKeySequence(Qt::ALT | Qt::Key_P));
    m_comSkip->setShortcut(QKeySequence(Qt::ALT | Qt::Key_S));
    m_comBack->setShortcut(QKeySequence(Qt::ALT | Qt::Key_B));
    auto* enter = new EnterPressesButton(this);
    for (QPushButton* button : {m_comPrint, m_comSkip, m_comBack})
        button->installEventFilter(enter);
    setTabOrder(m_comPrint, m_comSkip);
    setTabOrder(m_comSkip, m_comBack);

    connect(m_comPrint, &QPushButton::clicked, this, &MainWindow::comPrint_Click);
    connect(m_comSkip, &QPushButton::clicked, this, &MainWindow::comSkip_Click);
    connect(m_comBack, &QPushButton::clicked, this, &MainWindow::comBack_Click);
}

RecordListPanel* MainWindow::recordList() {
    if (m_list)
        return m_list;
    // Hidden before it joins the layout, so that it does not show itself in a window already on screen.
    m_list = new RecordListPanel(
        m_state.book, [this](int index) { return m_run.printedInRun(index); }, centralWidget());
    m_list->hide();
    m_cardRow->addWidget(m_list, 1);
    connect(m_list, &RecordListPanel::recordChosen, this, &MainWindow::goToRecordIndex);
    m_list->model().setProblemCheck([this](int index) { return m_check->problemOf(index); });
    // With the record kept (Sousin "Y"), its marks in the list and on the line under the card.
    m_list->model().setSendMarks([this] { return m_run.sendRecord().active(); },
                                 [this](int index) { return m_run.sendMarks(index); });
    connect(m_list, &RecordListPanel::sendMarksChosen, this, [this](const QList<int>& rows, SendAction action) {
        m_run.setSendMarks(std::vector<int>(rows.begin(), rows.end()), action);
        m_check->cardShown();
        refreshCounters();
    });
    return m_list;
}

bool MainWindow::event(QEvent* event) {
    if (event->type() == QEvent::Paint && !m_painted) {
        m_painted = true;
        // After this paint has reached the screen.
        QTimer::singleShot(0, this, [this] { runAfterFirstPaint(); });
    }
    return QMainWindow::event(event);
}

void MainWindow::afterFirstPaint(std::function<void()> work) {
    if (m_afterPaintDone) {
        QTimer::singleShot(0, this, std::move(work));
        return;
    }
    // A window that is never painted (started minimized, on a display that shows nothing) still gets there.
    if (m_afterPaint.empty())
        QTimer::singleShot(1000, this, [this] { runAfterFirstPaint(); });
    m_afterPaint.push_back(std::move(work));
}

void MainWindow::runAfterFirstPaint() {
    if (m_afterPaintDone)
        return;
    // The record list is the costliest part of the window and hidden unless asked for.
    recordList();
    m_afterPaintDone = true;
    std::vector<std::function<void()>> works;
    works.swap(m_afterPaint);
    for (const std::function<void()>& work : works)
        work();
}

QAction* MainWindow::addItem(QMenu* menu, const char* name, const QString& caption, void (MainWindow::*slot)()) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, slot);
    return action;
}

void MainWindow::buildMenus() {
    QMenuBar* bar = menuBar();

    QMenu* menFile = bar->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
    menFile->setObjectName(QStringLiteral("menFile"));
    addItem(menFile, "menOpenKj", QStringLiteral("開く「個人標準｣(&O)..."), &MainWindow::menOpenKj_Click);
    addItem(menFile, "menOpenRn", QStringLiteral("開く「個人連名｣(&L)..."), &MainWindow::menOpenRn_Click);
    addItem(menFile, "menOpenTs", QStringLiteral("開く「勤務先｣(&K)..."), &MainWindow::menOpenTs_Click);
    menFile->addSeparator();
    addItem(menFile, "menInport", QStringLiteral("ｲﾝﾎﾟｰﾄ(外部ﾌｫｰﾏｯﾄを開く)(&I)..."), &MainWindow::menInport_Click);
    addItem(menFile, "menInportst", QStringLiteral("ｲﾝﾎﾟｰﾄの設定(&S)..."), &MainWindow::menInportst_Click);
    addItem(menFile, "menSetsumei", QStringLiteral("ﾌｧｲﾙﾌｫｰﾏｯﾄ説明"), &MainWindow::menSetsumei_Click);
    addItem(menFile, "menConvert", Q(kConvertCaption), &MainWindow::menConvert_Click);
    menFile->addSeparator();
    addItem(menFile, "menCheck", QStringLiteral("一覧のチェック(&C)..."), &MainWindow::menCheck_Click);
    menFile->addSeparator();
    m_menRecent = menFile->addMenu(QStringLiteral("最近使ったファイル"));
    m_menRecent->setObjectName(QStringLiteral("menRecent"));
    menFile->addSeparator();
    QAction* menEnd = menFile->addAction(QStringLiteral("終了(&X)"));
    menEnd->setObjectName(QStringLiteral("menEnd"));
    connect(menEnd, &QAction::triggered, this, &QWidget::close);

    QMenu* menEdit = bar->addMenu(QStringLiteral("編集(&E)"));
    menEdit->setObjectName(QStringLiteral("menEdit"));
    addItem(menEdit, "menHensyu", QStringLiteral("データの修正(&T)..."), &MainWindow::menHensyu_Click);
    menEdit->addSeparator();
    m_menList = addItem(menEdit, "menList", QStringLiteral("一覧(&L)"), &MainWindow::menList_Click);
    m_menList->setCheckable(true);
    m_menList->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    addItem(menEdit, "menGoTo", QStringLiteral("レコード番号へ移動(&G)..."), &MainWindow::menGoTo_Click)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    QAction* menDesignSize =
        addItem(menEdit, "menDesignSize", QStringLiteral("標準の大きさに戻す(&Z)"), &MainWindow::menDesignSize_Click);
    menDesignSize->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));

    QMenu* menOptions = bar->addMenu(QStringLiteral("ｵﾌﾟｼｮﾝ(&O)"));
    menOptions->setObjectName(QStringLiteral("menOptions"));
    addItem(menOptions, "menPropaty", QStringLiteral("設定(O&)..."), &MainWindow::menPropaty_Click);
    addItem(menOptions, "menTestPrint", QStringLiteral("試し印刷(枠付き)(&G)"), &MainWindow::menTestPrint_Click);

    QMenu* menExtention = bar->addMenu(QStringLiteral("拡張機能(&X)"));
    menExtention->setObjectName(QStringLiteral("menExtention"));
    addItem(menExtention, "menRenzoku", QStringLiteral("連続印刷(&R)..."), &MainWindow::menRenzoku_Click);
    addItem(menExtention, "memKaniRen", QStringLiteral("簡易宛名連名(&K)..."), &MainWindow::memKaniRen_Click);

    QMenu* menHelp = bar->addMenu(QStringLiteral("ヘルプ(&H)"));
    menHelp->setObjectName(QStringLiteral("menHelp"));
    addItem(menHelp, "menHelpHtml", QStringLiteral("ヘルプHtml(&P)..."), &MainWindow::menHelpHtml_Click);
    addItem(menHelp, "menAbout", QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報(&A)..."), &MainWindow::menAbout_Click);
}

bool MainWindow::startUp() {
    // The defaults take the window's own place, which is the designed one until the settings move it.
    move(TwipsToPixels(kDesignLeft), TwipsToPixels(kDesignTop));
    const SettingsLoadResult loaded = InitSettings(m_state.settings, m_state.book, PixelsToTwips(pos().y()),
                                                   PixelsToTwips(pos().x()), settingsPath());
    if (loaded.status == SettingsLoad::Failed) {
        m_host.showMessage(loaded.error == kSettingsCannotWrite ? SettingsWriteFailureMessage(settingsPath())
                                                                : SettingsErrorMessage(loaded.error));
        // A file that is missing and cannot be created (a read-only folder) only costs the saved settings:
        // the program goes on with the defaults. A file that is there but unusable must be repaired first,
        // and is left exactly as it is.
        if (loaded.error != kSettingsCannotWrite)
            return false;
        m_settingsWriter.failureShown();
    }
    setListVisible(m_state.settings.ListVisible == U"Y");
    rebuildRecentMenu();
    resizeToStoredSize();
    moveToStoredPosition();
    m_state.preview.InitDisplay();
    m_picture->update();
    refreshCounters();
    m_comPrint->setFocus();
    m_started = true;
    return true;
}

void MainWindow::moveToStoredPosition() {
    const QPoint stored(TwipsToPixels(NumberValue(m_state.settings.WinLeft)),
                        TwipsToPixels(NumberValue(m_state.settings.WinTop)));
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.push_back(screen->availableGeometry());
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary) {
        move(stored);
        return;
    }
    move(KeptOnScreen(QRect(stored, frameGeometry().size()), screens, primary->availableGeometry()));
}

QSize MainWindow::designedClientSize() const {
    return centralWidget()->minimumSizeHint();
}

void MainWindow::resizeClientTo(QSize client) {
    // The menu bar's height; read from the layouts, as the client area has no size of its own before the
    // window first shows.
    const QSize extra(0, minimumSizeHint().height() - designedClientSize().height());
    QSize wanted = client.expandedTo(designedClientSize()) + extra;
    // A size stored on a larger screen is held to the one the window opens on.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize frame = frameGeometry().size() - size();
        wanted = wanted.boundedTo(screen->availableGeometry().size() - frame).expandedTo(minimumSizeHint());
    }
    resize(wanted);
}

void MainWindow::resizeToStoredSize() {
    const double width = NumberValue(m_state.settings.WinWidth);
    const double height = NumberValue(m_state.settings.WinHeight);
    resizeClientTo(QSize(width > 0 ? TwipsToPixels(width) : 0, height > 0 ? TwipsToPixels(height) : 0));
}

void MainWindow::menDesignSize_Click() {
    resizeClientTo(designedClientSize());
}

void MainWindow::setListVisible(bool visible) {
    m_menList->setChecked(visible);
    m_state.settings.ListVisible = visible ? U"Y" : U"";
    const bool shown = m_list && !m_list->isHidden();
    if (shown == visible)
        return;
    recordList();
    // The card keeps the space it had: the window grows by the panel, and shrinks by it again.
    const QSize client = centralWidget()->size();
    const int panelWidth = shown ? m_list->width() : m_list->minimumWidth();
    m_list->setVisible(visible);
    if (visible)
        m_list->refresh();
    // The smallest size changes with the panel; the layouts say so now, not at the next event.
    m_clientLayout->activate();
    layout()->activate();
    if (isVisible())
        resizeClientTo(QSize(client.width() + (visible ? panelWidth : -panelWidth), client.height()));
}

void MainWindow::menList_Click() {
    setListVisible(m_menList->isChecked());
    if (m_menList->isChecked())
        m_list->searchBox()->setFocus();
}

void MainWindow::goToRecordIndex(int index) {
    m_run.GoTo(index + 1);
    refreshCounters();
}

void MainWindow::menGoTo_Click() {
    const int total = m_state.book.RecordCount.value();
    if (!m_state.book.RecordCount.isSet() || total < 1) {
        m_host.showMessage(kNoRecordMessage);
        return;
    }
    QInputDialog dialog(this);
    dialog.setObjectName(QStringLiteral("frmGoTo"));
    dialog.setWindowTitle(Q(kProgramTitle));
    dialog.setInputMode(QInputDialog::IntInput);
    dialog.setLabelText(QStringLiteral("レコード番号 (1～%1):").arg(total));
    dialog.setIntRange(1, std::min(total, AddressBook::kEntries));
    dialog.setIntValue(std::clamp(m_state.book.NowCount.value(), 1, total));
    if (dialog.exec() != QDialog::Accepted)
        return;
    goToRecordIndex(dialog.intValue() - 1);
}

void MainWindow::storePosition() {
    m_state.settings.WinTop = PlainNumberText(PixelsToTwips(pos().y()));
    m_state.settings.WinLeft = PlainNumberText(PixelsToTwips(pos().x()));
    // The designed size stays empty, as a file that never knew the size has it.
    const QSize client = centralWidget()->size();
    const bool designed = client == designedClientSize();
    m_state.settings.WinWidth = designed ? std::u32string() : PlainNumberText(PixelsToTwips(client.width()));
    m_state.settings.WinHeight = designed ? std::u32string() : PlainNumberText(PixelsToTwips(client.height()));
}

void MainWindow::saveSettings() {
    // A window whose start failed never writes the file: it may be one the user must repair first.
    if (!m_started)
        return;
    storePosition();
    m_settingsWriter.write(m_state.settings);
}

void MainWindow::endWithoutQuestions() {
    if (!m_saved) {
        m_saved = true;
        saveSettings();
    }
    // Leaves every event loop, a modal window's too.
    QCoreApplication::exit(0);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Only unsaved edits can keep the program open; the settings reach the file exactly once.
    if (!m_saved && !confirmDiscardEdits()) {
        event->ignore();
        return;
    }
    if (!m_saved) {
        m_saved = true;
        saveSettings();
    }
    event->accept();
}

void MainWindow::refreshCounters() {
    if (m_list)
        m_list->refresh();
    m_txtNowCount->setText(Q(m_state.book.NowCount.panelText()));
    m_txtRecordCount->setText(Q(m_state.book.RecordCount.panelText()));
    m_txtPrintCount->setText(Q(m_state.book.PrintCount.panelText()));
    m_txtSkipCount->setText(Q(m_state.book.SkipCount.panelText()));
}

bool MainWindow::confirmDiscardEdits() {
    return ConfirmDiscardEdits(m_state.book, m_host);
}

void MainWindow::cardShown() {
    m_picture->update();
    m_check->cardShown();
    refreshCounters();
}

void MainWindow::comPrint_Click() {
    m_run.Print();
    refreshCounters();
}

void MainWindow::comSkip_Click() {
    m_run.Skip();
    refreshCounters();
}

void MainWindow::comBack_Click() {
    m_run.Back();
    refreshCounters();
}

void MainWindow::menOpenKj_Click() {
    if (!confirmDiscardEdits())
        return;
    m_run.OpenAddressFile(file_kind::Kojin);
    refreshCounters();
}

void MainWindow::menOpenRn_Click() {
    if (!confirmDiscardEdits())
        return;
    m_run.OpenAddressFile(file_kind::Renmei);
    refreshCounters();
}

void MainWindow::menOpenTs_Click() {
    if (!confirmDiscardEdits())
        return;
    m_run.OpenAddressFile(file_kind::Kinmu);
    refreshCounters();
}

void MainWindow::menInport_Click() {
    // Without usable import settings nothing would be opened, so there is nothing to ask yet.
    if (ImportSettingsUsable(m_state.settings.InportCols) && !confirmDiscardEdits())
        return;
    m_run.OpenImport();
    refreshCounters();
}

void MainWindow::menInportst_Click() {
    ImportSettingsWindow window(m_state.settings, m_host, this);
    // Stored at once, so the command line and a second start read what ＯＫ stored.
    if (window.exec() == QDialog::Accepted)
        saveSettings();
}

void MainWindow::menCheck_Click() {
    m_check->showCheckWindow(this, [this](int index) { goToRecordIndex(index); });
}

void MainWindow::menConvert_Click() {
    // Only an imported list has another layout to convert from.
    if (m_state.book.FileKind != file_kind::Inport || m_state.book.RecordCount.value() <= 0) {
        m_host.showMessage(kNotImportedMessage);
        return;
    }
    ConvertImportedList(m_state.book, m_state.book.RecordCount.value(), m_host);
}

void MainWindow::menSetsumei_Click() {
    FormatDescriptionWindow window(this);
    window.exec();
}

void MainWindow::menHensyu_Click() {
    EditWindow window(
        m_state.book, m_host, [this](int index) { m_run.ShowCard(index); }, this);
    window.setPostcodes(&m_state.postcodes);
    window.setKanaZen(m_state.settings.KanaZen == U"Y");
    window.setJointNames(RenmeiPlusWanted(m_state.settings));
    window.editor().setRecordDeleted([this](int index) { m_run.recordDeleted(index); });
    window.editor().setRecordRenamed(
        [this](const AddressRecord& before, const AddressRecord& after) { m_run.recordRenamed(before, after); });
    window.load();
    window.exec();
    refreshCounters();
}

void MainWindow::menTestPrint_Click() {
    m_run.TestPrint();
}

void MainWindow::menPropaty_Click() {
    // The busy pointer while the dialog loads; it ends when the dialog shows.
    bool busy = true;
    m_host.setBusy(true);
    const auto endBusy = [&] {
        if (std::exchange(busy, false))
            m_host.setBusy(false);
    };
    OptionsDialog dialog(m_state.settings, m_host, this);
    dialog.setShownHandler(endBusy);
    const bool stored = dialog.exec() == QDialog::Accepted;
    endBusy();
    if (stored)
        saveSettings();
    if (stored && OptionsOkRelaysOut(m_state.book))
        m_run.ShowCard(m_state.book.currentIndex());
}

void MainWindow::menRenzoku_Click() {
    RangePrintWindow window(m_run, m_state.book, m_host, this);
    window.exec();
}

void MainWindow::memKaniRen_Click() {
    JointNameWindow window(m_state.book, m_run, this);
    window.exec();
}

void MainWindow::menAbout_Click() {
    AboutBox box(this);
    box.exec();
}

} // namespace varnel
