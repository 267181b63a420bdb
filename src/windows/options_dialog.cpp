/*
 * Builds the tabbed settings dialog in code, fills its controls from an OptionsValues and stores
 * them again on OK. The constructor builds the eight pages first and calls LoadOptions and
 * setValues last, because setValues touches controls on all of them. From then on the controls
 * hold the state: values() gathers them into a fresh OptionsValues, which OK checks and stores,
 * and which the standard buttons change in part and show again. Scroll bars and the panels beside
 * them travel as pairs of number and text through Show and Read.
 */
#include "windows/options_dialog.h"

#include "draw/font_map.h"
#include "host/host.h"
#include "text/number_text.h"
#include "ui/widgets.h"
#include "ui/window_geometry.h"
#include "windows/card_diagram.h"
#include "windows/font_chooser.h"
#include "windows/sender_input_window.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextOption>

namespace varnel {

namespace {

// The window as designed, in twips.
constexpr double kWidthTwips = 6804;
constexpr double kHeightTwips = 5568;
// Page 1's pictures are placed in twips inside the tabbed control; its pages start below the row of tabs.
constexpr double kTabRowTwips = 360;
constexpr double kSheetLeft = 720, kSheetTop = 744, kSheetWidth = 4068, kSheetHeight = 3048;
constexpr double kCardWidth = 948, kCardHeight = 1308;
// Measured from the same origin as kSheetLeft, so the line stands 2736 - 720 = 2016 twips into the
// sheet, close to half of its 4068.
constexpr double kA4LineX = 2736;

const QColor kBlue(0, 0, 255);

// Object names look like elements of a control array: Indexed("fraFont", 2) gives "fraFont(2)".
// The name must be Latin-1.
QString Indexed(const char* name, int index) {
    return QStringLiteral("%1(%2)").arg(QString::fromLatin1(name)).arg(index);
}

// Page 1 positions in twips inside the tabbed control, as pixels on the page.
QRect PageRect(double left, double top, double width, double height) {
    // Only the top is shifted, as the page starts below the tabs but at the same left edge: the
    // sheet's top of 744 becomes 384 on the page.
    return TwipsRect(left, top - kTabRowTwips, width, height);
}

// Both text roles are set, so that the colour holds whichever of the two a widget draws its text
// with.
void MakeBlue(QWidget* widget) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, kBlue);
    palette.setColor(QPalette::Text, kBlue);
    widget->setPalette(palette);
}

// The text wraps inside the given rectangle, which does not grow with it: a longer note needs a
// taller rectangle or a smaller font, as some callers set.
QLabel* Note(QWidget* parent, const QString& text, QRect rect) {
    QLabel* note = Label(parent, text, rect, Qt::AlignLeft | Qt::AlignTop);
    note->setWordWrap(true);
    MakeBlue(note);
    return note;
}

// A panel shows a value that only the buttons and scroll bars change.
QLabel* Panel(QWidget* parent, const QString& name, QRect rect, Qt::Alignment align = Qt::AlignCenter) {
    // A label does not paint its own background by default, so the white set below shows only
    // because autoFillBackground is on. The name may be empty, as for the fixed signs on the
    // conversion page, which no other method here needs to reach.
    QLabel* panel = Label(parent, QString(), rect, align);
    panel->setObjectName(name);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Qt::white);
    panel->setPalette(palette);
    return panel;
}

// Controls put into the group are placed from its outer top left corner, title included, which is
// why the contents of the groups here begin at least 14 pixels down.
QGroupBox* Group(QWidget* parent, const QString& title, QRect rect) {
    auto* group = new QGroupBox(title, parent);
    group->setGeometry(rect);
    return group;
}

// The panels beside the bars only show, so every value is set on its bar, from the keyboard too: Tab stops on
// it, and the arrow keys move it the way they point (a scroll bar inverts the horizontal ones by default).
void TakeKeyboard(QScrollBar* bar) {
    bar->setFocusPolicy(Qt::StrongFocus);
    if (bar->orientation() == Qt::Horizontal)
        bar->setInvertedControls(false);
}

QCheckBox* Check(QWidget* parent, const char* name, const QString& caption, QRect rect) {
    auto* check = new QCheckBox(caption, parent);
    check->setObjectName(QString::fromLatin1(name));
    check->setGeometry(rect);
    return check;
}

// Radio buttons exclude each other among those with the same parent, so each choice needs a group
// box of its own; two choices placed straight on one page would act as one.
QRadioButton* Option(QWidget* parent, const QString& name, const QString& caption, QRect rect) {
    auto* option = new QRadioButton(caption, parent);
    option->setObjectName(name);
    option->setGeometry(rect);
    return option;
}

QLineEdit* LineBox(QWidget* parent, const char* name, QRect rect) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(rect);
    return box;
}

// The sender's lines stand upright like the columns they print as: one character to a row.
QPlainTextEdit* UprightBox(QWidget* parent, const QString& name, const QFont& font, QRect rect) {
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(name);
    box->setFont(font);
    // Tab moves on to the next control and is not typed into the sender's line.
    box->setTabChangesFocus(true);
    // The one-character rows come from this wrapping together with a box hardly wider than a
    // character: breaking at word ends would leave a long run of letters or digits on one row.
    box->setWordWrapMode(QTextOption::WrapAnywhere);
    // Scroll bars would take up most of a box that is only 18 or 22 pixels wide, so a text longer
    // than the box is reached by moving the cursor.
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->document()->setDocumentMargin(1);
    box->setGeometry(rect);
    return box;
}

// Joins the page's hint lines into one label with a line break between them. A page number without
// hints would give a frame with an empty label, so the sender's page, whose entry is empty, does
// not call this.
void HintGroup(QWidget* page, int pageNumber, QRect rect) {
    QGroupBox* group = Group(page, QStringLiteral("ワンポイント"), rect);
    group->setObjectName(QStringLiteral("fraHint%1").arg(pageNumber));
    MakeBlue(group);
    QString text;
    for (std::u32string_view line : OptionsHints(pageNumber)) {
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        text += Q(line);
    }
    QLabel* lines = Note(group, text, QRect(8, 16, rect.width() - 14, rect.height() - 20));
    lines->setObjectName(QStringLiteral("labHint%1").arg(pageNumber));
    QFont font = lines->font();
    font.setPointSizeF(8);
    lines->setFont(font);
}

} // namespace

