// The on-screen card with several joint names (RenmeiPlus "Y"): a column of cells each, level with the given
// name, the honorifics on the name's honorific row.
#include "preview/preview_layout.h"

#include "data/address_book.h"
#include "settings/settings.h"
#include "text/codec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varnel {
namespace {

class PreviewJointNames : public ::testing::Test {
protected:
    void SetUp() override {
        SetDefaultSettings(settings, 1320, 2412);
        settings.RenmeiPlus = U"Y";
        layout.InitDisplay();
    }
    void Show(std::u32string name, std::u32string renmei) {
        book.entry(0).Name = std::move(name);
        book.entry(0).Renmei = std::move(renmei);
        layout.DisplayCard(0, book, settings);
    }
    // "caption@left,top" of the filled cells of a group.
    std::string Cells(CellGroup group) const {
        std::string out;
        for (int i = 0; i < layout.cellsIn(group); ++i) {
            const PreviewCell& c = layout.cell(group, i);
            if (c.caption.empty())
                continue;
            if (!out.empty())
                out += ' ';
            out += ToUtf8(c.caption) + "@" + std::to_string(int(c.left)) + "," + std::to_string(int(c.top));
        }
        return out;
    }

    Settings settings;
    AddressBook book;
    PreviewLayout layout;
};

// 山田太郎 with 様: NamePitch 760, the honorific row at 1224 + 4 x 760 = 4264.
TEST_F(PreviewJointNames, EachJointNameHasAColumnLevelWithTheGivenName) {
    Show(U"山田太郎", U"　　花子／　　一郎／　　奈緒美");
    EXPECT_EQ("花@1416,2744 子@1416,3504", Cells(CellGroup::Renmei));
    EXPECT_EQ("一@1032,2744 郎@1032,3504", Cells(CellGroup::Renmei2));
    // Three characters close up to the honorific row: (4264 - 2744) / 3 apart.
    EXPECT_EQ("奈@648,2744 緒@648,3250 美@648,3757", Cells(CellGroup::Renmei3));
    EXPECT_EQ("様@1800,4264", Cells(CellGroup::NameKeisyou));
    EXPECT_EQ("様@1416,4264", Cells(CellGroup::RenmeiKeisyou));
    EXPECT_EQ("様@1032,4264", Cells(CellGroup::Renmei2Keisyou));
    EXPECT_EQ("様@648,4264", Cells(CellGroup::Renmei3Keisyou));
}

TEST_F(PreviewJointNames, OwnHonorificsShowInTheirColumns) {
    // 先生 counts in the name's pitch: 3800 / 6 = 633.
    Show(U"山田太郎（先生）", U"　　花子（さま）／　　一郎（）");
    EXPECT_EQ("山田太郎", ToUtf8(layout.cell(CellGroup::Name, 0).caption + layout.cell(CellGroup::Name, 1).caption +
                                 layout.cell(CellGroup::Name, 2).caption + layout.cell(CellGroup::Name, 3).caption));
    EXPECT_EQ("先@1800,3756 生@1800,4389", Cells(CellGroup::NameKeisyou));
    EXPECT_EQ("さ@1416,3756 ま@1416,4389", Cells(CellGroup::RenmeiKeisyou));
    EXPECT_EQ("", Cells(CellGroup::Renmei2Keisyou));
    EXPECT_EQ("一@1032,2490 郎@1032,3123", Cells(CellGroup::Renmei2));
}

TEST_F(PreviewJointNames, WithTheSenderTheColumnsMoveCloserAndShrink) {
    settings.Sasidasi = U"Y";
    Show(U"山田太郎", U"　　花子／　　一郎");
    // 1800 - 384 x 0.6707 x k; 18.78 pt shows at 15 pt, 7 pt below 22 pt, so 70 twips lower.
    EXPECT_EQ("花@1542,2814 子@1542,3574", Cells(CellGroup::Renmei));
    EXPECT_EQ("一@1285,2814 郎@1285,3574", Cells(CellGroup::Renmei2));
    EXPECT_EQ(15, layout.cell(CellGroup::Renmei2, 0).size);
    // One joint name keeps its column and size.
    Show(U"山田太郎", U"　　花子");
    EXPECT_EQ("花@1416,2744 子@1416,3504", Cells(CellGroup::Renmei));
    EXPECT_EQ("", Cells(CellGroup::Renmei2));
}

TEST_F(PreviewJointNames, WithoutTheSettingTheItemIsOneJointName) {
    settings.RenmeiPlus.clear();
    Show(U"山田太郎", U"　　花子／　　一郎");
    EXPECT_EQ("", Cells(CellGroup::Renmei2));
    EXPECT_EQ("1416", std::to_string(int(layout.cell(CellGroup::Renmei, 0).left)));
    EXPECT_EQ("様@1800,4264", Cells(CellGroup::NameKeisyou));
}

TEST_F(PreviewJointNames, CellsAreNamedForTheCommandLine) {
    Show(U"山田太郎", U"　　花子／　　一郎／　　奈緒美");
    std::vector<std::string> names;
    for (const auto& named : layout.cells())
        if (!named.cell->caption.empty() && named.name.rfind("txtRenmei", 0) == 0)
            names.push_back(named.name);
    EXPECT_EQ((std::vector<std::string>{"txtRenmei(0)", "txtRenmei(1)", "txtRenmeiKeisyou(0)", "txtRenmei2(0)",
                                        "txtRenmei2(1)", "txtRenmei3(0)", "txtRenmei3(1)", "txtRenmei3(2)",
                                        "txtRenmei2Keisyou(0)", "txtRenmei3Keisyou(0)"}),
              names);
}

} // namespace
} // namespace varnel
