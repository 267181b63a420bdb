// The new-file layout window frmFileForm: which of the three standard layouts a list typed from nothing has.
// It has no cancel: from the moment it opens, the book's FileKind is one of the three.
#pragma once

#include <QDialog>

class QRadioButton;

namespace varnel {

class AddressBook;

class FileFormWindow : public QDialog {
    Q_OBJECT

public:
    explicit FileFormWindow(AddressBook& book, QWidget* parent = nullptr);

    QRadioButton* option(int index) const { return m_optFileForm[index]; }

public slots:
    void optFileForm_Click(int index);

private:
    AddressBook& m_book;
    QRadioButton* m_optFileForm[3] = {};
};

} // namespace varnel