// Gives the hint lines for a page counted from 1, as in the tabs' object names. The lists are
// static, so the returned reference stays valid after the call. Entries start with page 2 and must
// keep the order of the tabs; the empty one holds the place of page 5, and without it the later
// pages would show their neighbour's hints.
const std::vector<std::u32string_view>& OptionsHints(int page) {
    static const std::vector<std::u32string_view> none;
    static const std::vector<std::u32string_view> hints[] = {
        {U"１．フォント名", U"ＭＳゴシック等フォント名に「Ｐ」が付いていないもの", U"２．フォントサイズ",
         U"多少印刷がずれても枠から出ない様に少し小さ目"},
        {U"１．フォント名", U"ＭＳ明朝等フォント名に「Ｐ」が付いていないもの", U"２．毛筆のフォント",
         U"ワープロ等に付属しているフォントが利用できますHG-正楷書体等"},
        {U"１．フォント名", U"住所と同じフォントを推奨します", U"２．フォントサイズ",
         U"印刷する最大桁数で確認し調整する（住所も同様）", U"３．範囲全長",
         U"印刷する上下方向の長さを調整しバランスを取る（住所も同様）"},
        {},
        {U"１．フォント名", U"住所と同じフォントを推奨します", U"２．フォントサイズ",
         U"印刷する最大桁数で確認し調整する", U"３．勤務先",
         U"住所と合わせ勤務先の会社名と所属、肩書き等に使って下さい"},
        {U"１．フォント名", U"宛名と同じフォントがつかわれます"},
        {U"１．縦書きの置き換え", U"「－」と「ー」は右の欄の文字に置き換えて印刷します。空欄なら何も印刷しません。",
         U"２文字以上の文字や、「｜」以外の記号も指定できます。",
         U"長音の欄に「ー」を入れると、縦書き用の字形でフォントの縦の長音記号を印刷します。"},
    };
    // The seven entries serve pages 2 to 8 as indexes 0 to 6. Page 1 would give index -1 and page
    // 9 index 7, both outside the array, so these get the empty list; the bounds must follow when
    // an entry is added.
    if (page < 2 || page > 8)
        return none;
    return hints[page - 2];
}

// Settings and host are kept by reference and must outlive the dialog. The font chooser is a
// stored callable that comFontCheng_Click runs; it starts out as a plain call of ChooseFont.
OptionsDialog::OptionsDialog(Settings& settings, Host& host, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_host(host),
      m_chooseFont([](QWidget* p, const QString& face, double size) { return ChooseFont(p, face, size); }) {
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("設定"));
    setModal(true);
    setFont(WindowFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
    // The size is fixed before anything is placed, because the buttons and the tab control work
    // out their positions from width() and height().
    setFixedSize(TwipsToPixels(kWidthTwips), TwipsToPixels(kHeightTwips));

    auto* comOK = new QPushButton(QStringLiteral("ＯＫ"), this);
    comOK->setObjectName(QStringLiteral("comOK"));
    // Both buttons are set from the right edge: ＯＫ starts 82 pixels in from it, and ｷｬﾝｾﾙ another
    // 82 to the left, which leaves a gap of 6 between them.
    comOK->setGeometry(width() - 6 - 76, 5, 76, 24);
    comOK->setDefault(true);
    QPushButton* comCancel =
        Button(this, QStringLiteral("comCancel"), QStringLiteral("ｷｬﾝｾﾙ"), QRect(comOK->x() - 6 - 76, 5, 76, 24));
    connect(comOK, &QPushButton::clicked, this, &OptionsDialog::comOK_Click);
    connect(comCancel, &QPushButton::clicked, this, &OptionsDialog::comCancel_Click);

    m_SSTab1 = new QTabWidget(this);
    m_SSTab1->setObjectName(QStringLiteral("SSTab1"));
    m_SSTab1->setGeometry(4, 34, width() - 8, height() - 38);
    m_SSTab1->setUsesScrollButtons(false);
    // Eight tabs share one row of a narrow window: each is only as wide as its caption needs.
    m_SSTab1->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 8px; }"));
    m_SSTab1->tabBar()->setExpanding(true);
    // Captions and builders are parallel lists: entry i of both makes tab i + 1. A tab moved in
    // one must move in the other, and the number its builder gives to HintGroup must change with
    // it.
    const char* captions[] = {"全体位置", "郵便番号", "住所", "宛名", "差出人", "勤務先", "敬称", "文字の変換"};
    void (OptionsDialog::*builders[])(QWidget*) = {
        &OptionsDialog::buildPage1,       &OptionsDialog::buildPostNoPage,     &OptionsDialog::buildAddrPage,
        &OptionsDialog::buildNamePage,    &OptionsDialog::buildSasiPage,       &OptionsDialog::buildKinmuPage,
        &OptionsDialog::buildKeisyouPage, &OptionsDialog::buildConversionPage,
    };
    for (int i = 0; i < 8; ++i) {
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("page%1").arg(i + 1));
        // The page is created without a parent; adding it here makes the tab control its owner.
        m_SSTab1->addTab(page, QString::fromUtf8(captions[i]));
        // Called through a copy: GCC's bounds check misreads a call straight out of an array of member
        // pointers as an index into the array.
        const auto build = builders[i];
        (this->*build)(page);
    }
    m_SSTab1->setCurrentIndex(0);

    // m_loaded keeps the values as they were read while the controls are edited. Its sender lines
    // are needed later, when values() and comSasidasiIn_Click read the upright boxes.
    m_loaded = LoadOptions(m_settings);
    setValues(m_loaded);
}

OptionsDialog::~OptionsDialog() = default;

// Makes a bar and its panel and ties them together: each change of the bar's value rewrites the
// panel's text. The panel is empty until Show fills it or the bar moves. A page step of 1 makes a
// click beside the slider move the value by one, the same as an arrow. The connection has the
// panel as its context, so it ends when the panel is destroyed.
OptionsDialog::ScrolledControls OptionsDialog::scrolled(QWidget* parent, const QString& barName,
                                                        const QString& panelName, ScrollRange range,
                                                        Qt::Orientation orientation, QRect barRect, QRect panelRect) {
    ScrolledControls c;
    c.bar = new QScrollBar(orientation, parent);
    c.bar->setObjectName(barName);
    c.bar->setRange(range.min, range.max);
    c.bar->setSingleStep(1);
    c.bar->setPageStep(1);
    c.bar->setGeometry(barRect);
    TakeKeyboard(c.bar);
    c.panel = Panel(parent, panelName, panelRect);
    QLabel* panel = c.panel;
    connect(c.bar, &QScrollBar::valueChanged, panel, [panel](int v) { panel->setText(Q(ScrollPanelText(v))); });
    return c;
}

