// The on-screen card with AddrFit "Y": the same columns as the printed card, in the picture's twips, each
// continuation continuing its line's cell array.
#include "preview/preview_layout.h"

#include "data/address_book.h"
#include "settings/settings.h"
#include "text/codec.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace varnel {
namespace {

// 32 characters that the three-column row splits as 10 + 7 + 15, and 30 kana that fill exactly two
// columns of 15.
const std::u32string k32 = U"東京都千代田区千代田一丁目一番一号グランドメゾン千代田三〇一号室";
const std::u32string kKana30 = U"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほ";

// A run of filled cells of one column: from cell `first` on, at one Left, evenly spaced, one size.
struct CellRun {
    std::string name; // "txtAddr1(15)": the run's first cell
    double left;
    double top;
    // Stays 0 for a run of one cell; the second cell sets it.
    double pitch;
    double size;
    std::u32string text;
};

// Relies on one character per caption, so that a run's text length is also the number of its
// cells. An empty cell inside a column does not end the run, but it throws the following tops off
// the pitch and the expectation below fails.
std::vector<CellRun> Runs(const PreviewLayout& layout) {
    std::vector<CellRun> runs;
    std::string group;
    for (const auto& named : layout.cells()) {
        const PreviewCell& c = *named.cell;
        const std::string g = named.name.substr(0, named.name.find('('));
        if (c.caption.empty() || (g != "txtAddr1" && g != "txtAddr2" && g != "txtAddr3" && g != "txtKinmu"))
            continue;
        // A continuation keeps its group's name and differs in Left alone, so txtAddr1(10) at 2880
        // opens a new run after txtAddr1(9) at 3216.
        if (runs.empty() || group != g || runs.back().left != c.left) {
            runs.push_back({named.name, c.left, c.top, 0, c.size, c.caption});
            group = g;
            continue;
        }
        CellRun& r = runs.back();
        // The second cell defines the pitch, so the check of the top has force from the third cell
        // on.
        if (r.text.size() == 1)
            r.pitch = c.top - r.top;
        EXPECT_NEAR(c.top, r.top + r.pitch * double(r.text.size()), 1e-6) << named.name;
        EXPECT_EQ(c.size, r.size) << named.name;
        r.text += c.caption;
    }
    return runs;
}

// `setup` runs after the defaults and AddrFit are in place and before the card is shown, so it may
// override both settings and record.
struct PreviewRow {
    const char* name;
    std::function<void(Settings&, AddressRecord&)> setup;
    std::vector<CellRun> expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in a failure
// instead of its bytes.
void PrintTo(const PreviewRow& row, std::ostream* os) {
    *os << row.name;
}

// 267 twips a cell at the defaults' 15 cells; sizes scaled by 0.78 and rounded down after adding a half.
const PreviewRow kPreviewRows[] = {
    {"sixteen close up at 13 points",
     [](Settings&, AddressRecord& r) { r.Addr1 = U"東京都千代田区千代田一丁目一番地"; },
     {{"txtAddr1(0)", 3216, 1056, 267.0 * 14 / 15, 13, U"東京都千代田区千代田一丁目一番地"}}},
    {"seventeen close up at 12 points",
     [](Settings&, AddressRecord& r) { r.Addr1 = U"東京都千代田区千代田一丁目一番一号"; },
     {{"txtAddr1(0)", 3216, 1056, 267.0 * 14 / 16, 12, U"東京都千代田区千代田一丁目一番一号"}}},
    {"three columns continue the cells of line 1",
     [](Settings&, AddressRecord& r) { r.Addr1 = k32; },
     {{"txtAddr1(0)", 3216, 1056, 267, 14, U"東京都千代田区千代田"},
      {"txtAddr1(10)", 2880, 1056 + 8 * 267, 267, 14, U"一丁目一番一号"},
      {"txtAddr1(17)", 2568, 1056, 267, 14, U"グランドメゾン千代田三〇一号室"}}},
    {"six columns between the picture's columns, vertical offset kept",
     [](Settings& s, AddressRecord& r) {
         // Two millimetres at 20 twips each move the tops from 1056 to 1096. The six columns share
         // the three gaps between 3216, 2880, 2568 and 2256, 0.6 of a gap apart: 3216 - 0.6 x 336
         // = 3014.4.
         s.PrintPosV[kElemAddr] = U"2";
         r.Addr1 = r.Addr2 = r.Addr3 = kKana30;
     },
     {{"txtAddr1(0)", 3216, 1096, 267, 8, kKana30.substr(0, 15)},
      {"txtAddr1(15)", 3014.4, 1096, 267, 8, kKana30.substr(15)},
      {"txtAddr2(0)", 2817.6, 1096, 267, 8, kKana30.substr(0, 15)},
      {"txtAddr2(15)", 2630.4, 1096, 267, 8, kKana30.substr(15)},
      {"txtAddr3(0)", 2443.2, 1096, 267, 8, kKana30.substr(0, 15)},
      {"txtAddr3(15)", 2256, 1096, 267, 8, kKana30.substr(15)}}},
    {"a closed-up workplace past its twentieth cell",
     [](Settings& s, AddressRecord& r) {
         // Twenty cells at 200 twips span 19 pitches; 21 characters have 20 gaps, hence 200 x 19 /
         // 20 = 190. The size is 14 x 0.78 + 0.5 = 11.42, rounded down to 11.
         s.AddrKeta = U"20";
         s.AddrZencyo = U"120";
         s.FontSize[1] = U"14";
         r.Kinmu = U"株式会社山田商事東京支店営業部第一課第二係";
     },
     {{"txtKinmu(0)", 2256, 1056, 200.0 * 19 / 20, 11, U"株式会社山田商事東京支店営業部第一課第二係"}}},
};

class PreviewFit : public testing::TestWithParam<PreviewRow> {};

TEST_P(PreviewFit, Cells) {
    const PreviewRow& row = GetParam();
    Settings s;
    SetDefaultSettings(s, 1320, 2412);
    s.AddrFit = U"Y";
    AddressBook book;
    // A reference into the book, so what `setup` writes is what DisplayCard reads.
    AddressRecord& r = book.entry(0);
    r.Name = U"山田太郎";
    row.setup(s, r);
    PreviewLayout layout;
    layout.InitDisplay();
    layout.DisplayCard(0, book, s);
    const std::vector<CellRun> got = Runs(layout);
    // Must stop the test here, since the loop indexes `expected` by the position in `got`.
    ASSERT_EQ(got.size(), row.expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        const CellRun& e = row.expected[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(got[i].name, e.name);
        EXPECT_NEAR(got[i].left, e.left, 1e-6);
        EXPECT_NEAR(got[i].top, e.top, 1e-6);
        if (e.text.size() > 1)
            EXPECT_NEAR(got[i].pitch, e.pitch, 1e-6);
        EXPECT_EQ(got[i].size, e.size);
        EXPECT_EQ(ToUtf8(got[i].text), ToUtf8(e.text));
    }
}

// GoogleTest accepts letters, digits and underscores in a test name, so the blanks of a row's name
// become underscores. Two rows must not end up with the same name.
INSTANTIATE_TEST_SUITE_P(AddrFit, PreviewFit, testing::ValuesIn(kPreviewRows), [](const auto& info) {
    std::string name;
    for (char ch : std::string(info.param.name))
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
});

// A card shown after a long one, or with AddrFit emptied, has the picture's cells again and nothing left over.
TEST(PreviewFitCells, ContinuationsGoWithTheCardThatHadThem) {
    Settings s;
    SetDefaultSettings(s, 1320, 2412);
    s.AddrFit = U"Y";
    AddressBook book;
    book.entry(0).Addr1 = kKana30 + kKana30;
    book.entry(1).Addr1 = U"東京都千代田区";
    PreviewLayout layout;
    layout.InitDisplay();
    layout.DisplayCard(0, book, s);
    // 60 characters take 60 cells, three times the picture's 20, and the last one holds the second
    // ほ.
    EXPECT_EQ(layout.cellsIn(CellGroup::Addr1), 60);
    EXPECT_EQ(ToUtf8(layout.cell(CellGroup::Addr1, 59).caption), "ほ");
    layout.DisplayCard(1, book, s);
    EXPECT_EQ(layout.cellsIn(CellGroup::Addr1), PreviewLayout::kAddrCells);
    // Cell 16 stood in a continuation column on the long card; it has to return to the picture's
    // Left even though it is empty now.
    EXPECT_EQ(layout.cell(CellGroup::Addr1, 16).left, 3216);
    EXPECT_EQ(layout.cell(CellGroup::Addr1, 16).caption, U"");
    // Brings the continuations back first, so that the next call has to remove them because of the
    // setting and not because of a shorter address.
    layout.DisplayCard(0, book, s);
    s.AddrFit.clear();
    layout.DisplayCard(0, book, s);
    EXPECT_EQ(layout.cellsIn(CellGroup::Addr1), PreviewLayout::kAddrCells);
    EXPECT_EQ(layout.cell(CellGroup::Addr1, 19).left, 3216);
    EXPECT_EQ(layout.cell(CellGroup::Addr1, 19).caption, U"");
    // Without the fit the line is cut at 15 characters again: cell 14 holds the fifteenth kana and
    // the rest is dropped.
    EXPECT_EQ(layout.cell(CellGroup::Addr1, 14).caption, U"そ");
}

} // namespace
} // namespace varnel
