// The sent/received record: the season of a day, the key a person is found by, the file's lines and the words
// of an import's notes that say no card this year.
#include "data/send_record.h"

#include "data/file_io.h"
#include "support/non_regular_files.h"
#include "support/temp_dir.h"
#include "text/codec.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace varnel {
namespace {

const std::string kFixtures = std::string(VARNEL_FIXTURES) + "/data/";

// A season bears the number of the year whose January falls in it: 30 September 2026 is still
// 2026, 1 October 2026 is already 2027, and 5 January 2027 stays in 2027.
TEST(SendRecord, TheSeasonOfADayBeginsOnTheFirstOfOctober) {
    const struct {
        CalendarDay day;
        int season;
    } cases[] = {{{2026, 9, 30}, 2026}, {{2026, 10, 1}, 2027}, {{2026, 12, 31}, 2027}, {{2027, 1, 5}, 2027}};
    for (const auto& c : cases)
        EXPECT_EQ(SendSeason(c.day), c.season) << ToUtf8(DayText(c.day));
    EXPECT_EQ(ToUtf8(DayText({2026, 1, 5})), "2026-01-05");
}

// Three spellings of the name are crossed with three of the postcode, and each of the nine pairs
// must give the same key. The key made from an AddressRecord has to agree with the one made from
// two strings, or marks stored one way would not be found the other way.
TEST(SendRecord, BlanksWidthsAndTheHyphenMakeNoOtherPerson) {
    const SendKey expected(U"山田太郎", U"1234567");
    for (const char32_t* name : {U"山田　太郎", U" 山田太郎", U"山田太郎"})
        for (const char32_t* postNo : {U"123-4567", U"1234567", U"１２３－４５６７"}) {
            EXPECT_EQ(SendKey(name, postNo), expected) << ToUtf8(name) << " " << ToUtf8(postNo);
            AddressRecord record;
            record.Name = name;
            record.PostNo = postNo;
            EXPECT_EQ(SendKey(record), expected);
        }
    EXPECT_EQ(ToUtf8(expected.postNo), "1234567");
    // The name is the same and only the last digit differs, so the postcode alone is enough to
    // make another person.
    EXPECT_NE(SendKey(U"山田太郎", U"1234568"), expected);
}

// Comparing bytes and not just records also pins the line order, the order of the marks within a
// line and the encoding. The mark ☆ has no constant here and must survive parsing and writing.
TEST(SendRecord, AFileItWroteReadsBackToTheSameBytesWithMarksItDoesNotKnow) {
    std::string bytes;
    ASSERT_EQ(ReadFileBytes(kFixtures + "send_record_with_unknown_mark.csv", bytes), ReadFileStatus::Ok);
    SendRecords records;
    ASSERT_TRUE(records.parse(DecodeFileText(bytes)));
    const SendKey yamada(U"山田太郎", U"1234567");
    EXPECT_EQ(ToUtf8(records.marks(yamada, U"2027")), "出☆");
    EXPECT_EQ(SendRecordFileBytes(records), bytes);

    // A change elsewhere keeps the unknown mark, and so does setting one it has already.
    records.addMark(yamada, U"2027", kMarkReceived);
    // The sent mark is there already, so no second 出 appears, but the day given with it is still
    // stored. The received mark goes to the end, which turns 出☆ into 出☆受.
    records.addMark(yamada, U"2027", kMarkSent, U"2026-12-22");
    EXPECT_EQ(ToUtf8(records.marks(yamada, U"2027")), "出☆受");
    EXPECT_EQ(ToUtf8(records.day(yamada, U"2027")), "2026-12-22");
    SendRecords again;
    ASSERT_TRUE(again.parse(records.fileText()));
    EXPECT_EQ(again, records);
}

// The season is the first column of a line but the last sort key. 山 has a lower code than 鈴,
// 1234500 comes before 1234567, and `*` comes before the digits of 2027, so the every-season line
// precedes the dated one.
TEST(SendRecord, LinesAreSortedByNamePostcodeAndSeason) {
    SendRecords records;
    records.addMark(SendKey(U"鈴木一郎", U"3456789"), U"2027", kMarkMourning);
    records.addMark(SendKey(U"山田太郎", U"1234567"), U"2027", kMarkSent, U"2026-12-20");
    records.addMark(SendKey(U"山田太郎", U"1234567"), kEverySeason, kMarkStop);
    records.addMark(SendKey(U"山田太郎", U"1234500"), U"2026", kMarkReceived);
    EXPECT_EQ(ToUtf8(records.fileText()), "\"送受信記録\",\"1\"\r\n"
                                          "\"2026\",\"山田太郎\",\"1234500\",\"受\",\"\"\r\n"
                                          "\"*\",\"山田太郎\",\"1234567\",\"止\",\"\"\r\n"
                                          "\"2027\",\"山田太郎\",\"1234567\",\"出\",\"2026-12-20\"\r\n"
                                          "\"2027\",\"鈴木一郎\",\"3456789\",\"喪\",\"\"\r\n");
}

// Marks are stored under a season's text, while the question is asked with a season's number. The
// stop mark sits under kEverySeason and so answers for 2027 and 2040 alike.
TEST(SendRecord, MourningHoldsForItsSeasonAndStopForEvery) {
    SendRecords records;
    const SendKey sato(U"佐藤花子", U"2345678");
    const SendKey suzuki(U"鈴木一郎", U"3456789");
    records.addMark(suzuki, U"2027", kMarkMourning);
    records.addMark(sato, kEverySeason, kMarkStop);
    EXPECT_EQ(records.notToSendMark(suzuki, 2027), kMarkMourning);
    EXPECT_FALSE(records.NotToSend(suzuki, 2028)) << "a mourning mark is for its own season";
    EXPECT_EQ(records.notToSendMark(sato, 2027), kMarkStop);
    EXPECT_EQ(records.notToSendMark(sato, 2040), kMarkStop);
    // This was the only mark on that line, so the line itself goes and just the mourning line of
    // the other person is counted.
    records.removeMark(sato, kEverySeason, kMarkStop);
    EXPECT_FALSE(records.NotToSend(sato, 2027));
    EXPECT_EQ(records.size(), 1u) << "a line left without marks goes";
}

// The 2026 line has no counterpart under the new key and moves as it is. For 2027 both keys have a
// line: the moved 受 joins the 出 already there, and the day stored there stays, as the moved line
// has none.
TEST(SendRecord, AMovedKeyTakesEverySeasonAndJoinsTheMarksThere) {
    SendRecords records;
    const SendKey before(U"山田太郎", U"1234567");
    const SendKey after(U"山田太郎", U"7654321");
    records.addMark(before, U"2026", kMarkSent, U"2025-12-20");
    records.addMark(before, U"2027", kMarkReceived);
    records.addMark(after, U"2027", kMarkSent, U"2026-12-20");
    records.moveKey(before, after);
    EXPECT_EQ(records.marks(before, U"2026"), U"");
    EXPECT_EQ(ToUtf8(records.marks(after, U"2026")), "出");
    EXPECT_EQ(ToUtf8(records.marks(after, U"2027")), "出受");
    EXPECT_EQ(ToUtf8(records.day(after, U"2027")), "2026-12-20");
}

// The suffix goes between the stem and the extension. A CSV extension keeps its case, any other or
// none becomes `.csv`, and the dot in the folder `u.d` is not taken for the start of an extension.
TEST(SendRecord, TheFileIsNamedAfterTheListBesideIt) {
    const struct {
        const char* list;
        const char* record;
    } cases[] = {
        {"/home/u/年賀状.csv", "/home/u/年賀状-送受信.csv"},
        {"/home/u/LIST.CSV", "/home/u/LIST-送受信.CSV"},
        {"list", "list-送受信.csv"},
        {"/home/u/住所録.xlsx", "/home/u/住所録-送受信.csv"},
        {"/home/u.d/list", "/home/u.d/list-送受信.csv"},
        {"/home/u/年賀状-送受信.csv", ""}, // a record file keeps none of its own
    };
    for (const auto& c : cases)
        EXPECT_EQ(SendRecordPath(c.list), c.record) << c.list;
}

// The three texts are an ordinary address line, the right title with a second field other than the
// `1` that fileText() writes, and nothing at all. One mark is set beforehand so that a parse that
// cleared the records before failing would show.
TEST(SendRecord, OnlyAFileThatBeginsWithItsTitleIsRead) {
    for (const char32_t* text :
         {U"\"山田太郎\",\"123-4567\",\"東京都\",\"\",\"\"\r\n", U"\"送受信記録\",\"2\"\r\n", U""}) {
        SendRecords records;
        records.addMark(SendKey(U"山田太郎", U"1234567"), U"2027", kMarkSent);
        const SendRecords before = records;
        EXPECT_FALSE(records.parse(text)) << ToUtf8(text);
        EXPECT_EQ(records, before);
    }
}

TEST(SendRecord, NothingButARegularFileIsReadOrReplaced) {
    const std::filesystem::path dir = testing_support::MakeUniqueTempDir("send-record");
    for (const testing_support::SpecialFile& special : testing_support::MakeSpecialFiles(dir)) {
        SendRecords records;
        // Starts as Ok so that NotRegular can only have come from the call itself.
        SendReadStatus read = SendReadStatus::Ok;
        EXPECT_TRUE(
            testing_support::ReturnsPromptly([&] { read = ReadSendRecordFile(special.path, records); }, special.path))
            << special.name;
        EXPECT_EQ(read, SendReadStatus::NotRegular) << special.name;
        records.addMark(SendKey(U"山田太郎", U"1234567"), U"2027", kMarkSent);
        EXPECT_NE(WriteSendRecordFile(special.path, records), WriteFileStatus::Ok) << special.name;
    }
    // A write that replaced its target would have turned this folder into a file. The checks in
    // the loop do not abort the test, so the removal of the temporary folder below is still
    // reached.
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder.csv"));
    std::filesystem::remove_all(dir);
}

// The notes are split into parts at commas, 、 and blanks, and a part must begin with the word:
// 喪中確認 gives 喪中, but 今年は送らない gives nothing. 済 is stricter and must be the whole part, so 済み does
// not count. An empty result means that no word was found.
TEST(SendRecord, NotesThatSayNoCardThisYear) {
    const struct {
        const char32_t* notes;
        const char32_t* word;
    } cases[] = {
        {U"喪中確認, 済", U"喪中"},
        {U"済", U"済"},
        {U"年賀、保留中", U"保留"},
        {U"年賀　欠礼", U"欠礼"},
        {U"今年は送らない", U""}, // the word begins no part
        {U"送らない", U"送らない"},
        {U"返済", U""},
        {U"済み", U""}, // 済 only as a word of its own
        {U"年賀", U""},
        {U"", U""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToUtf8(NotesStopWord(c.notes)), ToUtf8(c.word)) << ToUtf8(c.notes);
}

} // namespace
} // namespace varnel
