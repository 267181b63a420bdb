#include "app/main_window.h"

#include "app/about_box.h"
#include "app/host.h"
#include "app/program_state.h"
#include "app/window_geometry.h"
#include "data/address_book.h"
#include "data/format_description_window.h"
#include "preview/postcard_picture.h"
#include "settings/settings_file.h"
#include "text/number_text.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>

namespace varnel {

namespace {

// The window as designed, in twips: its place before the settings move it, and its size.
constexpr double kDesignLeft = 2412;
constexpr double kDesignTop = 1320;
constexpr double kDesignWidth = 5484;
constexpr double kDesignHeight = 5784;

QString Q(std::u32string_view text) {
    return QString::fromStdU32String(std::u32string(text));
}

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

QPushButton* Button(QWidget* parent, const char* name, const QString& caption, double left, double top, double width,
                    double height) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(TwipsRect(left, top, width, height));
    button->setAutoDefault(false);
    return button;
}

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
    : QMainWindow(parent), m_state(state), m_host(host), m_settingsPath(std::move(settingsPath)),
      m_run(state.book, state.settings, state.preview, host, target) {
    setObjectName(QStringLiteral("frmVARNEL"));
    setWindowTitle(Q(kProgramTitle));
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPointSizeF(10.2);
    setFont(font);

    buildControls();
    buildMenus();
    m_run.setCardShownHandler([this] { cardShown(); });

    // The client area keeps the designed size; the menu bar comes on top of it.
    adjustSize();
    setFixedSize(size());

    // The session manager may end the program without closing the window.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::commitDataRequest, this, [this] { storePositionAndSave(); });
}

MainWindow::~MainWindow() = default;

void MainWindow::buildControls() {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(TwipsToPixels(kDesignWidth), TwipsToPixels(kDesignHeight));
    setCentralWidget(client);

    m_picture = new PostcardPicture(m_state.preview, client);
    m_picture->move(0, 0);
    m_picture->resize(m_picture->sizeHint());

    QGroupBox* ssFrame1 = Frame(client, "SSFrame1", QStringLiteral("ﾚｺｰﾄﾞ件数"), 4080, 168, 1260, 1176);
    m_txtNowCount = CounterPanel(ssFrame1, "txtNowCount", 144, 324);
    EtchedRule(ssFrame1, "linNowOverTotal", TwipsToPixels(96), TwipsToPixels(672),
               TwipsToPixels(1176) - TwipsToPixels(96));
    m_txtRecordCount = CounterPanel(ssFrame1, "txtRecordCount", 144, 756);

    m_comPrint = Button(client, "comPrint", QStringLiteral("Ｐｒｉｎｔ"), 4080, 1536, 1248, 492);

    QGroupBox* ssFrame3 = Frame(client, "SSFrame3", QStringLiteral("ﾌﾟﾘﾝﾄ件数"), 4080, 2232, 1260, 852);
    m_txtPrintCount = CounterPanel(ssFrame3, "txtPrintCount", 132, 360);

    m_comSkip = Button(client, "comSkip", QStringLiteral("Ｓｋｉｐ"), 4056, 3312, 1284, 492);

    QGroupBox* ssFrame2 = Frame(client, "SSFrame2", QStringLiteral("ｽｷｯﾌﾟ件数"), 4080, 4068, 1260, 840);
    m_txtSkipCount = CounterPanel(ssFrame2, "txtSkipCount", 144, 372);

    m_comBack = Button(client, "comBack", QStringLiteral("Ｂａｃｋ"), 4056, 5160, 1272, 492);

    // The grey-over-white rule under the menu bar runs over the picture's top edge.
    EtchedRule(client, "linTop", 0, 0, client->width())->raise();

    connect(m_comPrint, &QPushButton::clicked, this, &MainWindow::comPrint_Click);
    connect(m_comSkip, &QPushButton::clicked, this, &MainWindow::comSkip_Click);
    connect(m_comBack, &QPushButton::clicked, this, &MainWindow::comBack_Click);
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
    menFile->addSeparator();
    QAction* menEnd = menFile->addAction(QStringLiteral("終了(&X)"));
    menEnd->setObjectName(QStringLiteral("menEnd"));
    connect(menEnd, &QAction::triggered, this, &QWidget::close);

    QMenu* menEdit = bar->addMenu(QStringLiteral("編集(&E)"));
    menEdit->setObjectName(QStringLiteral("menEdit"));
    addItem(menEdit, "menHensyu", QStringLiteral("データの修正(&T)..."), &MainWindow::menHensyu_Click);

    QMenu* menOptions = bar->addMenu(QStringLiteral("ｵﾌﾟｼｮﾝ(&O)"));
    menOptions->setObjectName(QStringLiteral("menOptions"));
    addItem(menOptions, "menPropaty", QStringLiteral("設定(O&)..."), &MainWindow::menPropaty_Click);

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
                                                   PixelsToTwips(pos().x()), m_settingsPath);
    if (loaded.status == SettingsLoad::Failed) {
        m_host.showMessage(SettingsErrorMessage(loaded.error));
        // A file that is missing and cannot be created (a read-only folder) only costs the saved settings:
        // the program goes on with the defaults. A file that is there but unusable must be repaired first,
        // and is left exactly as it is.
        if (loaded.error != kSettingsCannotWrite)
            return false;
        m_saveFailureShown = true;
    }
    moveToStoredPosition();
    m_state.preview.InitDisplay();
    m_picture->update();
    refreshCounters();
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

void MainWindow::storePositionAndSave() {
    if (!m_started)
        return;
    m_state.settings.WinTop = PlainNumberText(PixelsToTwips(pos().y()));
    m_state.settings.WinLeft = PlainNumberText(PixelsToTwips(pos().x()));
    const int error = SaveSettings(m_state.settings, m_settingsPath);
    if (error != kSettingsOk && !m_saveFailureShown) {
        m_saveFailureShown = true;
        m_host.showMessage(SettingsErrorMessage(error));
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The close is never refused; the settings reach the file exactly once.
    if (!m_saved) {
        m_saved = true;
        storePositionAndSave();
    }
    event->accept();
}

void MainWindow::refreshCounters() {
    m_txtNowCount->setText(Q(m_state.book.NowCount.panelText()));
    m_txtRecordCount->setText(Q(m_state.book.RecordCount.panelText()));
    m_txtPrintCount->setText(Q(m_state.book.PrintCount.panelText()));
    m_txtSkipCount->setText(Q(m_state.book.SkipCount.panelText()));
}

void MainWindow::cardShown() {
    m_picture->update();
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
    m_run.OpenAddressFile(file_kind::Kojin);
    refreshCounters();
}

void MainWindow::menOpenRn_Click() {
    m_run.OpenAddressFile(file_kind::Renmei);
    refreshCounters();
}

void MainWindow::menOpenTs_Click() {
    m_run.OpenAddressFile(file_kind::Kinmu);
    refreshCounters();
}

void MainWindow::menInport_Click() {
    m_run.OpenImport();
    refreshCounters();
}

void MainWindow::menInportst_Click() {
    m_host.showMessage(kNotSupportedMessage);
}

void MainWindow::menSetsumei_Click() {
    FormatDescriptionWindow window(this);
    window.exec();
}

void MainWindow::menHensyu_Click() {
    m_host.showMessage(kNotSupportedMessage);
}

void MainWindow::menPropaty_Click() {
    m_host.showMessage(kNotSupportedMessage);
}

void MainWindow::menRenzoku_Click() {
    m_host.showMessage(kNotSupportedMessage);
}

void MainWindow::memKaniRen_Click() {
    m_host.showMessage(kNotSupportedMessage);
}

void MainWindow::menHelpHtml_Click() {
    m_host.showMessage(kNotSupportedMessage);
}

void MainWindow::menAbout_Click() {
    AboutBox box(this);
    box.exec();
}

} // namespace varnel
