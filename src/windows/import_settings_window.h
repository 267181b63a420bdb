// The import settings window frmInport: which item of a record holds which field, one row per setting with
// a value panel and a scroll bar from 0 to 1000; a panel also takes several items typed ("4+5+6"), joined in
// that order. Beyond the rows, a sample of a list's first lines shows
// which item number holds what, a header line of that sample can fill the rows, and "１行目は見出し" makes
// an import pass over the list's first line.
#pragma once

#include "data/import_headings.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QTableWidget;

namespace varnel {

class Host;
struct Settings;

class ImportSettingsWindow : public QDialog {
    Q_OBJECT

public:
    // Lines of a sample file shown in the table.
    static constexpr int kSampleLines = 10;

    ImportSettingsWindow(Settings& settings, Host& host, QWidget* parent = nullptr);

    // The controls of the setting with this InportCols index.
    QScrollBar* scrInport(int column) const { return m_scroll[size_t(column)]; }
    QLineEdit* txtInport(int column) const { return m_panel[size_t(column)]; }
    // The row of the notes item (InportBikou).
    QScrollBar* scrInportBikou() const { return m_scrBikou; }
    QLineEdit* txtInportBikou() const { return m_txtBikou; }
    // The rows of several joint names: the record's honorific, the second and third joint names and the joint
    // names' honorifics, in that order.
    static constexpr int kJointRows = 4;
    QScrollBar* scrInportJoint(int row) const { return m_scrJoint[size_t(row)]; }
    QLineEdit* txtInportJoint(int row) const { return m_txtJoint[size_t(row)]; }

    // A list as the sample, as 見本ファイル... reads it, with 見出しから設定 applied when its first line names
    // columns; false after saying so when it cannot be read.
    bool useSample(const std::string& path);

public slots:
    void comOK_Click();
    void comCancel_Click();
    void comMihon_Click();
    void comMidasi_Click();

private:
    void buildRows(QWidget* frame);
    void buildSampleControls();
    void load();
    void scrInport_Change(int column, int value);
    // A number typed into a value panel moves its scroll bar; anything else puts the panel back.
    void panelTyped(int column);
    void showSample(const InportSample& sample);
    // A row's panel and scroll bar: the panel shows every item, the scroll bar the first.
    void setItems(int column, const InportItems& items);
    InportValues values() const;

    Settings& m_settings;
    Host& m_host;
    std::array<QScrollBar*, kInportColumns> m_scroll{};
    std::array<QLineEdit*, kInportColumns> m_panel{};
    QScrollBar* m_scrBikou = nullptr;
    QLineEdit* m_txtBikou = nullptr;
    // A number typed into the notes panel moves its scroll bar; anything else puts the panel back.
    void bikouTyped();
    void buildJointRows(QWidget* frame);
    void jointTyped(int row);
    void setJointItems(const InportJointItems& items);
    std::array<QScrollBar*, kJointRows> m_scrJoint{};
    std::array<QLineEdit*, kJointRows> m_txtJoint{};
    QPushButton* m_comMidasi = nullptr;
    QCheckBox* m_chkInportHeader = nullptr;
    QTableWidget* m_grdMihon = nullptr;
    QLabel* m_labFusiyou = nullptr;
    std::optional<InportHeaderColumns> m_headerColumns;
    std::vector<std::u32string> m_headerCells; // the sample's first line
};

} // namespace varnel