// The bar's signal is held back while its value is set; otherwise the handler from scrolled()
// would run too. The panel gets the text that came with the value, which need not be what
// ScrollPanelText makes of the number. The bar itself limits the number to its range.
void OptionsDialog::Show(const ScrolledControls& c, const ScrolledValue& value) {
    const QSignalBlocker block(c.bar);
    c.bar->setValue(value.value);
    c.panel->setText(Q(value.text));
}

// Takes the text as it stands in the panel and does not work it out from the bar, so a pair nobody
// moved gives back the text that Show put there.
ScrolledValue OptionsDialog::Read(const ScrolledControls& c) {
    return {c.panel->text().toStdU32String(), c.bar->value()};
}

// Builds the page on which a picture of the card moves over a picture of the sheet. The sheet
// comes first, and the bars, boxes and paper options take their places from its rectangle. The
// card is only given its size here; placeCardPicture moves it, called by setValues and by both
// bars.
void OptionsDialog::buildPage1(QWidget* page) {
    m_shpYoushi = new QFrame(page);
    m_shpYoushi->setObjectName(QStringLiteral("shpYoushi"));
    m_shpYoushi->setGeometry(PageRect(kSheetLeft, kSheetTop, kSheetWidth, kSheetHeight));
    m_shpYoushi->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_shpYoushi->setAutoFillBackground(true);
    QPalette sheet = m_shpYoushi->palette();
    sheet.setColor(QPalette::Window, Qt::white);
    sheet.setColor(QPalette::WindowText, Qt::black);
    m_shpYoushi->setPalette(sheet);

    // The width of an A4 sheet, and which part of the sheet each size covers.
    auto* a4Line = new QFrame(page);
    a4Line->setObjectName(QStringLiteral("linA4"));
    // A frame one pixel wide, filled with grey, serves as the line. It starts one pixel below the
    // sheet's top and is two pixels shorter, so the sheet's border stays whole.
    a4Line->setGeometry(QRect(TwipsToPixels(kA4LineX), m_shpYoushi->y() + 1, 1, m_shpYoushi->height() - 2));
    a4Line->setAutoFillBackground(true);
    QPalette grey = a4Line->palette();
    grey.setColor(QPalette::Window, QColor(192, 192, 192));
    a4Line->setPalette(grey);
    // QRect's right() and bottom() name the last pixel inside, so a bar placed at s.right() + 4
    // leaves three free pixels beside the sheet.
    const QRect s = m_shpYoushi->geometry();
    QFont bold = font();
    bold.setBold(true);
    const auto greyLabel = [&](const char* name, const QString& text, QRect rect) {
        QLabel* label = Label(page, text, rect, Qt::AlignCenter);
        label->setObjectName(QString::fromLatin1(name));
        label->setFont(bold);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, QColor(128, 128, 128));
        label->setPalette(palette);
    };
    greyLabel("labA4", QStringLiteral("Ａ４"), QRect(s.left(), s.bottom() - 20, a4Line->x() - s.left(), 18));
    greyLabel("labA3", QStringLiteral("Ａ３"), QRect(a4Line->x() + 1, s.bottom() - 20, s.right() - a4Line->x(), 18));
    // The label is 60 pixels wide and starts 30 to the left of the sheet, which centres its text
    // over the corner it marks.
    Label(page, QStringLiteral("（０，０）"), QRect(s.left() - 30, s.top() - 18, 60, 16), Qt::AlignCenter)
        ->setObjectName(QStringLiteral("labOrigin"));

    m_shpHagaki = new QFrame(page);
    m_shpHagaki->setObjectName(QStringLiteral("shpHagaki"));
    m_shpHagaki->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_shpHagaki->setLineWidth(2);
    m_shpHagaki->setAutoFillBackground(true);
    QPalette card = m_shpHagaki->palette();
    card.setColor(QPalette::Window, QColor(255, 255, 192));
    card.setColor(QPalette::WindowText, Qt::black);
    m_shpHagaki->setPalette(card);
    m_shpHagaki->resize(TwipsToPixels(kCardWidth), TwipsToPixels(kCardHeight));

    m_vscCardPos = new QScrollBar(Qt::Vertical, page);
    m_vscCardPos->setObjectName(QStringLiteral("vscCardPos"));
    m_vscCardPos->setRange(kCardPosVRange.min, kCardPosVRange.max);
    m_vscCardPos->setSingleStep(1);
    m_vscCardPos->setPageStep(1);
    m_vscCardPos->setGeometry(s.right() + 4, s.top(), 16, s.height());
    TakeKeyboard(m_vscCardPos);
    m_txtVCardPos = LineBox(page, "txtVCardPos", QRect(m_vscCardPos->geometry().right() + 4, s.top(), 40, 20));
    Label(page, QStringLiteral("mm"), QRect(m_txtVCardPos->geometry().right() + 3, s.top(), 24, 20));

    m_hscCardPos = new QScrollBar(Qt::Horizontal, page);
    m_hscCardPos->setObjectName(QStringLiteral("hscCardPos"));
    m_hscCardPos->setRange(kCardPosHRange.min, kCardPosHRange.max);
    m_hscCardPos->setSingleStep(1);
    m_hscCardPos->setPageStep(1);
    m_hscCardPos->setGeometry(s.left(), s.bottom() + 4, s.width(), 16);
    TakeKeyboard(m_hscCardPos);
    m_txtHCardPos = LineBox(page, "txtHCardPos", QRect(s.left(), m_hscCardPos->geometry().bottom() + 4, 40, 20));
    Label(page, QStringLiteral("mm"), QRect(m_txtHCardPos->geometry().right() + 3, m_txtHCardPos->y(), 24, 20));
    // These are line edits where the other pages have panels. They are read-only because the link
    // runs one way, from bar to box: a typed number would not move the bar or the card.
    for (QLineEdit* box : {m_txtVCardPos, m_txtHCardPos}) {
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignRight);
    }
    // These two bars do not go through scrolled(), since a change must move the card's picture as
    // well as the text.
    connect(m_vscCardPos, &QScrollBar::valueChanged, this, [this](int v) {
        m_txtVCardPos->setText(Q(ScrollPanelText(v)));
        placeCardPicture();
    });
    connect(m_hscCardPos, &QScrollBar::valueChanged, this, [this](int v) {
        m_txtHCardPos->setText(Q(ScrollPanelText(v)));
        placeCardPicture();
    });

    // Which paper the job asks the printer for.
    QGroupBox* paper = Group(page, QStringLiteral("用紙"),
                             QRect(s.left() + 96, m_hscCardPos->geometry().bottom() + 2, s.width() - 96, 42));
    paper->setObjectName(QStringLiteral("fraYoushi"));
    // The index is the stored value: values() turns the first option into Youshi 0 and the second
    // into 1, so their order must not change.
    m_optYoushi[0] = Option(paper, Indexed("optYoushi", 0), QStringLiteral("はがき"), QRect(8, 17, 60, 20));
    m_optYoushi[1] = Option(paper, Indexed("optYoushi", 1), QStringLiteral("プリンタの用紙"), QRect(68, 17, 104, 20));
}

