// Several joint names in the one joint-name item: how it splits and joins, the honorific of one's own in a
// trailing bracket, a list read and written with them, and an export's joint-name and honorific columns imported.
#include "data/joint_names.h"

#include "check/list_shape.h"
#include "data/address_file.h"
#include "data/import_headings.h"
#include "settings/settings.h"
#include "support/temp_dir.h"
#include "text/codec.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace varnel {
namespace {

const std::string kData = std::string(VARNEL_FIXTURES) + "/data/";

TEST(JointNames, SplitAtEitherSlashKeepingAFourthInTheThird) {
    struct Row {
        std::u32string item;
        std::vector<std::u32string> parts;
        size_t count;
    };
    const Row rows[] = {
        {U"", {}, 0},
        {U"　　花子", {U"　　花子"}, 1},
        {U"　　花子／　　一郎", {U"　　花子", U"　　一郎"}, 2},
        {U"　　花子/　　一郎", {U"　　花子", U"　　一郎"}, 2},
        {U"／　　一郎", {U"", U"　　一郎"}, 2},
        {U"a／b／c／d／e", {U"a", U"b", U"c／d／e"}, 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(ToUtf8(row.item));
        EXPECT_EQ(SplitJointNames(row.item), row.parts);
        EXPECT_EQ(JointNameParts(row.item), row.count);
    }
    EXPECT_EQ(PrintedJointPart(U"c／d／e"), U"c");
    EXPECT_EQ(JoinJointNames({U"　　花子", U"", U""}), U"　　花子");
    EXPECT_EQ(JoinJointNames({U"", U"　　一郎"}), U"／　　一郎");
}

TEST(JointNames, OwnHonorificInATrailingBracket) {
    struct Row {
        std::u32string text;
        std::u32string name;
        bool has;
        std::u32string honorific;
        std::u32string unknown;
    };
    const Row rows[] = {
        {U"山田太郎（先生）", U"山田太郎", true, U"先生", U""},
        {U"　　花子(さま)", U"　　花子", true, U"さま", U""},
        {U"　　一郎（）", U"　　一郎", true, U"", U""},
        {U"山田様方（様方）", U"山田様方", true, U"様方", U""},
        {U"鈴木（さん）　", U"鈴木", true, U"さん", U""},
        {U"山田商事（株）", U"山田商事（株）", false, U"", U""},
        {U"　　花子（さんさま）", U"　　花子（さんさま）", false, U"", U"さんさま"},
        {U"（先生）の家", U"（先生）の家", false, U"", U""},
        {U"山田太郎", U"山田太郎", false, U"", U""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(ToUtf8(row.text));
        const OwnHonorific own = SplitOwnHonorific(row.text);
        EXPECT_EQ(own.name, row.name);
        EXPECT_EQ(own.has, row.has);
        EXPECT_EQ(own.text, row.honorific);
        EXPECT_EQ(UnknownHonorificBracket(row.text), row.unknown);
    }
}

// The record keeps the item as the list has it ("/" made "／" as every field is made full width), so writing the
// list back gives the item joined by "／".
TEST(JointNames, AListReadsAndWritesTheItemWhole) {
    const ReadResult read = ReadAddressRecordsFromFile(kData + "joint_names_slash_and_four.csv", U"個人連名", {});
    ASSERT_EQ(read.records.size(), 2u);
    EXPECT_EQ(SplitJointNames(read.records[0].Renmei), (std::vector<std::u32string>{U"　　花子", U"　　一郎"}));
    EXPECT_EQ(SplitJointNames(read.records[1].Renmei),
              (std::vector<std::u32string>{U"　　花子", U"　　一郎", U"　　奈緒美／　　四郎"}));

    AddressBook book;
    book.FileKind = U"個人連名";
    StoreReadRecords(book, read.records);
    const std::filesystem::path dir = testing_support::MakeUniqueTempDir("varnel-joint");
    const std::string out = (dir / "out.csv").string();
    ASSERT_EQ(WriteAddressFile(book, 2, out), WriteStatus::Ok);
    std::ifstream in(out, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(
        ToUtf8(DecodeFileText(bytes)),
        "\"山田太郎\",\"100-0001\",\"東京都千代田区\",\"\",\"\",\"　　花子／　　一郎\"\r\n"
        "\"山田太郎\",\"100-0001\",\"東京都千代田区\",\"\",\"\",\"　　花子／　　一郎／　　奈緒美／　　四郎\"\r\n");
    std::filesystem::remove_all(dir);
}

// An export with 姓, 名, 敬称, 連名1-3 and 敬称(連名1-3): the header sets the import up, and each record gets its
// joint names level with the given name and every honorific in brackets after its name. A joint name with the
// addressee's surname loses it; another surname stays whole.
TEST(JointNames, AnExportsJointNameAndHonorificColumnsImport) {
    std::u32string text;
    ASSERT_TRUE(ReadListText(kData + "export_family_joint_names_honorifics.csv", text));
    const std::optional<InportHeaderColumns> columns = InportValuesFromHeader(FirstLineItems(text));
    ASSERT_TRUE(columns);
    EXPECT_EQ(columns->joint, (InportJointItems{U" 3", U" 7", U" 8", U" 9,10,11"}));
    Settings s;
    SetDefaultSettings(s, 0, 0);
    s.InportCols = InportColsFromHeader(*columns);
    StoreInportJointItems(columns->joint, s);

    struct Row {
        const char* name;
        std::u32string renmeiPlus;
        std::vector<std::pair<std::u32string, std::u32string>> records; // Name, Renmei
    };
    const Row rows[] = {
        {"several joint names",
         U"Y",
         {{U"山田太郎（先生）", U"　　花子（様）／　　一郎（くん）／　　奈緒美（ちゃん）"},
          {U"藤田　学（様）", U"　　恵（さん）／佐藤 健（殿下）"}}},
        {"without the setting the first joint name only", U"", {{U"山田太郎", U"　　花子"}, {U"藤田　学", U"　　恵"}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        s.RenmeiPlus = row.renmeiPlus;
        const ReadResult read =
            ReadAddressRecords(WithoutFirstLine(text), U"インポート", s.InportCols, true, {}, InportJointItemsOf(s));
        ASSERT_EQ(read.records.size(), row.records.size());
        for (size_t i = 0; i < row.records.size(); ++i) {
            EXPECT_EQ(ToUtf8(read.records[i].Name), ToUtf8(row.records[i].first)) << i;
            EXPECT_EQ(ToUtf8(read.records[i].Renmei), ToUtf8(row.records[i].second)) << i;
        }
    }
}

TEST(JointNames, HonorificItemsWithCommasBetween) {
    EXPECT_EQ(RenmeiKeisyouItemsOfText(U" 12,,14"), (InportRenmeiKeisyouItems{12, 0, 14}));
    EXPECT_EQ(RenmeiKeisyouItemsText({12, 0, 14}), U" 12,,14");
    EXPECT_EQ(RenmeiKeisyouItemsText({0, 0, 0}), U"");
    EXPECT_EQ(TypedRenmeiKeisyouItems(U"１２，１３"), (InportRenmeiKeisyouItems{12, 13, 0}));
    EXPECT_EQ(TypedRenmeiKeisyouItems(U"1,2,3,4"), std::nullopt);
    EXPECT_EQ(TypedRenmeiKeisyouItems(U"x"), std::nullopt);
}

} // namespace
} // namespace varnel
