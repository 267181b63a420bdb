// The main window's postcard picture widget, offscreen.
#include "app/postcard_picture.h"

#include "data/address_book.h"
#include "draw/postcard_painter.h"
#include "settings/settings.h"

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

namespace varnel {
namespace {

void EnsureApplication() {
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "postcard_picture_test";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv); // lives until the process ends
}

TEST(PostcardPicture, HasItsNameAndTheWindowsSize) {
    EnsureApplication();
    PreviewLayout layout;
    PostcardPicture picture(layout);
    EXPECT_EQ(picture.objectName(), "picPostcard");
    // The button column overlaps the last two pixels of the designed picture, where only background lies.
    EXPECT_EQ(picture.sizeHint(), QSize(270, 386));
    EXPECT_EQ(picture.minimumSizeHint(), QSize(270, 386));
}

TEST(PostcardPicture, PaintsTheLayoutItWasGiven) {
    EnsureApplication();
    Settings settings;
    SetDefaultSettings(settings, 1320, 2412);
    AddressBook book;
    book.entry(0).Name = U"山田太郎";
    PreviewLayout layout;
    layout.InitDisplay();

    PostcardPicture picture(layout);
    picture.resize(picture.sizeHint());
    const QImage empty = picture.grab().toImage();
    const QRgb box = empty.pixel(90, 50);
    EXPECT_EQ(qRed(box), 255);
    EXPECT_EQ(qGreen(box), 0);

    // The window lays the next card out and asks for a repaint; the widget reads the layout it shares.
    layout.DisplayCard(0, book, settings);
    picture.update();
    const QImage card = picture.grab().toImage();
    const PreviewCell& c = layout.cell(CellGroup::Name, 0);
    const QPoint centre(int((c.left + 200) / kTwipsPerPixel), int((c.top + 200) / kTwipsPerPixel));
    int darkBefore = 0, darkAfter = 0;
    for (int dy = -8; dy <= 8; ++dy)
        for (int dx = -8; dx <= 8; ++dx) {
            darkBefore += qGray(empty.pixel(centre + QPoint(dx, dy))) < 100;
            darkAfter += qGray(card.pixel(centre + QPoint(dx, dy))) < 100;
        }
    EXPECT_EQ(darkBefore, 0);
    EXPECT_GT(darkAfter, 20);
}

} // namespace
} // namespace varnel