// Moves the card's picture to where the two bars put it. The point is in twips inside the tabbed
// control, so it goes through PageRect; only the corner is used, as the size was set when the page
// was built. Raising the card keeps it above the sheet's line and labels.
void OptionsDialog::placeCardPicture() {
    const CardPicturePoint p = CardPicturePosition(float(kSheetLeft), float(kSheetTop), float(kSheetWidth),
                                                   float(kSheetHeight), m_vscCardPos->value(), m_hscCardPos->value());
    m_shpHagaki->move(PageRect(p.left, p.top, kCardWidth, kCardHeight).topLeft());
    m_shpHagaki->raise();
    // The picture shows only on the sheet: beyond it lie the scroll bars, their boxes and the paper's options,
    // which must stay in sight and take their clicks however far the card was moved.
    const QRect onSheet = m_shpYoushi->geometry().intersected(m_shpHagaki->geometry());
    // With nothing left on the sheet the card is hidden and its mask is left as it was; the next
    // move that brings part of it back shows it and sets a new mask.
    m_shpHagaki->setVisible(!onSheet.isEmpty());
    // A mask is measured from the widget's own corner, so the overlap is shifted back by the
    // card's position. A card whose left edge lies 10 pixels left of the sheet gets a mask that
    // starts at x = 10.
    if (!onSheet.isEmpty())
        m_shpHagaki->setMask(QRegion(onSheet.translated(-m_shpHagaki->pos())));
}

// Builds the font controls of slot i: 0 for the postal code, 1 for the address, 2 for the name.
// The panels are kept under i and both buttons pass it to their slots, so one pair of handlers
// serves the three pages.
void OptionsDialog::fontGroup(QWidget* page, int i, QRect rect) {
    QGroupBox* group = Group(page, QStringLiteral("フォント"), rect);
    group->setObjectName(Indexed("fraFont", i));
    const int w = rect.width();
    // The widths follow the group's: at 242 the name panel runs from 8 to 154, the 標準 button from
    // 158 to 196 and 変更 from 198 to 236.
    m_txtFontName[i] =
        Panel(group, Indexed("txtFontName", i), QRect(8, 17, w - 96, 20), Qt::AlignLeft | Qt::AlignVCenter);
    QPushButton* st = Button(group, Indexed("comFontST", i), QStringLiteral("標準"), QRect(w - 84, 16, 38, 22));
    QPushButton* cheng = Button(group, Indexed("comFontCheng", i), QStringLiteral("変更"), QRect(w - 44, 16, 38, 22));
    Label(group, QStringLiteral("Ｓｉｚｅ　＝"), QRect(8, 42, 62, 20));
    m_txtFontSize[i] = Panel(group, Indexed("txtFontSize", i), QRect(70, 42, 40, 20));
    m_txtFontSamp[i] = Panel(group, Indexed("txtFontSamp", i), QRect(116, 40, w - 122, rect.height() - 43));
    connect(st, &QPushButton::clicked, this, [this, i] { comFontST_Click(i); });
    connect(cheng, &QPushButton::clicked, this, [this, i] { comFontCheng_Click(i); });
}

// Builds the vertical and horizontal offset controls of element e and keeps them under that index,
// where values() and setValues look for them. Only one group may be built for an element, as a
// second would replace the first in both arrays.
void OptionsDialog::offsetGroup(QWidget* page, int e, QRect rect, bool narrow, bool withNote) {
    QGroupBox* group = Group(page, QStringLiteral("位置微調整"), rect);
    group->setObjectName(Indexed("fraPrintPos", e));
    // Wide: the two rows side by side; narrow: one below the other.
    const int hx = narrow ? 6 : 126;
    const int hy = narrow ? 56 : 18;
    Label(group, QStringLiteral("上下："), QRect(6, 18, 34, 20));
    m_printPosV[e] = scrolled(group, Indexed("vscPrintPos", e), Indexed("txtVPrintPos", e), kPrintPosRange,
                              Qt::Vertical, QRect(96, 14, 16, 38), QRect(40, 18, 32, 20));
    Label(group, QStringLiteral("mm"), QRect(74, 18, 22, 20));
    Label(group, QStringLiteral("左右："), QRect(hx, hy, 34, 20));
    m_printPosH[e] =
        scrolled(group, Indexed("hscPrintPos", e), Indexed("txtHPrintPos", e), kPrintPosRange, Qt::Horizontal,
                 QRect(hx, hy + 21, rect.width() - hx - 8, 16), QRect(hx + 34, hy, 32, 20));
    Label(group, QStringLiteral("mm"), QRect(hx + 68, hy, 22, 20));
    if (withNote)
        Note(group, QStringLiteral("標準の位置を変更出来ます。"), QRect(8, hy + 40, rect.width() - 14, 16));
}

// Stacks the groups in a column from x = 4, 242 pixels wide, which ends at 246, and puts the
// card's diagram beside it at 252. The address, name, sender and workplace pages share this
// division, so a wider group would run under the diagram. The page owns the diagram as its parent.
void OptionsDialog::buildPostNoPage(QWidget* page) {
    fontGroup(page, 0, QRect(4, 2, 242, 72));
    offsetGroup(page, kElemPostNo, QRect(4, 76, 242, 56), false);
    QGroupBox* digits = Group(page, QStringLiteral("桁数"), QRect(4, 134, 242, 62));
    digits->setObjectName(QStringLiteral("fraPostNoKeta"));
    // Index 0 is five digits and index 1 seven; values() stores that index as PostNoKeta, not the
    // number of digits.
    m_optPostNoKeta[0] =
        Option(digits, Indexed("optPostNoKeta", 0), QStringLiteral("郵便番号５桁"), QRect(8, 15, 100, 18));
    m_optPostNoKeta[1] =
        Option(digits, Indexed("optPostNoKeta", 1), QStringLiteral("郵便番号７桁"), QRect(8, 33, 100, 18));
    // In the hints' smaller size: at the page's size its last line falls below the frame.
    QLabel* ketaNote =
        Note(digits, QStringLiteral("７桁は今のはがきの７つの枠に、５桁は旧い５桁枠のはがきに印刷します。"),
             QRect(112, 14, 126, 46));
    ketaNote->setObjectName(QStringLiteral("labPostNoKetaNote"));
    QFont small = ketaNote->font();
    small.setPointSizeF(8);
    ketaNote->setFont(small);
    HintGroup(page, 2, QRect(4, 198, 242, 106));
    (new CardDiagram(CardArea::PostNo, page))->move(252, 4);
}

