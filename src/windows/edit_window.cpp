#include "windows/edit_window.h"

#include "data/address_book.h"
#include "editor/address_file_save.h"
#include "editor/record_editor.h"
#include "host/host.h"
#include "postcode/address_search.h"
#include "postcode/postcode_dictionary.h"
#include "text/conversion.h"
#include "text/number_text.h"
#include "ui/widgets.h"
#include "ui/window_geometry.h"
#include "windows/file_form_window.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>

#include <iterator>
#include <utility>
#include <vector>

namespace varnel {

namespace {

// The slanted stroke between the current number and the count, so the pair reads "3 / 10".
class SlantLine : public QWidget {
public:
    SlantLine(QWidget* parent, QPoint from, QPoint to) : QWidget(parent) {
        const QRect box = QRect(from, to).normalized();
        setGeometry(box.adjusted(0, 0, 1, 1));
        m_from = from - box.topLeft();
        m_to = to - box.topLeft();
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(palette().color(QPalette::WindowText), 1));
        painter.drawLine(m_from, m_to);
    }

private:
    QPoint m_from;
    QPoint m_to;
};

QLineEdit* NumberBox(QWidget* parent, const char* name, double left) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(TwipsRect(left, 192, 636, 264));
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

// The box's text with half-width katakana made full-width; the cursor stays after what was typed.
void WidenKana(QLineEdit& box) {
    const QString text = box.text();
    const std::u32string wide = KanaHanToZen(text.toStdU32String());
    if (wide == text.toStdU32String())
        return;
    const int cursor = int(KanaHanToZen(text.left(box.cursorPosition()).toStdU32String()).size());
    box.setText(QString::fromStdU32String(wide));
    box.setCursorPosition(cursor);
}

struct BoxPlace {
    const char* name;
    const char* label;
    double top;
    double width;
};

// The frame "宛名レコード": label at 336, box at 1392, in the order of EditField.
constexpr BoxPlace kBoxPlaces[] = {
    {"txtName", "宛　　　名　：", 336, 1884},     {"txtPostNo", "郵便番号　：", 672, 924},
    {"txtAddr01", "住　所　１　：", 1008, 3468},  {"txtAddr02", "住　所　２　：", 1344, 3468},
    {"txtAddr03", "住　所　３　：", 1680, 3468},  {"txtKinmu", "勤 務 先 　：", 2016, 3468},
    {"txtRenmei", "宛名連名　：", 2352, 1980},    {"txtRenmei2", "連　名　２　：", 2688, 1980},
    {"txtRenmei3", "連　名　３　：", 3024, 1980},
};
// Two rows more for the boxes of the second and third joint names.
constexpr double kJointRows = 2 * 336;
constexpr double kWindowHeight = 3996;
constexpr double kRecordHeight = 2844;

// The key presses that put a character into a box: printable ones, Backspace and Enter.
bool DeliversCharacter(const QKeyEvent* key) {
    const QString text = key->text();
    if (text.isEmpty())
        return false;
    const QChar c = text.front();
    return c.unicode() >= 0x20 || c == QLatin1Char('\b') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

} // namespace

EditWindow::EditWindow(AddressBook& book, Host& host, std::function<void(int)> showCard, QWidget* parent)
    : QDialog(parent), m_editor(book, host), m_host(host) {
    setObjectName(QStringLiteral("frmEdit"));
    setWindowTitle(QStringLiteral("データの修正"));
    setModal(true);
    setFont(WindowFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));

    m_editor.setChooseLayout([this, &book] {
        FileFormWindow form(book, this);
        form.exec();
    });
    m_editor.setShowCard(std::move(showCard));
    m_editor.setBoxesRefilled([this] { refillBoxes(); });

    buildControls(book.FileKind == file_kind::Inport);
    setJointNames(false);
}

void EditWindow::setJointNames(bool on) {
    m_editor.setJointNames(on);
    const double more = on ? kJointRows : 0;
    m_record->setGeometry(TwipsRect(96, 1056, 7068, kRecordHeight + more));
    setFixedSize(TwipsToPixels(7272), TwipsToPixels(kWindowHeight + more));
    for (QLabel* label : m_jointLabels)
        label->setVisible(on);
}

