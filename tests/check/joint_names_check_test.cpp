// The check of a card with several joint names (RenmeiPlus "Y"): each joint name cut by itself, too many joint
// names, brackets that are no honorific, and recipient characters laid out on the sender's.
#include "check/list_check.h"

#include "data/address_book.h"
#include "settings/settings.h"
#include "text/codec.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace varnel {
namespace {

class NoGlyphFor : public GlyphCoverage {
public:
    explicit NoGlyphFor(std::u32string missing) : m_missing(std::move(missing)) {}
    bool canDraw(const std::u32string&, char32_t c) override { return m_missing.find(c) == std::u32string::npos; }

private:
    std::u32string m_missing;
};

Settings PlusSettings() {
    Settings s;
    SetDefaultSettings(s, 0, 0);
    s.RenmeiPlus = U"Y";
    return s;
}

AddressRecord Family(std::u32string renmei) {
    AddressRecord r;
    r.Name = U"山田太郎";
    r.PostNo = U"123-4567";
    r.Addr1 = U"東京都千代田区";
    r.Renmei = std::move(renmei);
    return r;
}

struct Row {
    const char* name;
    std::u32string renmei;
    std::function<void(Settings&, AddressRecord&)> change;
    // field, code, value, message (empty: not compared)
    std::vector<std::tuple<std::string, std::string, std::u32string, std::u32string>> expected;
};

const Row kRows[] = {
    {"three joint names print clean", U"　　花子／　　一郎／　　奈緒美", nullptr, {}},
    {"each joint name is cut by itself",
     U"　　花子／　　あいうえおかきくけこさ",
     nullptr,
     {{"Renmei2", "cut", U"さ", U"連名２が１０文字を超えています（１１文字）"}}},
    {"a fourth joint name is not printed",
     U"　　花子／　　一郎／　　奈緒美／　　四郎",
     nullptr,
     {{"Renmei", "joint-count", U"　　四郎", U"連名が４名あります。印刷するのは３名までです"}}},
    {"a bracket of kana that is no honorific",
     U"　　花子（さんさま）",
     nullptr,
     {{"Renmei", "honorific-unknown", U"さんさま", U"連名の「（さんさま）」は敬称として印刷されません"}}},
    {"a bracket of other text is part of the name",
     U"",
     [](Settings&, AddressRecord& r) { r.Name = U"山田商事（株）"; },
     {}},
    {"the name's own honorific is known",
     U"　　花子（さま）",
     [](Settings&, AddressRecord& r) { r.Name += U"（先生）"; },
     {}},
    // The third joint name's characters are told to it, however the others change.
    {"a character the font lacks in the third joint name",
     U"　　花子／／　　𠮷子",
     nullptr,
     {{"Renmei3", "missing-glyph", U"𠮷", U""}}},
    // Laid out with the sender: the joint name moved left onto the sender's first address line.
    {"a joint name on the sender",
     U"　　花子",
     [](Settings& s, AddressRecord&) {
         s.RenmeiPlus.clear();
         s.Sasidasi = U"Y";
         s.SasiAddr[1] = U"大阪府大阪市北区梅田";
         s.PrintPosH[2] = U"-8";
     },
     {{"Renmei", "on-sender", U"花", U"連名の１文字目「花」が差出人に重なります"}}},
    {"with the sender several joint names stay clear of it",
     U"　　花子／　　一郎／　　奈緒美",
     [](Settings& s, AddressRecord&) {
         s.Sasidasi = U"Y";
         s.SasiAddr[1] = U"大阪府大阪市北区梅田";
     },
     {}},
};

class JointNamesCheck : public testing::TestWithParam<Row> {};

TEST_P(JointNamesCheck, FindsExactlyTheProblem) {
    const Row& row = GetParam();
    Settings s = PlusSettings();
    AddressRecord r = Family(row.renmei);
    if (row.change)
        row.change(s, r);
    NoGlyphFor glyphs(U"𠮷");
    ListChecker checker(s, &glyphs);
    const std::vector<ListProblem> found = checker.checkRecord(r, 3);
    ASSERT_EQ(found.size(), row.expected.size()) << (found.empty() ? "" : ToUtf8(found.front().message));
    for (size_t i = 0; i < found.size(); ++i) {
        const auto& [field, code, value, message] = row.expected[i];
        EXPECT_EQ(std::string(ProblemFieldName(found[i].field)), field) << i;
        EXPECT_EQ(std::string(ProblemCode(found[i].kind)), code) << i;
        EXPECT_EQ(ToUtf8(found[i].value), ToUtf8(value)) << i;
        if (!message.empty())
            EXPECT_EQ(ToUtf8(found[i].message), ToUtf8(message)) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, JointNamesCheck, testing::ValuesIn(kRows), [](const auto& info) {
    std::string name;
    for (char c : std::string(info.param.name))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

// A list imported with honorific items: any bracket the card does not know came from an item and is reported.
TEST(JointNamesCheck, AnImportedHonorificTheCardDoesNotKnow) {
    Settings s = PlusSettings();
    s.InportKeisyou = U" 3";
    AddressBook book;
    book.entry(0) = Family(U"");
    book.entry(0).Name = U"山田太郎（殿下）";
    book.RecordCount.setSignPlace(1);
    for (const std::u32string kind : {U"インポート", U"個人連名"}) {
        SCOPED_TRACE(ToUtf8(kind));
        book.FileKind = kind;
        const std::vector<ListProblem> all = CheckBook(book, s, nullptr);
        const bool imported = kind == U"インポート";
        ASSERT_EQ(all.size(), imported ? 1u : 0u);
        if (imported) {
            EXPECT_EQ(all[0].kind, ProblemKind::HonorificUnknown);
            EXPECT_EQ(all[0].field, ProblemField::Name);
            EXPECT_EQ(all[0].value, U"殿下");
        }
    }
}

} // namespace
} // namespace varnel