void OptionsDialog::buildAddrPage(QWidget* page) {
    fontGroup(page, 1, QRect(4, 2, 242, 72));
    offsetGroup(page, kElemAddr, QRect(4, 76, 242, 56), false);
    QGroupBox* columns = Group(page, QStringLiteral("桁数／範囲"), QRect(4, 134, 242, 88));
    columns->setObjectName(QStringLiteral("fraAddrKeta"));
    Label(columns, QStringLiteral("桁数："), QRect(6, 18, 40, 20));
    m_addrKeta = scrolled(columns, QStringLiteral("scrAddrKeta"), QStringLiteral("txtAddrKeta"), kAddrKetaRange,
                          Qt::Horizontal, QRect(78, 20, 60, 16), QRect(44, 18, 30, 20));
    m_chkAddrBotom = Check(columns, "chkAddrBotom", QStringLiteral("住所の下揃え"), QRect(142, 18, 98, 20));
    Label(columns, QStringLiteral("範囲全長(mm)："), QRect(6, 42, 84, 20));
    m_addrZencyo = scrolled(columns, QStringLiteral("scrAddrZencyo"), QStringLiteral("txtAddrZencyo"), kAddrZencyoRange,
                            Qt::Horizontal, QRect(124, 44, 66, 16), QRect(90, 42, 30, 20));
    QPushButton* st = Button(columns, Indexed("comGyuST", 0), QStringLiteral("標準"), QRect(196, 40, 40, 22));
    // Index 0 has comGyuST_Click put back this group's column count, length and bottom alignment;
    // the name page's button passes 1 for its own length.
    connect(st, &QPushButton::clicked, this, [this] { comGyuST_Click(0); });
    m_chkAddrFit =
        Check(columns, "chkAddrFit", QStringLiteral("長い住所は次の列に続けて印刷する"), QRect(6, 64, 230, 20));
    HintGroup(page, 3, QRect(4, 224, 242, 80));
    (new CardDiagram(CardArea::Addr, page))->move(252, 4);
    // Under the card, where the columns it speaks of are drawn.
    QLabel* fitNote = Note(page, QStringLiteral("文字の間隔に対して大きすぎるサイズは、小さくして印刷します。"),
                           QRect(252, 278, 184, 30));
    fitNote->setObjectName(QStringLiteral("labAddrFitNote"));
    QFont small = fitNote->font();
    small.setPointSizeF(8);
    fitNote->setFont(small);
}

// The font slot is 2 here while the 標準 button of the range has index 1: fonts, ranges and offsets
// are each numbered on their own.
void OptionsDialog::buildNamePage(QWidget* page) {
    fontGroup(page, 2, QRect(4, 2, 242, 72));
    offsetGroup(page, kElemName, QRect(4, 76, 242, 56), false);
    QGroupBox* range = Group(page, QStringLiteral("範囲"), QRect(4, 134, 242, 44));
    range->setObjectName(QStringLiteral("fraNameZencyo"));
    Label(range, QStringLiteral("範囲全長(mm)："), QRect(6, 18, 84, 20));
    m_nameZencyo = scrolled(range, QStringLiteral("scrNameZencyo"), QStringLiteral("txtNameZencyo"), kNameZencyoRange,
                            Qt::Horizontal, QRect(124, 20, 66, 16), QRect(90, 18, 30, 20));
    QPushButton* st = Button(range, Indexed("comGyuST", 1), QStringLiteral("標準"), QRect(196, 16, 40, 22));
    connect(st, &QPushButton::clicked, this, [this] { comGyuST_Click(1); });
    HintGroup(page, 4, QRect(4, 180, 242, 124));
    (new CardDiagram(CardArea::Name, page))->move(252, 4);
}

void OptionsDialog::buildSasiPage(QWidget* page) {
    QGroupBox* sender = Group(page, QStringLiteral("差出人"), QRect(4, 2, 242, 152));
    sender->setObjectName(QStringLiteral("fraSasidasi"));
    m_chkSasidasi = Check(sender, "chkSasidasi", QStringLiteral("差出人を印刷"), QRect(8, 16, 96, 20));
    Label(sender, QStringLiteral("〒"), QRect(8, 40, 14, 20));
    m_txtSasiPostNo = LineBox(sender, "txtSasiPostNo", QRect(22, 40, 70, 20));
    m_txtSasiPostNo->setFont(CardFont(QStringLiteral("ＭＳ ゴシック"), 9, false));
    QPushButton* input =
        Button(sender, QStringLiteral("comSasidasiIn"), QStringLiteral("差出人入力"), QRect(8, 66, 84, 24));
    connect(input, &QPushButton::clicked, this, &OptionsDialog::comSasidasiIn_Click);
    // Right to left as on the card: address 1 to 3, then the name and the joint name.
    const QFont mincho9 = CardFont(QStringLiteral("ＭＳ 明朝"), 9, false);
    const QFont mincho12 = CardFont(QStringLiteral("ＭＳ 明朝"), 12, false);
    // Each box is placed by stepping left by its width, then by a gap of 3. The addresses land at
    // x = 216, 195 and 174, the names at 149 and 124, just clear of the check box that ends at
    // 104. The boxes are numbered from 1, as in their object names, and values() and setValues
    // count the same way.
    int x = 234;
    for (int i = 1; i <= 3; ++i) {
        x -= 18;
        m_txtSasiAddr[i] = UprightBox(sender, QStringLiteral("txtSasiAddr%1").arg(i), mincho9, QRect(x, 16, 18, 130));
        x -= 3;
    }
    for (int i = 1; i <= 2; ++i) {
        x -= 22;
        m_txtSasiName[i] = UprightBox(sender, QStringLiteral("txtSasiName%1").arg(i), mincho12, QRect(x, 16, 22, 130));
        x -= 3;
    }
    m_chkSasiPostNoWaku = Check(page, "chkSasiPostNoWaku", QStringLiteral("差出人の郵便番号を枠に印刷（年賀はがき）"),
                                QRect(10, 275, 420, 18));
    // Ending the block above the boxes only means something while there are boxes to end above.
    m_chkSasiBotom =
        Check(page, "chkSasiBotom", QStringLiteral("差出人を下揃え（年賀はがき）"), QRect(10, 293, 300, 18));
    // Turning the box off leaves its tick in place, and values() still reads it, so the choice is
    // kept until the frames are turned on again.
    connect(m_chkSasiPostNoWaku, &QCheckBox::toggled, m_chkSasiBotom, &QWidget::setEnabled);

    QGroupBox* sizes = Group(page, QStringLiteral("フォントサイズ"), QRect(4, 156, 124, 118));
    sizes->setObjectName(QStringLiteral("fraFontSizeSasi"));
    const char* labels[] = {"〒", "住所", "氏名"};
    // Rows start at 16, 36 and 56, which leaves the note below its place at 76. The index is the
    // one used in FontSizeSasi: 0 for the postal code, 1 for the address, 2 for the name.
    for (int k = 0; k < 3; ++k) {
        const int y = 16 + k * 20;
        Label(sizes, QString::fromUtf8(labels[k]), QRect(6, y, 26, 18));
        m_fontSizeSasi[k] =
            scrolled(sizes, Indexed("scrFontSizeSasi", k), Indexed("txtFontSizeSasi", k), kFontSizeChangeRange,
                     Qt::Horizontal, QRect(32, y + 1, 54, 16), QRect(90, y, 28, 18));
    }
    Note(sizes, QStringLiteral("標準のフォントサイズを変更出来ます。"), QRect(6, 76, 114, 32));
    // Beside the font sizes only 116 pixels are left, so the two offset rows stand one below the
    // other.
    offsetGroup(page, kElemSasi, QRect(130, 156, 116, 118), true);
    (new CardDiagram(CardArea::Sasi, page))->move(252, 4);
}

