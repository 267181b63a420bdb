// The settings dialog frmOptions: eight pages of controls over everything that shapes a card. It fills its
// controls from the settings record when it opens and stores them back only on OK; the rules it follows live
// in options_values.h, so this window only moves values between that struct and its widgets.
#pragma once

#include "settings/options_values.h"

#include <QDialog>

#include <array>
#include <functional>
#include <optional>

class QAbstractButton;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QScrollBar;
class QTabWidget;

namespace varnel {

class Host;
struct ChosenFont;

class OptionsDialog : public QDialog {
    Q_OBJECT

public:
    // The font chooser: the stored face and size in, the face and size to show out, or empty for cancel.
    using FontChooser = std::function<std::optional<ChosenFont>(QWidget* parent, const QString& face, double size)>;

    OptionsDialog(Settings& settings, Host& host, QWidget* parent = nullptr);
    ~OptionsDialog() override;

    // Called once, when the dialog first shows: the opener's busy pointer ends there.
    void setShownHandler(std::function<void()> handler) { m_shown = std::move(handler); }
    // Replaces Qt's font dialog (the default).
    void setFontChooser(FontChooser chooser) { m_chooseFont = std::move(chooser); }

    // The controls as values, and back.
    OptionsValues values() const;
    void setValues(const OptionsValues& values);

public slots:
    void comOK_Click();
    void comCancel_Click();
    void comFontST_Click(int group);
    void comFontCheng_Click(int group);
    void comGyuST_Click(int index);
    void comSasidasiIn_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct ScrolledControls {
        QScrollBar* bar = nullptr;
        QLabel* panel = nullptr;
    };

    void buildPage1(QWidget* page);
    void buildPostNoPage(QWidget* page);
    void buildAddrPage(QWidget* page);
    void buildNamePage(QWidget* page);
    void buildSasiPage(QWidget* page);
    void buildKinmuPage(QWidget* page);
    void buildKeisyouPage(QWidget* page);
    void buildConversionPage(QWidget* page);

    void fontGroup(QWidget* page, int group, QRect rect);
    void offsetGroup(QWidget* page, int element, QRect rect, bool narrow, bool withNote = false);
    ScrolledControls scrolled(QWidget* parent, const QString& barName, const QString& panelName, ScrollRange range,
                              Qt::Orientation orientation, QRect barRect, QRect panelRect);
    void updateSample(int group);
    void placeCardPicture();

    static void Show(const ScrolledControls& controls, const ScrolledValue& value);
    static ScrolledValue Read(const ScrolledControls& controls);

    Settings& m_settings;
    Host& m_host;
    std::function<void()> m_shown;
    FontChooser m_chooseFont;
    OptionsValues m_loaded;

    QTabWidget* m_SSTab1 = nullptr;
    // Page 1
    QScrollBar* m_vscCardPos = nullptr;
    QScrollBar* m_hscCardPos = nullptr;
    QLineEdit* m_txtVCardPos = nullptr;
    QLineEdit* m_txtHCardPos = nullptr;
    QFrame* m_shpYoushi = nullptr;
    QFrame* m_shpHagaki = nullptr;
    std::array<QRadioButton*, 2> m_optYoushi{};
    // Element pages
    std::array<QLabel*, 3> m_txtFontName{};
    std::array<QLabel*, 3> m_txtFontSize{};
    std::array<QLabel*, 3> m_txtFontSamp{};
    std::array<ScrolledControls, 6> m_printPosV{};
    std::array<ScrolledControls, 6> m_printPosH{};
    std::array<QRadioButton*, 2> m_optPostNoKeta{};
    ScrolledControls m_addrKeta;
    ScrolledControls m_addrZencyo;
    ScrolledControls m_nameZencyo;
    QCheckBox* m_chkAddrBotom = nullptr;
    QCheckBox* m_chkAddrFit = nullptr;
    QCheckBox* m_chkSasidasi = nullptr;
    QCheckBox* m_chkSasiPostNoWaku = nullptr;
    QCheckBox* m_chkSasiBotom = nullptr;
    QCheckBox* m_chkSuujiHenkan = nullptr;
    QCheckBox* m_chkTateGlyph = nullptr;
    QCheckBox* m_chkKanaZen = nullptr;
    std::array<ScrolledControls, 3> m_fontSizeSasi{};
    ScrolledControls m_fontSizeKinmu;
    ScrolledControls m_fontSizeKeisyou;
    std::array<QRadioButton*, 9> m_optKeisyou{};
    QLineEdit* m_txtSasiPostNo = nullptr;
    std::array<QPlainTextEdit*, 4> m_txtSasiAddr{}; // [1..3]
    std::array<QPlainTextEdit*, 3> m_txtSasiName{}; // [1..2]
    QLineEdit* m_txtEijiYoko = nullptr;
    QLineEdit* m_txtKanaCyo = nullptr;
};

// The hint lines ("ワンポイント") of a page, 2 to 8; pages without hints have none.
const std::vector<std::u32string_view>& OptionsHints(int page);

} // namespace varnel
