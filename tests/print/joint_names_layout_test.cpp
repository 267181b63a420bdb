// Several joint names on one card (RenmeiPlus "Y"): each level with the given name, every honorific on one row,
// the columns closer together with the sender on.
#include "print/print_engine.h"

#include "data/address_book.h"
#include "settings/settings.h"
#include "text/codec.h"
#include "text/number_text.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>

namespace varnel {
namespace {

// Builds a new value on every call, so a case can edit its settings without touching another case.
// The expected numbers also lean on the defaults set here, such as the 90 mm that the name and
// honorific share.
Settings PlusSettings() {
    Settings s;
    SetDefaultSettings(s, 0, 0);
    s.RenmeiPlus = U"Y";
    return s;
}

// "y:text" of every placement in the column at x, in list order; with sizes, "y:text@points".
std::string Column(const std::vector<TextPlacement>& list, float x, bool sizes = false) {
    std::string out;
    for (const TextPlacement& p : list) {
        // The exact float comparison works because the columns asked for are whole millimetres.
        // SenderOnNarrowsTheColumns has fractional columns, so it selects by field and compares
        // with a tolerance.
        if (p.x != x)
            continue;
        if (!out.empty())
            out += ' ';
        out += ShortFloatText(p.y) + ":" + ToUtf8(p.text);
        if (sizes)
            out += "@" + ShortFloatText(p.fontSize);
    }
    return out;
}

// One table row reads back one column, so a card with several joint names takes a row per column.
// An empty expected string demands that nothing stands at that x.
struct JointCase {
    const char* name;
    const char32_t* fullName;
    const char32_t* renmei;
    std::function<void(Settings&)> setup;
    float x;
    std::string expected;
    bool sizes = false;
};

std::ostream& operator<<(std::ostream& os, const JointCase& c) {
    return os << c.name;
}

const auto kNoSetup = [](Settings&) {};

// Four name characters and 様 share 90 mm, which gives a pitch of 18 and the rows 17, 35, 53, 71
// and 89. Two leading blanks put a joint name level with the third cell, at 53, and each further
// joint name lies 10 mm to the left. Three characters divide the 36 mm between 53 and 89 into
// steps of 12.
const JointCase kJointCases[] = {
    {"two joint names: the name keeps its column", U"山田太郎", U"　　花子／　　一郎", kNoSetup, 45,
     "17:山 35:田 53:太 71:郎 89:様"},
    {"two joint names: the first beside the given name", U"山田太郎", U"　　花子／　　一郎", kNoSetup, 35,
     "53:花 71:子 89:様"},
    {"two joint names: the second one column further", U"山田太郎", U"　　花子／　　一郎", kNoSetup, 25,
     "53:一 71:郎 89:様"},
    {"a typed slash splits as well", U"山田太郎", U"　　花子/　　一郎", kNoSetup, 25, "53:一 71:郎 89:様"},
    {"third joint name closes up to the honorific row", U"山田太郎", U"　　花子／　　一郎／　　奈緒美", kNoSetup, 15,
     "53:奈 65:緒 77:美 89:様"},
    {"a fourth part stays in the third and prints only up to it", U"山田太郎",
     U"　　花子／　　一郎／　　奈緒美／　　四郎", kNoSetup, 15, "53:奈 65:緒 77:美 89:様"},
    {"a fourth part gets no column", U"山田太郎", U"　　花子／　　一郎／　　奈緒美／　　四郎", kNoSetup, 5, ""},
    {"given name in its own column and one character", U"藤田　学", U"　　恵", kNoSetup, 35, "71:恵 89:様"},
    {"two characters after a one-character given name close up and shrink", U"藤田　学", U"　　恵子", kNoSetup, 35,
     "71:恵@27 80:子@27 89:様@28", true},
    {"own honorifics: the name's counts in its pitch", U"山田太郎（先生）", U"　　花子（さま）", kNoSetup, 45,
     "17:山 32:田 47:太 62:郎 77:先 92:生"},
    {"own honorifics: the joint name's on the same row", U"山田太郎（先生）", U"　　花子（さま）", kNoSetup, 35,
     "47:花 62:子 77:さ 92:ま"},
    {"an empty bracket prints no honorific", U"山田太郎", U"　　花子／　　一郎（）", kNoSetup, 25, "53:一 71:郎"},
    {"a bracket of other text is part of the name", U"山田太郎", U"（株）", kNoSetup, 35, "17:（ 35:株 53:） 89:様"},
    {"a full name of its own starts at the top", U"山田太郎", U"佐藤恵", kNoSetup, 35, "17:佐 35:藤 53:恵 89:様"},
    {"Keisyou 8 leaves only the own honorific", U"山田太郎", U"　　花子（くん）／　　一郎",
     [](Settings& s) { s.Keisyou = U"8"; }, 35, "61:花 83:子 105:く 127:ん"},
    {"the joint name follows the name's offsets", U"山田太郎", U"　　花子",
     [](Settings& s) {
         // The name's offsets carry over to the joint name: x goes from 35 to 34 and the first
         // character from 53 to 54. The honorific shares the new x but stays on row 89.
         s.PrintPosH[2] = U"-1";
         s.PrintPosV[2] = U"1";
     },
     34, "54:花 72:子 89:様"},
    {"without RenmeiPlus the bracket prints as text", U"山田太郎（先生）", U"",
     [](Settings& s) { s.RenmeiPlus.clear(); }, 45, "17:山 27:田 37:太 47:郎 57:（ 67:先 77:生 87:） 97:様"},
};

class JointNames : public testing::TestWithParam<JointCase> {};

TEST_P(JointNames, Layout) {
    const JointCase& c = GetParam();
    Settings s = PlusSettings();
    c.setup(s);
    AddressRecord r;
    r.Name = std::u32string(c.fullName);
    r.Renmei = std::u32string(c.renmei);
    EXPECT_EQ(c.expected, Column(PrintCard(r, {}, s), c.x, c.sizes));
}

// GoogleTest accepts only letters, digits and underscores here, and the results must stay unique.
// The cast is needed because isalnum is undefined for negative char values.
INSTANTIATE_TEST_SUITE_P(PrintCard, JointNames, testing::ValuesIn(kJointCases), [](const auto& info) {
    std::string name;
    for (char ch : std::string(info.param.name))
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
});

// The pending text replaces the record's Renmei as a whole, so 次郎 must not show, and it is split
// at the slash into columns 35 and 25 like a stored one.
TEST(JointNames, PendingSimpleJointNameTakesTheSameForm) {
    const Settings s = PlusSettings();
    AddressRecord r;
    r.Name = U"山田太郎";
    r.Renmei = U"　　次郎";
    const auto list = PrintCard(r, U"　　花子／　　一郎", s);
    EXPECT_EQ("53:花 71:子 89:様", Column(list, 35));
    EXPECT_EQ("53:一 71:郎 89:様", Column(list, 25));
}

// With the sender on, two or more joint names move closer so that the last stands right of the sender's first
// address column; their sizes and the honorific's shift scale with the step, each character kept centred.
TEST(JointNames, SenderOnNarrowsTheColumns) {
    struct Row {
        const char32_t* renmei;
        std::vector<double> xs;
        double size;
        double drop;
    };
    // With two joint names the step from x 45 shrinks from 10 to 6.7069 mm. The size follows, 28 *
    // 0.67069 = 18.7794 points, and half the lost em, 9.2206 * 25.4 / 72 / 2 = 1.6264 mm, is the
    // drop that keeps each character centred in its cell.
    const Row rows[] = {
        {U"　　花子", {35}, 28, 0},
        {U"　　花子／　　一郎", {38.2931, 31.5861}, 18.7794, 1.6264},
        {U"　　花子／　　一郎／　　奈緒", {40.5287, 36.0574, 31.5861}, 12.5196, 2.7306},
    };
    Settings s = PlusSettings();
    s.Sasidasi = U"Y";
    for (const Row& row : rows) {
        SCOPED_TRACE(ToUtf8(std::u32string(row.renmei)));
        AddressRecord r;
        r.Name = U"山田太郎";
        r.Renmei = std::u32string(row.renmei);
        const auto list = PrintCard(r, {}, s);
        for (size_t k = 0; k < row.xs.size(); ++k) {
            // Counting up from Renmei relies on the joint name fields being consecutive
            // enumerators.
            const PlacedField field = PlacedField(size_t(PlacedField::Renmei) + k);
            std::vector<TextPlacement> column;
            for (const TextPlacement& p : list)
                if (p.field == field)
                    column.push_back(p);
            ASSERT_EQ(3u, column.size()) << k; // two characters and the honorific
            for (const TextPlacement& p : column) {
                EXPECT_NEAR(row.xs[k], p.x, 0.001) << ToUtf8(p.text);
                EXPECT_NEAR(row.size, p.fontSize, 0.001) << ToUtf8(p.text);
            }
            EXPECT_NEAR(53 + row.drop, column[0].y, 0.001);
            EXPECT_NEAR(71 + row.drop, column[1].y, 0.001);
            EXPECT_NEAR(89 + row.drop, column[2].y, 0.001);
        }
    }
}

// The result is a zero-based cell. The second argument, the joint name's count of leading blanks,
// decides only when the name has no blank of its own.
TEST(JointNames, GivenNameCell) {
    EXPECT_EQ(3u, GivenNameCell(U"藤田　学", 2)); // the name's own blank wins over the joint name's
    EXPECT_EQ(2u, GivenNameCell(U"山田太郎", 2));
    EXPECT_EQ(0u, GivenNameCell(U"山田太郎", 0));
    EXPECT_EQ(1u, GivenNameCell(U"山田", 5)); // never past the name's last cell
}

} // namespace
} // namespace varnel
