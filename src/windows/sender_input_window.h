// The sender input window frmSasidasiInput: the sender's lines as ordinary wide boxes, one below the other.
// It starts from the settings dialog's sender boxes and, on OK, gives them back converted for vertical
// writing; it never touches the settings record itself.
#pragma once

#include "settings/sender_lines.h"

#include <QDialog>

#include <array>

class QLineEdit;
class QPlainTextEdit;

namespace varnel {

struct Settings;

class SenderInputWindow : public QDialog {
    Q_OBJECT

public:
    // `settings` gives the conversions in force (the stored ones, not unsaved changes on the dialog).
    SenderInputWindow(const Settings& settings, const SenderLines& current, QWidget* parent = nullptr);

    // After OK: the lines to write back into the settings dialog's boxes.
    const SenderLines& result() const { return m_result; }

public slots:
    void comOK_Click();
    void comCancel_Click();

private:
    SenderLines typed() const;

    const Settings& m_settings;
    SenderLines m_loaded;
    SenderLines m_result;
    QLineEdit* m_txtSasiPostNo = nullptr;
    std::array<QPlainTextEdit*, 3> m_txtSasiAddr{};
    std::array<QPlainTextEdit*, 2> m_txtSasiName{};
};

// A multi-line box's text in the form the settings hold: line breaks as CR LF; `loaded` comes back unchanged
// while the box still shows it.
std::u32string MultiLineBoxText(const QPlainTextEdit& box, const std::u32string& loaded);
// Shows a settings text in a multi-line box.
void SetMultiLineBoxText(QPlainTextEdit& box, const std::u32string& text);

} // namespace varnel