void OptionsDialog::buildKinmuPage(QWidget* page) {
    QGroupBox* sizes = Group(page, QStringLiteral("フォントサイズ"), QRect(4, 2, 242, 58));
    sizes->setObjectName(QStringLiteral("fraFontSizeKinmu"));
    Label(sizes, QStringLiteral("勤務先"), QRect(6, 16, 40, 18));
    // The bar shares kFontSizeChangeRange with the sender's three and the honorific's, so a change
    // to that range reaches all five.
    m_fontSizeKinmu = scrolled(sizes, QStringLiteral("scrFontSizeKinmu"), QStringLiteral("txtFontSizeKinmu"),
                               kFontSizeChangeRange, Qt::Horizontal, QRect(48, 17, 150, 16), QRect(204, 16, 30, 18));
    Note(sizes, QStringLiteral("標準のフォントサイズを変更出来ます。"), QRect(6, 38, 230, 16));
    offsetGroup(page, kElemKinmu, QRect(4, 62, 242, 56), false);
    HintGroup(page, 6, QRect(4, 120, 242, 120));
    (new CardDiagram(CardArea::Kinmu, page))->move(252, 4);
}

// Without a card diagram, the right-hand groups can be 300 pixels wide, and the list of honorifics
// has the left column to itself.
void OptionsDialog::buildKeisyouPage(QWidget* page) {
    QGroupBox* choice = Group(page, QStringLiteral("敬称の選択"), QRect(4, 2, 120, 206));
    choice->setObjectName(QStringLiteral("fraKeisyou"));
    // The button's index is the honorific's number, both for its caption from KeisyouText and for
    // the value stored in Keisyou. The ninth row starts at 176 and ends at 196, within the frame's
    // 206; a tenth would not fit.
    for (int i = 0; i <= 8; ++i)
        m_optKeisyou[i] = Option(choice, Indexed("optKeisyou", i), Q(KeisyouText(i)), QRect(10, 16 + i * 20, 100, 20));

    QGroupBox* sizes = Group(page, QStringLiteral("フォントサイズ"), QRect(130, 2, 300, 58));
    sizes->setObjectName(QStringLiteral("fraFontSizeKeisyou"));
    Label(sizes, QStringLiteral("敬称"), QRect(6, 16, 40, 18));
    m_fontSizeKeisyou = scrolled(sizes, QStringLiteral("scrFontSizeKeisyou"), QStringLiteral("txtFontSizeKeisyou"),
                                 kFontSizeChangeRange, Qt::Horizontal, QRect(48, 17, 200, 16), QRect(256, 16, 34, 18));
    Note(sizes, QStringLiteral("標準のフォントサイズを変更出来ます。"), QRect(6, 38, 288, 16));
    offsetGroup(page, kElemKeisyou, QRect(130, 62, 300, 78), false, true);
    HintGroup(page, 7, QRect(130, 142, 300, 66));
}

void OptionsDialog::buildConversionPage(QWidget* page) {
    QGroupBox* frame = Group(page, QStringLiteral("文字変換の指定"), QRect(4, 2, 426, 212));
    frame->setObjectName(QStringLiteral("fraHenkan"));
    // Builds one replacement row: the sign, an equals sign, the box for what is printed in its
    // place, and a note. Only the box is returned, since the rest never changes. No length limit
    // is set on it, as this page's hints allow more than one character and give an empty box a
    // meaning of its own.
    const auto row = [&](const char* title, int y, const QString& sign, const char* boxName, const QString& note) {
        QGroupBox* group = Group(frame, QString::fromUtf8(title), QRect(8, y, 410, 42));
        Panel(group, QString(), QRect(10, 16, 24, 20))->setText(sign);
        Label(group, QStringLiteral("＝"), QRect(38, 16, 16, 20), Qt::AlignCenter);
        QLineEdit* box = LineBox(group, boxName, QRect(56, 16, 60, 20));
        box->setAlignment(Qt::AlignCenter);
        Panel(group, QString(), QRect(124, 16, 278, 20), Qt::AlignLeft | Qt::AlignVCenter)->setText(note);
        return box;
    };
    m_txtEijiYoko = row("英字の横棒", 14, QStringLiteral("－"), "txtEijiYoko",
                        QStringLiteral("（　『｜』、『の』、その他外字　）"));
    m_txtKanaCyo =
        row("カタカナの長音", 58, QStringLiteral("ー"), "txtKanaCyo", QStringLiteral("（　『｜』、その他外字　）"));
    QGroupBox* digits = Group(frame, QStringLiteral("数字の漢数字変換"), QRect(8, 102, 410, 42));
    m_chkSuujiHenkan = Check(digits, "chkSuujiHenkan", QString(), QRect(12, 16, 20, 20));
    // The three signs stand at 36, 64 and 92, which leaves x at 120 for the text; its width of 402
    // - 120 = 282 ends it level with the notes of the rows above.
    int x = 36;
    for (const QString& text : {QStringLiteral("０"), QStringLiteral("～"), QStringLiteral("９")}) {
        Panel(digits, QString(), QRect(x, 16, 24, 20))->setText(text);
        x += 28;
    }
    Panel(digits, QString(), QRect(x, 16, 402 - x, 20), Qt::AlignLeft | Qt::AlignVCenter)
        ->setText(QStringLiteral("を『〇』～『九』へ変換"));
    m_chkTateGlyph = Check(frame, "chkTateGlyph", QStringLiteral("縦書き用の字形"), QRect(12, 150, 110, 20));
    Note(frame, QStringLiteral("、。「」（）や小さい「ゃ」などをフォントの縦書き用の形で印刷します。"),
         QRect(124, 152, 296, 32))
        ->setObjectName(QStringLiteral("labTateGlyphNote"));
    // Read lists, the editor's boxes and the sender lines: ﾔﾏﾀﾞ becomes ヤマダ.
    m_chkKanaZen = Check(frame, "chkKanaZen", QStringLiteral("半角カナを全角にする"), QRect(12, 188, 200, 20));
    HintGroup(page, 8, QRect(4, 218, 426, 78));
}

