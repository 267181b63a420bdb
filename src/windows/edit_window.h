// The record editor window frmEdit: the numbers, the paging and add / delete buttons, the seven field boxes
// and the save button over a RecordEditor, which holds every rule. Each box writes into the address book as
// it changes; closing, however it happens, runs the editor's close steps once.
#pragma once

#include "editor/record_editor.h"

#include <QDialog>

#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace varnel {

class AddressBook;
class Host;
class PostcodeDictionary;

class EditWindow : public QDialog {
    Q_OBJECT

public:
    // `showCard` redraws the main window's card with the record of an index when the editor closes.
    EditWindow(AddressBook& book, Host& host, std::function<void(int index)> showCard, QWidget* parent = nullptr);

    // The opening steps: the new-file layout window first when no list kind is known (modal, before this
    // window shows), then the numbers and the current record.
    void load();

    // The dictionary 住所検索 reads; without one it says there is none.
    void setPostcodes(const PostcodeDictionary* postcodes) { m_postcodes = postcodes; }
    // KanaZen "Y": half-width katakana typed into a box (the postcode's aside) become full-width at once.
    void setKanaZen(bool on) { m_kanaZen = on; }

    // Several joint names (RenmeiPlus "Y"): the boxes 連名２ and 連名３ under 宛名連名, the window two rows taller.
    // Set before load().
    void setJointNames(bool on);

    RecordEditor& editor() { return m_editor; }
    QLineEdit* box(EditField field) const { return m_boxes[int(field)]; }

public slots:
    void comTop_Click();
    void txtNowRec_Enter();
    void comPrevRec_Click();
    void comNextRec_Click();
    void comLast_Click();
    void comAdd_Click();
    void comDel_Click();
    void comSave_Click();
    // 住所検索: the first address line from the postcode in its box.
    void comAddrKensaku_Click();
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls(bool imported);
    void refillBoxes();
    // Numbers, enabled and shown boxes from the editor's state.
    void refresh();
    // 住所検索 can be pressed while the postcode box holds seven digits.
    void offerAddrKensaku();

    RecordEditor m_editor;
    Host& m_host;
    const PostcodeDictionary* m_postcodes = nullptr;
    bool m_kanaZen = false;
    bool m_widenTyped = false; // the next text change is the user's, to be widened
    QPushButton* m_comAddrKensaku = nullptr;
    QLineEdit* m_txtNowRec = nullptr;
    QLineEdit* m_txtLastRec = nullptr;
    QLineEdit* m_boxes[kEditFieldCount] = {};
    QGroupBox* m_record = nullptr;
    QLabel* m_jointLabels[2] = {};
};

} // namespace varnel