void EditWindow::buildControls(bool imported) {
    // An imported list is saved back into its own file; it can also be written as a standard layout.
    QPushButton* comSave = Button(this, "comSave", imported ? Q(kSaveButton) : QStringLiteral("標準フォーマットで保存"),
                                  96, 48, 2172, 348);
    if (imported) {
        QPushButton* comConvert = Button(this, "comConvert", Q(kConvertCaption), 2364, 48, 3348, 348);
        connect(comConvert, &QPushButton::clicked, this, [this] { m_editor.Convert(); });
    }
    QPushButton* comOK = Button(this, "comOK", QStringLiteral("印刷へ戻る"), 5808, 96, 1356, 348);

    auto* navigation = new QGroupBox(this);
    navigation->setObjectName(QStringLiteral("fraNavigation"));
    navigation->setGeometry(TwipsRect(96, 480, 7068, 540));
    m_txtNowRec = NumberBox(navigation, "txtNowRec", 96);
    // The current number takes a typed one: Enter goes to that record.
    m_txtNowRec->setReadOnly(false);
    m_txtNowRec->setFocusPolicy(Qt::StrongFocus);
    connect(m_txtNowRec, &QLineEdit::returnPressed, this, &EditWindow::txtNowRec_Enter);
    new SlantLine(navigation, QPoint(TwipsToPixels(864), TwipsToPixels(192)),
                  QPoint(TwipsToPixels(768), TwipsToPixels(480)));
    m_txtLastRec = NumberBox(navigation, "txtLastRec", 912);
    QPushButton* comTop = Button(navigation, "comTop", QStringLiteral("<<"), 1680, 192, 780, 252);
    QPushButton* comPrevRec = Button(navigation, "comPrevRec", QStringLiteral("<"), 2496, 192, 780, 252);
    QPushButton* comNextRec = Button(navigation, "comNextRec", QStringLiteral(">"), 3312, 192, 780, 252);
    QPushButton* comLast = Button(navigation, "comLast", QStringLiteral(">>"), 4128, 192, 780, 252);
    QPushButton* comAdd = Button(navigation, "comAdd", QStringLiteral("追加"), 5136, 192, 780, 252);
    QPushButton* comDel = Button(navigation, "comDel", QStringLiteral("削除"), 6096, 192, 780, 252);

    auto* record = new QGroupBox(QStringLiteral("　宛名レコード　"), this);
    m_record = record;
    record->setObjectName(QStringLiteral("fraRecord"));
    record->setGeometry(TwipsRect(96, 1056, 7068, kRecordHeight));
    QWidget* previous = comDel;
    setTabOrder(comSave, comOK);
    setTabOrder(comOK, comTop);
    setTabOrder(comTop, comPrevRec);
    setTabOrder(comPrevRec, comNextRec);
    setTabOrder(comNextRec, comLast);
    setTabOrder(comLast, comAdd);
    setTabOrder(comAdd, comDel);
    std::vector<EditField> fields(std::begin(kEditFields), std::end(kEditFields));
    fields.insert(fields.end(), std::begin(kJointEditFields), std::end(kJointEditFields));
    for (EditField field : fields) {
        const BoxPlace& place = kBoxPlaces[int(field)];
        // A size smaller and a little further left: the spaced-out captions would lose their colon in the room
        // left of the boxes.
        QLabel* label = Label(record, QString::fromUtf8(place.label), 288, place.top + 36, 1104, 252);
        QFont labelFont = label->font();
        labelFont.setPointSizeF(8);
        label->setFont(labelFont);
        if (field == EditField::Renmei2 || field == EditField::Renmei3)
            m_jointLabels[field == EditField::Renmei2 ? 0 : 1] = label;
        auto* box = new QLineEdit(record);
        box->setObjectName(QString::fromLatin1(place.name));
        box->setGeometry(TwipsRect(1392, place.top, place.width, 300));
        box->installEventFilter(this);
        connect(box, &QLineEdit::textChanged, this,
                [this, field](const QString& text) { m_editor.boxChanged(field, text.toStdU32String()); });
        // Typing through an input method or pasting delivers no key press of its own; it is an edit all the same.
        connect(box, &QLineEdit::textEdited, this, [this] {
            m_editor.userEdited();
            m_widenTyped = m_kanaZen;
        });
        // After the record took the text as typed: widened, the record then takes the wide text. Only what the
        // user typed is widened, never a record merely shown.
        connect(box, &QLineEdit::textChanged, this, [this, box, field] {
            if (!std::exchange(m_widenTyped, false) || field == EditField::PostNo)
                return;
            WidenKana(*box);
        });
        m_boxes[int(field)] = box;
        setTabOrder(previous, box);
        previous = box;
    }
    // Offered once the postcode is complete; Enter in the postcode box does the same.
    m_comAddrKensaku = Button(record, "comAddrKensaku", QStringLiteral("住所検索"), 2388, 672, 960, 300);
    m_comAddrKensaku->setEnabled(false);
    QLineEdit* txtPostNo = box(EditField::PostNo);
    connect(txtPostNo, &QLineEdit::textChanged, this, [this] { offerAddrKensaku(); });
    connect(txtPostNo, &QLineEdit::returnPressed, this, [this] {
        if (m_comAddrKensaku->isEnabled())
            comAddrKensaku_Click();
    });
    setTabOrder(txtPostNo, m_comAddrKensaku);
    setTabOrder(m_comAddrKensaku, box(EditField::Addr1));
    connect(m_comAddrKensaku, &QPushButton::clicked, this, &EditWindow::comAddrKensaku_Click);

    // The hints say what a card prints well; the boxes take any text. The postcode hint leaves the place
    // right of its box free for a button.
    Label(record, QStringLiteral("　最大１０桁　／全角"), 3408, 384, 3600, 252);
    Label(record, QStringLiteral("　最大　８桁　／半角／フォーマット：xxx-xxxx"), 3408, 720, 3600, 252);
    Label(record, QStringLiteral("　最大２０桁　／全角"), 4944, 1200, 2064, 252);
    Label(record, QStringLiteral("印刷桁数は標準１５桁"), 4944, 1440, 2064, 252);
    Label(record, QStringLiteral("それ以上は指定要"), 4944, 1680, 2064, 252);
    Label(record, QStringLiteral("　最大１０桁　／全角"), 3600, 2400, 3408, 252);

    connect(comSave, &QPushButton::clicked, this, &EditWindow::comSave_Click);
    connect(comOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(comTop, &QPushButton::clicked, this, &EditWindow::comTop_Click);
    connect(comPrevRec, &QPushButton::clicked, this, &EditWindow::comPrevRec_Click);
    connect(comNextRec, &QPushButton::clicked, this, &EditWindow::comNextRec_Click);
    connect(comLast, &QPushButton::clicked, this, &EditWindow::comLast_Click);
    connect(comAdd, &QPushButton::clicked, this, &EditWindow::comAdd_Click);
    connect(comDel, &QPushButton::clicked, this, &EditWindow::comDel_Click);

    auto* pageUp = new QShortcut(QKeySequence(Qt::Key_PageUp), this);
    connect(pageUp, &QShortcut::activated, this, &EditWindow::comPrevRec_Click);
    auto* pageDown = new QShortcut(QKeySequence(Qt::Key_PageDown), this);
    connect(pageDown, &QShortcut::activated, this, &EditWindow::comNextRec_Click);
}

void EditWindow::load() {
    m_editor.Open();
    refresh();
    if (m_editor.boxesEnabled())
        box(EditField::Name)->setFocus();
}

void EditWindow::refillBoxes() {
    // The texts first, then the boxes: a joint-name box filled before the others would join them anew.
    std::u32string texts[kEditFieldCount];
    for (int f = 0; f < kEditFieldCount; ++f)
        texts[f] = m_editor.boxText(EditField(f));
    for (int f = 0; f < kEditFieldCount; ++f)
        box(EditField(f))->setText(Q(texts[f]));
}

void EditWindow::refresh() {
    m_txtNowRec->setText(Q(m_editor.nowRecText()));
    m_txtLastRec->setText(Q(m_editor.lastRecText()));
    for (int f = 0; f < kEditFieldCount; ++f) {
        box(EditField(f))->setEnabled(m_editor.boxesEnabled());
        box(EditField(f))->setVisible(m_editor.boxShown(EditField(f)));
    }
    offerAddrKensaku();
}

void EditWindow::offerAddrKensaku() {
    m_comAddrKensaku->setEnabled(m_editor.boxesEnabled() &&
                                 ParsePostcode(FieldOf(m_editor.boxes(), EditField::PostNo)).has_value());
}

void EditWindow::comTop_Click() {
    m_editor.Top();
    refresh();
}

void EditWindow::txtNowRec_Enter() {
    const std::u32string typed = m_txtNowRec->text().toStdU32String();
    m_editor.GoTo(RoundToInt(NumberValue(ZenToHan(typed))));
    refresh();
    m_txtNowRec->selectAll();
}

void EditWindow::comPrevRec_Click() {
    m_editor.PrevRec();
    refresh();
}

void EditWindow::comNextRec_Click() {
    m_editor.NextRec();
    refresh();
}

void EditWindow::comLast_Click() {
    m_editor.Last();
    refresh();
}

void EditWindow::comAdd_Click() {
    m_editor.Add();
    refresh();
}

void EditWindow::comDel_Click() {
    m_editor.Del();
    refresh();
}

void EditWindow::comSave_Click() {
    m_editor.Save();
    refresh();
}

void EditWindow::comAddrKensaku_Click() {
    if (!m_editor.boxesEnabled())
        return;
    const PostcodeDictionary none;
    const auto address =
        SearchAddress(FieldOf(m_editor.boxes(), EditField::PostNo), FieldOf(m_editor.boxes(), EditField::Addr1),
                      m_postcodes ? *m_postcodes : none, m_host);
    if (!address)
        return;
    // Through the box, so the record takes it as it takes typing; and like typing it is an edit to save.
    box(EditField::Addr1)->setText(Q(*address));
    m_editor.userEdited();
}

void EditWindow::done(int result) {
    m_editor.Close();
    QDialog::done(result);
}

bool EditWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && DeliversCharacter(static_cast<QKeyEvent*>(event)))
        m_editor.userEdited();
    // A box reached by Tab would have its whole text selected, and the first key typed would replace a name:
    // the box takes its focus as usual, then the cursor goes to the end with nothing selected.
    if (event->type() == QEvent::FocusIn) {
        if (auto* box = qobject_cast<QLineEdit*>(watched)) {
            box->removeEventFilter(this);
            QCoreApplication::sendEvent(box, event);
            box->installEventFilter(this);
            box->deselect();
            box->end(false);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace varnel