// Gathers what every page shows at this moment, without judging it: OK has OptionsOkMessage check
// the result. The standard buttons call this as well, so it must work with entries that are not
// yet valid.
OptionsValues OptionsDialog::values() const {
    OptionsValues v;
    v.CardPosV = {m_txtVCardPos->text().toStdU32String(), m_vscCardPos->value()};
    v.CardPosH = {m_txtHCardPos->text().toStdU32String(), m_hscCardPos->value()};
    v.Youshi = m_optYoushi[0]->isChecked() ? 0 : 1;
    // Six elements, one for each offsetGroup call on pages 2 to 7. An index whose page did not
    // build its group would have no controls to read.
    for (int e = 0; e < 6; ++e) {
        v.PrintPosV[e] = Read(m_printPosV[e]);
        v.PrintPosH[e] = Read(m_printPosH[e]);
    }
    for (int i = 0; i < 3; ++i) {
        v.FontName[i] = m_txtFontName[i]->text().toStdU32String();
        v.FontSize[i] = m_txtFontSize[i]->text().toStdU32String();
    }
    v.PostNoKeta = m_optPostNoKeta[0]->isChecked() ? 0 : 1;
    v.AddrKeta = Read(m_addrKeta);
    v.AddrZencyo = Read(m_addrZencyo);
    v.NameZencyo = Read(m_nameZencyo);
    v.AddrBotom = m_chkAddrBotom->isChecked();
    v.Sasidasi = m_chkSasidasi->isChecked();
    v.SuujiHenkan = m_chkSuujiHenkan->isChecked();
    v.SasiPostNoWaku = m_chkSasiPostNoWaku->isChecked();
    v.SasiBotom = m_chkSasiBotom->isChecked();
    v.AddrFit = m_chkAddrFit->isChecked();
    v.TateGlyph = m_chkTateGlyph->isChecked();
    v.KanaZen = m_chkKanaZen->isChecked();
    for (int k = 0; k < 3; ++k)
        v.FontSizeSasi[k] = Read(m_fontSizeSasi[k]);
    v.FontSizeKinmu = Read(m_fontSizeKinmu);
    v.FontSizeKeisyou = Read(m_fontSizeKeisyou);
    // Holds when none of the nine options is selected, which setValues allows.
    v.Keisyou = kNoKeisyou;
    for (int i = 0; i <= 8; ++i) {
        if (m_optKeisyou[i]->isChecked())
            v.Keisyou = i;
    }
    v.SasiPostNo = m_txtSasiPostNo->text().toStdU32String();
    for (int i = 1; i <= 3; ++i)
        v.SasiAddr[i] = MultiLineBoxText(*m_txtSasiAddr[i], m_loaded.SasiAddr[i]);
    for (int i = 1; i <= 2; ++i)
        v.SasiName[i] = MultiLineBoxText(*m_txtSasiName[i], m_loaded.SasiName[i]);
    v.EijiYoko = m_txtEijiYoko->text().toStdU32String();
    v.KanaCyo = m_txtKanaCyo->text().toStdU32String();
    return v;
}

// The reverse of values(): puts a set of values into the controls of all pages. A field added to
// OptionsValues needs its line in both, or it is lost between loading and storing.
void OptionsDialog::setValues(const OptionsValues& v) {
    {
        // With their signals on, the bars would rewrite both boxes and move the card twice, once
        // with only one of the new positions. So the numbers go in silently, the texts follow as
        // they were stored, and the card is placed once by hand below.
        const QSignalBlocker blockV(m_vscCardPos), blockH(m_hscCardPos);
        m_vscCardPos->setValue(v.CardPosV.value);
        m_hscCardPos->setValue(v.CardPosH.value);
    }
    m_txtVCardPos->setText(Q(v.CardPosV.text));
    m_txtHCardPos->setText(Q(v.CardPosH.text));
    placeCardPicture();
    // Whatever is not 0 selects the second option, so an unexpected number cannot index past the
    // pair, and reads back as 1.
    m_optYoushi[v.Youshi == 0 ? 0 : 1]->setChecked(true);
    for (int e = 0; e < 6; ++e) {
        Show(m_printPosV[e], v.PrintPosV[e]);
        Show(m_printPosH[e], v.PrintPosH[e]);
    }
    for (int i = 0; i < 3; ++i) {
        m_txtFontName[i]->setText(Q(v.FontName[i]));
        m_txtFontSize[i]->setText(Q(v.FontSize[i]));
        // The sample is drawn from the two panels, so it comes after both are filled.
        updateSample(i);
    }
    m_optPostNoKeta[v.PostNoKeta == 0 ? 0 : 1]->setChecked(true);
    Show(m_addrKeta, v.AddrKeta);
    Show(m_addrZencyo, v.AddrZencyo);
    Show(m_nameZencyo, v.NameZencyo);
    m_chkAddrBotom->setChecked(v.AddrBotom);
    m_chkSasidasi->setChecked(v.Sasidasi);
    m_chkSuujiHenkan->setChecked(v.SuujiHenkan);
    m_chkSasiPostNoWaku->setChecked(v.SasiPostNoWaku);
    m_chkSasiBotom->setChecked(v.SasiBotom);
    m_chkAddrFit->setChecked(v.AddrFit);
    // The toggled signal comes only when the tick changes. A stored false meeting a box that is
    // still unticked sends none, so the state is set here directly.
    m_chkSasiBotom->setEnabled(v.SasiPostNoWaku);
    m_chkTateGlyph->setChecked(v.TateGlyph);
    m_chkKanaZen->setChecked(v.KanaZen);
    for (int k = 0; k < 3; ++k)
        Show(m_fontSizeSasi[k], v.FontSizeSasi[k]);
    Show(m_fontSizeKinmu, v.FontSizeKinmu);
    Show(m_fontSizeKeisyou, v.FontSizeKeisyou);
    // All nine cleared first, so that no honorific shows selected when the setting names none.
    for (QRadioButton* option : m_optKeisyou) {
        // Qt does not let the selected button of an exclusive group be cleared, so
        // setChecked(false) would do nothing to it. Each button leaves the exclusive handling
        // while it is cleared and then returns to it.
        option->setAutoExclusive(false);
        option->setChecked(false);
        option->setAutoExclusive(true);
    }
    // A number outside 0 to 8 selects nothing and never reaches the array; values() then reports
    // kNoKeisyou unless the user picks one.
    if (v.Keisyou >= 0 && v.Keisyou <= 8)
        m_optKeisyou[v.Keisyou]->setChecked(true);
    m_txtSasiPostNo->setText(Q(v.SasiPostNo));
    for (int i = 1; i <= 3; ++i)
        SetMultiLineBoxText(*m_txtSasiAddr[i], v.SasiAddr[i]);
    for (int i = 1; i <= 2; ++i)
        SetMultiLineBoxText(*m_txtSasiName[i], v.SasiName[i]);
    m_txtEijiYoko->setText(Q(v.EijiYoko));
    m_txtKanaCyo->setText(Q(v.KanaCyo));
}

