// Cards of long addresses with AddrFit "Y" drawn at 300 dpi as they are printed: no character's ink touches
// another's, and all of it stays in the address area of the card.
#include "draw/font_map.h"
#include "draw/placement_painter.h"
#include "print/print_engine.h"

#include "data/address_book.h"
#include "settings/settings.h"
#include "text/codec.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRect>

#include <gtest/gtest.h>

#include <functional>

namespace varnel {
namespace {

constexpr double kDpi = 300;
constexpr double kPxPerMm = kDpi / 25.4;

void EnsureGuiApplication() {
    static int argc = 1;
    static char name[] = "addr_fit_render_test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        new QGuiApplication(argc, argv);
        InstallJapaneseFontSubstitutes();
    }
}

// The box of what one placement inks, in millimetres from the card's top-left corner; empty for a blank.
QRectF InkBox(const TextPlacement& p) {
    static QImage image;
    if (image.isNull()) {
        image = QImage(int(100 * kPxPerMm), int(148 * kPxPerMm), QImage::Format_Grayscale8);
        image.setDotsPerMeterX(int(kDpi / 0.0254 + 0.5));
        image.setDotsPerMeterY(int(kDpi / 0.0254 + 0.5));
    }
    image.fill(255);
    {
        QPainter painter(&image);
        PlacementPainter().draw(painter, {p}, QPointF(0, kCardTopMm));
    }
    // Only around the character's cell: an em each way is more than any glyph reaches.
    const double em = p.fontSize * 25.4 / 72 * kPxPerMm;
    const int x0 = std::max(0, int(p.x * kPxPerMm - em));
    const int y0 = std::max(0, int((p.y + kCardTopMm) * kPxPerMm - em));
    const int x1 = std::min(image.width(), int(p.x * kPxPerMm + 2 * em));
    const int y1 = std::min(image.height(), int((p.y + kCardTopMm) * kPxPerMm + 2 * em));
    int left = x1, top = y1, right = -1, bottom = -1;
    for (int y = y0; y < y1; ++y) {
        const uchar* line = image.constScanLine(y);
        for (int x = x0; x < x1; ++x) {
            if (line[x] < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0)
        return {};
    return QRectF(left / kPxPerMm, top / kPxPerMm, (right + 1 - left) / kPxPerMm, (bottom + 1 - top) / kPxPerMm);
}

struct Card {
    const char* name;
    std::function<void(Settings&, AddressRecord&)> setup;
};

const std::u32string kKana30 = U"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほ";

const Card kCards[] = {
    {"seventeen closed up", [](Settings&, AddressRecord& r) { r.Addr1 = U"東京都千代田区千代田一丁目一番一号"; }},
    {"three columns and a workplace",
     [](Settings&, AddressRecord& r) {
         r.Addr1 = U"東京都千代田区千代田一丁目一番一号グランドメゾン千代田三〇一号室";
         r.Kinmu = U"株式会社山田商事東京支店営業部";
     }},
    {"thirty, thirty and thirty",
     [](Settings&, AddressRecord& r) {
         r.Addr1 = r.Addr2 = r.Addr3 = U"北海道札幌市中央区北一条西二丁目" + kKana30.substr(0, 14);
     }},
    {"twenty cells of 4 mm, long vowels and dashes",
     [](Settings& s, AddressRecord& r) {
         s.AddrKeta = U"20";
         r.Addr1 = U"埼玉県さいたま市大宮区大宮町１－５－３パークホームズ大宮ステーションタワー２０３";
         r.Addr2 = U"コーポラスガーデンハイツ１０１";
     }},
};

TEST(AddrFitRender, NoTwoCharactersInkTheSameSpotAndAllStaysInTheAddressArea) {
    EnsureGuiApplication();
    for (const Card& card : kCards) {
        SCOPED_TRACE(card.name);
        Settings s;
        SetDefaultSettings(s, 0, 0);
        s.AddrFit = U"Y";
        AddressRecord r;
        card.setup(s, r);
        struct Inked {
            std::u32string text;
            QRectF box;
        };
        std::vector<Inked> inked;
        for (const TextPlacement& p : PrintCard(r, {}, s)) {
            if (p.field == PlacedField::None)
                continue;
            const QRectF box = InkBox(p);
            if (box.isEmpty())
                continue;
            const std::string what = ToUtf8(p.text) + " at " + std::to_string(p.x) + ", " + std::to_string(p.y);
            EXPECT_GE(box.left(), 56) << what;
            EXPECT_LE(box.right(), 90) << what;
            EXPECT_GE(box.top(), kCardTopMm + 8) << what << " is on the postcode boxes";
            EXPECT_LE(box.bottom(), 148 - 8) << what << " is in the bottom margin";
            inked.push_back({p.text, box});
        }
        ASSERT_GE(inked.size(), 15u); // the glyphs were drawn
        for (size_t i = 0; i < inked.size(); ++i) {
            for (size_t j = i + 1; j < inked.size(); ++j) {
                // The vertical bar that stands in for a dash or a long vowel is meant to join its neighbours.
                if (inked[i].text == U"｜" || inked[j].text == U"｜")
                    continue;
                EXPECT_FALSE(inked[i].box.intersects(inked[j].box))
                    << ToUtf8(inked[i].text) << " and " << ToUtf8(inked[j].text);
            }
        }
    }
}

} // namespace
} // namespace varnel
