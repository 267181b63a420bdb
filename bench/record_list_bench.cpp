// The record list on the largest list a file may bring (999 records): one search typed, as every key
// press in the search box runs it; and the card painted at twice its designed size.
#include "app/postcard_picture.h"
#include "app/record_list.h"
#include "data/address_book.h"
#include "settings/settings.h"

#include "offscreen_main.h"

#include <QPixmap>

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace varnel;

// Fills the book up to its limit. Every 25th name, from index 0 on, is the half-width query's ヤマダ
// in full-width kana, and index 123 gets the postcode 100-0123, which the digit query spells
// without its hyphen.
void FillBook(AddressBook& book) {
    for (int i = 0; i < AddressBook::kFileRecordLimit; ++i) {
        AddressRecord& r = book.entry(i);
        r.Name = (i % 25 == 0 ? U"ヤマダ　" : U"佐藤　") + QString::number(i + 1).toStdU32String();
        r.PostNo = QStringLiteral("100-%1").arg(i, 4, 10, QChar('0')).toStdU32String();
        r.Addr1 = U"東京都千代田区丸の内";
        r.Addr2 = U"１－２－３";
        r.Addr3 = U"ＡＢＣビル１０Ｆ";
    }
    // The records were written straight into their entries, so the counts are set here by hand.
    book.RecordCount.setPlain(AddressBook::kFileRecordLimit);
    book.NowCount.setPlain(1);
}

void BM_SearchTypedInTheRecordList(benchmark::State& state) {
    AddressBook book;
    FillBook(book);
    RecordListModel model(book, [](int) { return false; });
    RecordFilterModel filter(model);
    const QString queries[] = {QStringLiteral("ﾔﾏﾀﾞ"), QStringLiteral("1000123")};
    int k = 0;
    for (auto _ : state) {
        // The two queries take turns, so no pass sets the text that the filter already holds.
        filter.setQuery(queries[k++ % 2]);
        benchmark::DoNotOptimize(filter.rowCount());
    }
}
BENCHMARK(BM_SearchTypedInTheRecordList)->Unit(benchmark::kMillisecond);

void BM_CardPaintedAtTwiceTheSize(benchmark::State& state) {
    Settings settings;
    SetDefaultSettings(settings, 0, 0);
    AddressBook book;
    FillBook(book);
    PreviewLayout layout;
    // The layout is prepared and given record 0 before the loop, which leaves only the painting to
    // be timed.
    layout.InitDisplay();
    layout.DisplayCard(0, book, settings);
    PostcardPicture picture(layout);
    // Twice the hint both ways means four times the pixels.
    picture.resize(picture.sizeHint() * 2);
    for (auto _ : state) {
        QPixmap shot = picture.grab();
        benchmark::DoNotOptimize(shot);
    }
}
BENCHMARK(BM_CardPaintedAtTwiceTheSize)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return RunOffscreenBenchmarks(argc, argv);
}