// Redraws the sample of font slot i from its name and size panels, so whoever changes either panel
// must call this afterwards. FontSampleSize turns the size's text into whole points for the
// sample; the panel keeps its own text.
void OptionsDialog::updateSample(int i) {
    const int points = FontSampleSize(m_txtFontSize[i]->text().toStdU32String());
    m_txtFontSamp[i]->setFont(CardFont(m_txtFontName[i]->text(), points, false));
    m_txtFontSamp[i]->setText(Q(FontSampleText(i)));
}

void OptionsDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The stored callable is taken out and cleared before it runs, so it runs once, at the first
    // showing, even if it makes the dialog show again. With none set, nothing happens.
    if (auto shown = std::exchange(m_shown, {}))
        shown();
}

void OptionsDialog::comOK_Click() {
    // One snapshot is both checked and stored, so what goes into the settings is exactly what
    // passed the check.
    const OptionsValues v = values();
    const std::u32string problem = OptionsOkMessage(v);
    if (!problem.empty()) {
        // The dialog stays open with every entry in place and nothing stored, so the user can
        // correct it and press ＯＫ again.
        m_host.showMessage(problem);
        return;
    }
    StoreOptions(v, m_settings);
    accept();
}

void OptionsDialog::comCancel_Click() {
    // Edits live in the controls until ＯＫ stores them, so closing is enough to drop them.
    reject();
}

void OptionsDialog::comFontST_Click(int group) {
    // The standard font is written into a snapshot, and only this group's name and size go back to
    // the panels. Unsaved changes elsewhere in the dialog stay as they are.
    OptionsValues v = values();
    StandardFont(v, group);
    m_txtFontName[group]->setText(Q(v.FontName[group]));
    m_txtFontSize[group]->setText(Q(v.FontSize[group]));
    updateSample(group);
}

void OptionsDialog::comFontCheng_Click(int group) {
    const QString face = m_txtFontName[group]->text();
    // The panel holds the size as text, while the chooser takes a number; what it gives back is
    // text again.
    const double size = NumberValue(m_txtFontSize[group]->text().toStdU32String());
    const std::optional<ChosenFont> chosen = m_chooseFont(this, face, size);
    // No choice was made: the name, size and sample stay as they were.
    if (!chosen)
        return;
    m_txtFontName[group]->setText(Q(chosen->face));
    m_txtFontSize[group]->setText(Q(chosen->size));
    updateSample(group);
}

// Index 0 stands for the address columns, and any other index is taken as the name's length. As
// with the fonts, the standard values go into a snapshot and just the controls concerned are shown
// again.
void OptionsDialog::comGyuST_Click(int index) {
    OptionsValues v = values();
    if (index == 0) {
        // Three controls go back to their standard; the box for running long addresses on into the
        // next column is not among them and keeps its tick.
        StandardAddrColumns(v);
        Show(m_addrKeta, v.AddrKeta);
        Show(m_addrZencyo, v.AddrZencyo);
        m_chkAddrBotom->setChecked(v.AddrBotom);
    } else {
        StandardNameRange(v);
        Show(m_nameZencyo, v.NameZencyo);
    }
}

// Opens the sender input window on the lines now in the boxes, not on those last stored, so edits
// made since this dialog opened are carried over.
void OptionsDialog::comSasidasiIn_Click() {
    SenderLines current;
    current.PostNo = m_txtSasiPostNo->text().toStdU32String();
    // SenderLines counts from 0 and the boxes from 1, hence i + 1: Addr[0] is the box
    // txtSasiAddr1.
    for (int i = 0; i < 3; ++i)
        current.Addr[i] = MultiLineBoxText(*m_txtSasiAddr[i + 1], m_loaded.SasiAddr[i + 1]);
    for (int i = 0; i < 2; ++i)
        current.Name[i] = MultiLineBoxText(*m_txtSasiName[i + 1], m_loaded.SasiName[i + 1]);
    SenderInputWindow window(m_settings, current, this);
    if (window.exec() != QDialog::Accepted)
        return;
    // This result() gives the edited lines, not the number that QDialog's method of that name
    // returns. The lines go back into the boxes, to be read from there by values() when ＯＫ is
    // pressed.
    const SenderLines& back = window.result();
    m_txtSasiPostNo->setText(Q(back.PostNo));
    for (int i = 0; i < 3; ++i)
        SetMultiLineBoxText(*m_txtSasiAddr[i + 1], back.Addr[i]);
    for (int i = 0; i < 2; ++i)
        SetMultiLineBoxText(*m_txtSasiName[i + 1], back.Name[i]);
}

} // namespace varnel
