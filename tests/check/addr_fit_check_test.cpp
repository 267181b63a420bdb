// The list check of the address columns: characters that overlap at the settings' pitch, and with AddrFit "Y"
// a cut only where no column is left on the card.
#include "check/list_check.h"

#include "data/address_book.h"
#include "data/address_file.h"
#include "postcode/postcode_dictionary.h"
#include "settings/settings.h"
#include "text/codec.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace varnel {
namespace {

const std::u32string kKana30 = U"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほ";

Settings Defaults() {
    Settings s;
    SetDefaultSettings(s, 0, 0);
    return s;
}

AddressBook ThreeCards() {
    AddressBook book;
    for (int i = 0; i < 3; ++i) {
        book.entry(i).Name = U"山田太郎";
        book.entry(i).PostNo = U"100-0001";
        book.entry(i).Addr1 = U"東京都千代田区千代田";
    }
    book.entry(1).Kinmu = U"山田商事";
    book.RecordCount.setSignPlace(3);
    return book;
}

// "record field code message" of every problem of the book.
std::vector<std::string> Lines(const std::vector<ListProblem>& problems) {
    std::vector<std::string> out;
    for (const ListProblem& p : problems)
        out.push_back(std::to_string(p.record) + " " + std::string(ProblemFieldName(p.field)) + " " +
                      std::string(ProblemCode(p.kind)) + " " + ToUtf8(p.message));
    return out;
}

TEST(CheckOverlap, ComesFromTheSettingsOnceForTheWholeList) {
    struct Row {
        const char* name;
        std::function<void(Settings&)> change;
        std::vector<std::string> expected;
    };
    const Row rows[] = {
        {"defaults: 18 pt at 6 mm", [](Settings&) {}, {}},
        {"twenty cells: 18 pt at 4 mm",
         [](Settings& s) { s.AddrKeta = U"20"; },
         {"0 Addr1 overlap 住所の文字が重なります（４．０mm間隔に１８ポイント）"}},
        {"twenty cells over 110 mm: 6 mm again",
         [](Settings& s) {
             s.AddrKeta = U"20";
             s.AddrZencyo = U"110";
         },
         {}},
        {"a larger workplace alone",
         [](Settings& s) { s.FontSizeKinmu = U"4"; },
         {"0 Kinmu overlap 勤務先の文字が重なります（６．０mm間隔に２２ポイント）"}},
        {"sixteen cells at 16.5 pt: 5 mm",
         [](Settings& s) {
             s.AddrKeta = U"16";
             s.FontSize[1] = U"16.5";
             s.AddrZencyo = U"80";
         },
         {"0 Addr1 overlap 住所の文字が重なります（５．０mm間隔に１６．５ポイント）"}},
        {"AddrFit makes it smaller instead",
         [](Settings& s) {
             s.AddrKeta = U"20";
             s.AddrFit = U"Y";
         },
         {}},
    };
    for (const Row& row : rows) {
        Settings s = Defaults();
        row.change(s);
        EXPECT_EQ(Lines(CheckBook(ThreeCards(), s, nullptr)), row.expected) << row.name;
    }
}

TEST(CheckFit, ACutOnlyWhereNoColumnIsLeft) {
    struct Row {
        const char* name;
        std::function<void(AddressRecord&)> change;
        std::vector<std::string> expected;
    };
    const Row rows[] = {
        {"thirty-two characters continue",
         [](AddressRecord& r) { r.Addr1 = U"東京都千代田区千代田一丁目一番一号グランドメゾン千代田三〇一号室"; },
         {}},
        {"three lines of thirty take six columns", [](AddressRecord& r) { r.Addr1 = r.Addr2 = r.Addr3 = kKana30; }, {}},
        {"the eighth column is cut",
         [](AddressRecord& r) {
             r.Addr1 = kKana30 + kKana30 + kKana30;
             r.Addr2 = kKana30;
         },
         {"7 Addr2 cut 住所２が１５文字を超えています（３０文字）"}},
        {"with a workplace the sixth is cut",
         [](AddressRecord& r) {
             r.Addr1 = kKana30 + kKana30;
             r.Addr2 = kKana30;
             r.Kinmu = U"山田商事";
         },
         {"7 Addr2 cut 住所２が１５文字を超えています（３０文字）"}},
        {"a workplace longer than two extra cells",
         [](AddressRecord& r) { r.Kinmu = U"国立研究開発法人情報通信研究所企画室"; },
         {"7 Kinmu cut 勤務先が１５文字を超えています（１８文字）"}},
    };
    Settings s = Defaults();
    s.AddrFit = U"Y";
    ListChecker checker(s, nullptr);
    for (const Row& row : rows) {
        AddressRecord r = ThreeCards().entry(0);
        row.change(r);
        EXPECT_EQ(Lines(checker.checkRecord(r, 7)), row.expected) << row.name;
    }
}

// Characters that overlap, leave the card or land on the postcode boxes are told to the field whose column they
// stand in, however far the line before it continued.
TEST(CheckFit, PlacementsAreToldToTheirFieldByTheirTag) {
    Settings s = Defaults();
    s.AddrFit = U"Y";
    s.PrintPosV[kElemAddr] = U"-10";
    AddressRecord r = ThreeCards().entry(0);
    r.Addr1 = kKana30.substr(0, 25);
    r.Addr2 = U"東町メゾン１０１";
    // Line 1 starts on the boxes at x 80, its continuation at x 72 is bottom-aligned and clear of them, and
    // line 2 at x 64 starts on them again. Emptying line 1 would move line 2 to x 80.
    EXPECT_EQ(Lines(ListChecker(s, nullptr).checkRecord(r, 1)),
              (std::vector<std::string>{"1 Addr1 on-postcode-boxes 住所１の１文字目「あ」が郵便番号の枠に重なります",
                                        "1 Addr2 on-postcode-boxes 住所２の１文字目「東」が郵便番号の枠に重なります"}));
}

// A list typed as people type it: the whole address in line 1, a building and a room in line 2. Cut at the
// column's end almost every card loses characters; with AddrFit none does and none overlaps.
TEST(CheckFit, AddressesAsPeopleTypeThemAllFit) {
    const ReadResult read = ReadAddressRecordsFromFile(
        std::string(VARNEL_FIXTURES) + "/check/addresses_as_people_type_them.csv", U"個人標準", {});
    ASSERT_EQ(read.status, ReadStatus::Ok);
    ASSERT_EQ(read.records.size(), 120u);
    AddressBook book;
    StoreReadRecords(book, read.records);
    PostcodeDictionary dictionary;
    dictionary.load(VARNEL_POSTCODE_TABLE);
    const PostcodeDictionary* const dictionaries[] = {nullptr, &dictionary};
    for (const PostcodeDictionary* postcodes : dictionaries) {
        Settings s = Defaults();
        int cutCards = 0;
        for (const ListProblem& p : CheckBook(book, s, nullptr, postcodes))
            cutCards += p.kind == ProblemKind::Cut && p.field == ProblemField::Addr1;
        EXPECT_GE(cutCards, 90);
        s.AddrFit = U"Y";
        for (const ListProblem& p : CheckBook(book, s, nullptr, postcodes))
            EXPECT_TRUE(p.kind != ProblemKind::Cut && p.kind != ProblemKind::Overlap)
                << p.record << " " << ToUtf8(p.message);
    }
}

} // namespace
} // namespace varnel
