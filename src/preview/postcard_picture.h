// The main window's picture of the postcard. It only paints: the main window owns the layout, changes it
// through DisplayCard and calls update() afterwards.
#pragma once

#include "preview/preview_layout.h"

#include <QWidget>

namespace varnel {

class PostcardPicture : public QWidget {
    Q_OBJECT

public:
    explicit PostcardPicture(const PreviewLayout& layout, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const PreviewLayout& m_layout;
};

} // namespace varnel
