/*
 * Shows a fixed help text as a modal dialog whose contents are generated from a table. The
 * constructor walks FormatDescriptionBlocks, making one frame for each block and one wrapped label
 * for each line, and FormatDescriptionColour turns a line's colour tag into the label's text
 * colour. Changing the text therefore means editing the table alone, as long as the result still
 * fits the fixed window size.
 */
#include "windows/format_description_window.h"
#include "ui/widgets.h"

#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace varnel {

namespace {

using Colour = FormatDescriptionLine::Colour;

// 6732 x 5412 twips at 15 twips per pixel.
constexpr int kWidthPx = 449;
constexpr int kHeightPx = 361;

} // namespace

const std::vector<FormatDescriptionBlock>& FormatDescriptionBlocks() {
    // Built on the first call and shared afterwards, so the returned reference stays valid. The
    // string views point at literals, which live as long as the program; text built at run time
    // would need an owner of its own.
    static const std::vector<FormatDescriptionBlock> blocks = {
        {U"個人標準",
         {
             {Colour::Blue, U"データの並び順　：　氏名,郵便番号,住所１,住所２,住所３"},
             {Colour::Normal, U"氏　　名　：　最大１０桁　／全角"},
             {Colour::Normal, U"郵便番号：　最大　８桁　／半角／フォーマット：xxx-xxxx"},
             {Colour::Normal, U"住　　所　：　最大２０桁　／全角（印刷桁数は標準１５桁。それ以上は指定要）"},
         }},
        {U"個人連名",
         {
             {Colour::Blue, U"データの並び順　：　氏名,郵便番号,住所１,住所２,住所３,宛名連名"},
             {Colour::Normal, U"宛名連名：　最大１０桁　／全角"},
             {Colour::Red, U"（注意：宛名の名字し同数の全角ｽﾍﾟｰｽが名前の前に必要です）"},
         }},
        {U"勤務先",
         {
             {Colour::Blue, U"データの並び順　：　氏名,郵便番号,住所１,住所２,住所３,勤務先"},
             {Colour::Normal, U"住　　所　：　最大２０桁　／全角（印刷桁数は標準１５桁。それ以上は指定要）"},
             {Colour::Red, U"（住所１－３と合わせ、会社名・所属・役職に使ってください。）"},
         }},
        {U"その他インポート出来るフォーマット",
         {
             {Colour::Blue, U"データの並び順　：　自由です。インポートの設定で順番を指定下さい。"},
             {Colour::Blue, U"データ項目：　氏名,郵便番号,住所１は必ず必要です。他は省略可。"},
             {Colour::Blue, U"フォーマット桁数：　上記に同じです。但し氏名が別項目も指定可能です。"},
         }},
    };
    return blocks;
}

QColor FormatDescriptionColour(FormatDescriptionLine::Colour colour, const QColor& normal) {
    switch (colour) {
    case Colour::Blue:
        return QColor(0, 0, 255);
    case Colour::Red:
        return QColor(255, 0, 0);
    // Normal leaves the switch and takes the caller's colour, so ordinary lines follow the palette
    // instead of a fixed black.
    case Colour::Normal:
        break;
    }
    return normal;
}

FormatDescriptionWindow::FormatDescriptionWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSetsumei"));
    setWindowTitle(QStringLiteral("ﾌｧｲﾙﾌｫｰﾏｯﾄ説明"));
    setModal(true);
    setFont(WindowFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 8);
    layout->setSpacing(4);

    auto* top = new QHBoxLayout;
    // The stretch before the button pushes it to the right edge.
    top->addStretch();
    auto* comOK = new QPushButton(QStringLiteral("ＯＫ"), this);
    comOK->setObjectName(QStringLiteral("comOK"));
    comOK->setDefault(true);
    connect(comOK, &QPushButton::clicked, this, &QDialog::accept);
    top->addWidget(comOK);
    layout->addLayout(top);

    int blockIndex = 0;
    for (const FormatDescriptionBlock& block : FormatDescriptionBlocks()) {
        auto* frame = new QGroupBox(Q(block.title), this);
        frame->setObjectName(QStringLiteral("fraBlock%1").arg(blockIndex++));
        auto* lines = new QVBoxLayout(frame);
        lines->setContentsMargins(8, 2, 6, 4);
        lines->setSpacing(1);
        for (const FormatDescriptionLine& line : block.lines) {
            auto* label = new QLabel(Q(line.text), frame);
            // Wrapping is needed because the window's width is fixed and the longer lines would
            // otherwise be cut off.
            label->setWordWrap(true);
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText,
                             FormatDescriptionColour(line.colour, palette.color(QPalette::WindowText)));
            label->setPalette(palette);
            lines->addWidget(label);
        }
        layout->addWidget(frame);
    }
    // Takes up the spare height at the bottom, so the frames stay together under the button.
    layout->addStretch();
    setFixedSize(kWidthPx, kHeightPx);
}

} // namespace varnel
