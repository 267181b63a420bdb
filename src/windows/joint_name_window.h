// The simple joint name window frmKaniRenmei: a joint name typed for the next printed card only. ＯＫ makes a
// non-empty entry pending and redraws the current record with it; ｷｬﾝｾﾙ ends what was pending and keeps the
// text for the next opening.
#pragma once

#include <QDialog>

class QLineEdit;

namespace varnel {

class AddressBook;
class PrintRun;

class JointNameWindow : public QDialog {
    Q_OBJECT

public:
    JointNameWindow(AddressBook& book, PrintRun& run, QWidget* parent = nullptr);

    QLineEdit* txtKaniRenmei() const { return m_txtKaniRenmei; }

public slots:
    void comOK_Click();
    void comCancel_Click();

private:
    AddressBook& m_book;
    PrintRun& m_run;
    QLineEdit* m_txtKaniRenmei = nullptr;
};

} // namespace varnel
