// The address books exported by other programs (tests/fixtures/data/exports) and the records each holds, worked
// out by hand: what reading one with the settings its header line gives must come to.
#pragma once

#include "data/address_book.h"
#include "text/codec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varnel::testing {

// Holds hand-made answers for a set of exported CSV files, and the comparison that checks parsed
// records against them. ExportCases pairs a file name with its expected records, and kExports ends
// in a slash so that the name can be appended directly. ExpectRecords opens no file: the caller
// reads the export first and passes the records in, with the file name serving only to label
// failures.
inline const std::string kExports = std::string(VARNEL_FIXTURES) + "/data/exports/";

// The fields are filled by position and share one type, so a swapped pair still compiles. An
// absent value is written U"", not null, because each pointer is converted to text when compared.
// The pointers own nothing; the table below gives them string literals, which last for the whole
// run.
struct Expected {
    const char32_t* name;
    const char32_t* postNo;
    const char32_t* addr1;
    const char32_t* addr2;
    const char32_t* addr3;
    const char32_t* kinmu;
    const char32_t* renmei;
};

inline void ExpectRecords(const char* file, const std::vector<AddressRecord>& records,
                          const std::vector<Expected>& expected) {
    // The count is checked first because the loop indexes records by the size of expected. On a
    // mismatch ASSERT_EQ leaves only this function, so the caller carries on.
    ASSERT_EQ(records.size(), expected.size()) << file;
    for (size_t i = 0; i < expected.size(); ++i) {
        const AddressRecord& r = records[i];
        const Expected& e = expected[i];
        // Counted from 1: index 0 of google_contacts.csv is reported as "google_contacts.csv
        // record 1".
        const std::string where = std::string(file) + " record " + std::to_string(i + 1);
        // Both sides become UTF-8 so that a failure prints readable text. The match is exact, so a
        // full-width blank differs from an ASCII one.
        EXPECT_EQ(ToUtf8(r.Name), ToUtf8(e.name)) << where;
        // Hyphens count too: 1600023 would not match 160-0023.
        EXPECT_EQ(ToUtf8(r.PostNo), ToUtf8(e.postNo)) << where;
        EXPECT_EQ(ToUtf8(r.Addr1), ToUtf8(e.addr1)) << where;
        EXPECT_EQ(ToUtf8(r.Addr2), ToUtf8(e.addr2)) << where;
        EXPECT_EQ(ToUtf8(r.Addr3), ToUtf8(e.addr3)) << where;
        EXPECT_EQ(ToUtf8(r.Kinmu), ToUtf8(e.kinmu)) << where;
        EXPECT_EQ(ToUtf8(r.Renmei), ToUtf8(e.renmei)) << where;
    }
}

// The records stand in the order the reader must return them, since they are matched by index.
struct ExportCase {
    const char* file;
    std::vector<Expected> records;
};

inline const std::vector<ExportCase>& ExportCases() {
    // Built on the first call and shared afterwards, so the returned reference stays valid between
    // calls.
    static const std::vector<ExportCase> cases = {
        {"google_contacts.csv",
         {{U"山田太郎", U"100-0001", U"東京都千代田区千代田１－２－３", U"コーポ千代田１０１", U"", U"山田商事", U""},
          {U"鈴木　一", U"541-0041", U"大阪府大阪市中央区北浜２－１", U"", U"", U"", U""}}},
        {"outlook_japanese.csv",
         {{U"佐藤花子", U"108-0075", U"東京都港区港南２－１６－１", U"品川マンション３０５", U"", U"佐藤工業", U""},
          {U"高橋　健", U"460-0008", U"愛知県名古屋市中区栄３－４－５", U"", U"", U"", U""}}},
        {"postal_service_postcards.csv",
         {{U"田中一郎", U"980-0811", U"宮城県仙台市青葉区一番町１－１", U"", U"", U"", U"　　花子"},
          {U"伊藤　学", U"060-0001", U"北海道札幌市中央区北一条西２", U"札幌ビル３階", U"", U"伊藤書店", U""}}},
        {"postcard_suite_home_mark.csv",
         {{U"木村拓也", U"150-0001", U"東京都渋谷区神宮前１－１", U"神宮前ハイツ２Ｆ", U"", U"木村デザイン",
           U"　　由美"},
          {U"小林　誠", U"812-0011", U"福岡県福岡市博多区博多駅前１－２", U"", U"小林方", U"", U""}}},
        {"postcard_suite_seven_digits.csv",
         {{U"渡辺直子", U"1600023", U"東京都新宿区西新宿２－８－１", U"", U"", U"", U"　　健一"},
          {U"中村　翔", U"7300011", U"広島県広島市中区基町１０－５２", U"基町アパート１２号", U"", U"", U""}}},
        // Its rows leave their empty trailing columns out; each is still one record.
        {"web_peer_short_rows.csv",
         {{U"松本　恵", U"390-0811", U"長野県松本市中央１－２－３", U"", U"", U"", U""},
          {U"井上大輔", U"900-0015", U"沖縄県那覇市久茂地３－１－１", U"久茂地タワー８Ｆ", U"", U"井上商会",
           U"　　美咲"},
          {U"山口　彩", U"700-0024", U"岡山県岡山市北区駅元町１－１", U"", U"", U"", U""}}},
        {"typst_package.csv",
         {{U"森美和", U"604-8005", U"京都府京都市中京区恵比須町１－１", U"", U"", U"", U""},
          {U"石井　亮", U"330-0063", U"埼玉県さいたま市浦和区高砂３－１５－１", U"", U"", U"", U""}}},
        // A blank typed between surname and given name stays as typed.
        {"google_sheet.csv",
         {{U"青木 聡", U"260-0013", U"千葉県千葉市中央区中央１－１", U"", U"", U"青木工務店", U""},
          {U"藤田 愛", U"420-0853", U"静岡県静岡市葵区追手町９－６", U"追手町ビル４Ｆ", U"", U"", U""}}},
        {"excel_address_book.csv",
         {{U"岡田 修", U"950-0087", U"新潟県新潟市中央区東大通１－１", U"", U"", U"", U""},
          {U"前田 優子", U"920-0962", U"石川県金沢市広坂１－１－１", U"広坂レジデンス２０２", U"", U"", U""}}},
        {"windows_address_book.csv",
         {{U"清水　隆", U"231-0005", U"神奈川県横浜市中区本町１－２", U"", U"", U"清水物産", U""},
          {U"林真理子", U"980-0012", U"宮城県仙台市青葉区錦町１－１", U"", U"", U"", U""}}},
    };
    return cases;
}

} // namespace varnel::testing
