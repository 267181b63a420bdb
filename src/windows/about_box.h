// The about box frmAbout: the program's name and version.
#pragma once

#include <QDialog>

namespace varnel {

class AboutBox : public QDialog {
    Q_OBJECT

public:
    explicit AboutBox(QWidget* parent = nullptr);
};

QString ProgramVersionText();

} // namespace varnel
