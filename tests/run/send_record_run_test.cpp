// Print and range printing with the sent/received record beside the list: records marked 喪中 or 送らない are
// asked about or passed over, every printed card sets 出 with its day, and the file is written as it should
// be, or not at all where it must not be.
#include "run/print_run.h"

#include "app/program_state.h"
#include "data/file_io.h"
#include "editor/record_editor.h"
#include "print/print_engine.h"
#include "settings/settings.h"
#include "support/journal_target.h"
#include "support/private_mount.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"
#include "text/codec.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace varnel {
namespace {

namespace fs = std::filesystem;
using testing::JournalTarget;
using testing::ScriptedHost;

const std::string kFiveRecords = std::string(VARNEL_FIXTURES) + "/app/five_records.csv";
// Record 3 of five_records.csv.
const std::u32string kThirdInMourning = U"\"送受信記録\",\"1\"\r\n\"2027\",\"鈴木一郎\",\"3456789\",\"喪\",\"\"\r\n";

// The temporary stream is flushed and closed at the end of the statement, so the whole file is on
// disk before the next call opens it.
void WriteText(const fs::path& path, std::u32string_view text) {
    std::ofstream(path, std::ios::binary) << EncodeForFile(text);
}

// Raw bytes rather than parsed records, so that even a rewrite holding the same marks would show
// up if a single byte differed.
std::string Bytes(const fs::path& path) {
    std::string bytes;
    ReadFileBytes(path.string(), bytes);
    return bytes;
}

// A print run over a list in a folder of its own, today 20 December 2026 (season 2027).
struct SendRun {
    // Needs an existing folder, because the body copies the five-record list into it. No record
    // file is made here: a test that wants one writes it before open().
    explicit SendRun(const fs::path& folder, std::function<void(const std::string&)> onUnexpected)
        : dir(folder), list((dir / "年賀状.csv").string()), record((dir / "年賀状-送受信.csv").string()),
          host(std::move(onUnexpected)), run(state.book, state.settings, state.preview, host, target) {
        // Sousin is set after the defaults so that they cannot replace it. With it empty the run
        // neither reads nor writes the record file.
        SetDefaultSettings(state.settings, 1320, 2412);
        state.settings.Sousin = U"Y";
        state.preview.InitDisplay();
        // A fixed day keeps the season and the day written beside 出 the same on every run of the
        // tests.
        run.sendRecord().setToday([] { return CalendarDay{2026, 12, 20}; });
        fs::copy_file(kFiveRecords, list, fs::copy_options::overwrite_existing);
    }
    // The host answers from a script, so the path has to be queued before the run asks for it.
    // Messages that opening may bring have to be queued by the caller beforehand too.
    void open() {
        host.expectOpen(list);
        run.OpenAddressFile(file_kind::Kojin);
    }
    // Reads the file afresh instead of asking the run, so a mark that was only kept in memory is
    // not taken for a saved one.
    SendRecords onFile() const {
        SendRecords read;
        EXPECT_EQ(ReadSendRecordFile(record, read), SendReadStatus::Ok);
        return read;
    }
    // Finds which record a document shows by rendering each entry again and comparing it with the
    // first page. The result counts from 1, so a match with entry(2) gives 3, and 0 means no
    // record matches. The rendering uses no joint name, so a card printed with one has to be
    // compared directly.
    int printed(size_t document) const {
        for (int i = 0; i < state.book.RecordCount.value(); ++i) {
            if (PrintCard(state.book.entry(i), {}, state.settings) == target.documents.at(document).pages.at(0))
                return i + 1;
        }
        return 0;
    }
    // Record numbers in the order of printing, taking one document per card.
    std::vector<int> printedRecords() const {
        std::vector<int> records;
        for (size_t d = 0; d < target.documents.size(); ++d)
            records.push_back(printed(d));
        return records;
    }

    // The order of these members matters: list and record are built from dir, and run is handed
    // the state, host and target, so it comes last and is destroyed first.
    fs::path dir;
    std::string list;
    std::string record;
    ProgramState state;
    ScriptedHost host;
    JournalTarget target;
    PrintRun run;
};

class SendRecordRunTest : public ::testing::Test {
protected:
    SendRecordRunTest()
        : m_dir(testing_support::MakeUniqueTempDir("send-run")),
          s(m_dir, [](const std::string& what) { ADD_FAILURE() << what; }) {}
    ~SendRecordRunTest() override { fs::remove_all(m_dir); }
    // An expected question or message that never came fails the test here, so each expect call is
    // also a check that the dialog was shown.
    void TearDown() override { EXPECT_EQ(s.host.unanswered(), std::vector<std::string>{}); }

    // Takes a record number counted from 1, while entry() counts from 0: key(3) is entry(2). The
    // key comes from the book as it is now, so after an edit or a reordering the same number can
    // give another key.
    SendKey key(int record) const { return SendKey(s.state.book.entry(record - 1)); }

    // Declared before s, which is built inside this folder.
    fs::path m_dir;
    SendRun s;
};

TEST_F(SendRecordRunTest, ARangePassesOverTheMourningRecordAndSetsSentOnTheOthers) {
    WriteText(s.record, kThirdInMourning);
    s.open();
    std::vector<std::pair<int, int>> progress;
    s.host.expectMessage(SendRecordWrittenMessage(s.record)); // once the run has ended
    // The total counts only the cards to be printed: five records less the one in mourning gives
    // 4, and the steps run from 1 to 4 with no gap at record 3.
    s.run.PrintRange(1, 5, [&](int done, int total) {
        progress.emplace_back(done, total);
        EXPECT_EQ(s.host.messages.size(), 0u) << "no message while the range runs";
        return true;
    });
    EXPECT_EQ(s.printedRecords(), (std::vector<int>{1, 2, 4, 5}));
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{1, 4}, {2, 4}, {3, 4}, {4, 4}}));
    EXPECT_EQ(s.state.book.PrintCount.value(), 4);
    EXPECT_EQ(s.state.book.SkipCount.value(), 0) << "a record passed over is not skipped";
    EXPECT_EQ(s.state.book.NowCount.value(), 5);
    const SendRecords file = s.onFile();
    for (int r : {1, 2, 4, 5}) {
        EXPECT_EQ(ToUtf8(file.marks(key(r), U"2027")), "出") << r;
        EXPECT_EQ(ToUtf8(file.day(key(r), U"2027")), "2026-12-20") << r;
    }
    EXPECT_EQ(ToUtf8(file.marks(key(3), U"2027")), "喪");
    // Asked after the run, when the other four already bear 出. That mark does not make a record
    // count as passed over, so the answer stays 1.
    EXPECT_EQ(s.run.passedOverIn(1, 5), 1);
    EXPECT_EQ(ToUtf8(PassedOverSuffix(2)), "（喪中・送らない ２件を除く）");
}

TEST_F(SendRecordRunTest, PrintAsksFirstAndOnlyOkPrintsTheMarkedRecord) {
    WriteText(s.record, kThirdInMourning);
    s.open();
    ASSERT_TRUE(s.run.GoTo(3));
    const std::string before = Bytes(s.record);
    s.host.expectQuestion(kMourningQuestion, false);
    s.run.Print();
    EXPECT_TRUE(s.target.documents.empty());
    EXPECT_EQ(s.state.book.NowCount.value(), 3);
    EXPECT_EQ(Bytes(s.record), before) << "Cancel changes nothing";

    s.host.expectQuestion(kMourningQuestion, true);
    // Queued once although setSendMarks writes the file again below. A second message would reach
    // the host unexpected and fail the test.
    s.host.expectMessage(SendRecordWrittenMessage(s.record));
    s.run.Print();
    EXPECT_EQ(s.printedRecords(), std::vector<int>{3});
    EXPECT_EQ(ToUtf8(s.onFile().marks(key(3), U"2027")), "喪出");

    // 止 asks its own question; the test print asks nothing and sets nothing.
    s.run.setSendMarks({2}, SendAction::Clear); // entry indices: records 3 and 4
    s.run.setSendMarks({3}, SendAction::Stop);
    ASSERT_TRUE(s.run.GoTo(4));
    const std::string marked = Bytes(s.record);
    EXPECT_TRUE(s.run.TestPrint());
    EXPECT_EQ(Bytes(s.record), marked);
    s.host.expectQuestion(kStopQuestion, false);
    s.run.Print();
    // Two documents: the confirmed card of record 3 and the test print. The two cancelled
    // questions added none.
    EXPECT_EQ(s.target.documents.size(), 2u);
}

TEST_F(SendRecordRunTest, ARangeWhoseLastRecordIsPassedOverEndsOnTheLastCardPrinted) {
    // The 止 line has * where the other has a season, and it still holds in season 2027. Records 5
    // and 3 are thus both passed over, leaving only record 4 of the range 3 to 5.
    WriteText(s.record, U"\"送受信記録\",\"1\"\r\n\"*\",\"田中三郎\",\"5678901\",\"止\",\"\"\r\n"
                        U"\"2027\",\"鈴木一郎\",\"3456789\",\"喪\",\"\"\r\n");
    s.open();
    // Set while the range still begins with a record to be passed over, which must not use the
    // name up.
    s.state.book.setSimpleJointName(U"　花子");
    s.host.expectMessage(SendRecordWrittenMessage(s.record));
    s.run.PrintRange(3, 5);
    EXPECT_EQ(s.target.documents.size(), 1u);
    EXPECT_EQ(s.state.book.NowCount.value(), 4);
    EXPECT_EQ(s.state.book.PrintCount.value(), 1);
    // The pending joint name went onto record 4, the first card printed.
    EXPECT_EQ(s.target.documents[0].pages[0], PrintCard(s.state.book.entry(3), U"　花子", s.state.settings));
    EXPECT_FALSE(s.state.book.simpleJointNamePending());
}

TEST_F(SendRecordRunTest, MarksFollowTheirPeopleWhenTheListIsReordered) {
    s.open();
    s.host.expectMessage(SendRecordWrittenMessage(s.record));
    // Entries 0, 2 and 4 are marked. Reversing five records moves entry i to 4 - i, so 0 and 4
    // change places and 2 stays: the outer two show that a mark follows the person and not the
    // position.
    s.run.setSendMarks({0}, SendAction::Received);
    s.run.setSendMarks({2}, SendAction::Mourning);
    s.run.setSendMarks({4}, SendAction::Stop);
    // The same people in the opposite order.
    std::ifstream in(kFiveRecords, std::ios::binary);
    std::vector<std::string> lines;
    // getline drops the newline, so it is put back, and inserting at the front reverses the order.
    for (std::string line; std::getline(in, line);)
        lines.insert(lines.begin(), line + "\n");
    std::ofstream out(s.list, std::ios::binary | std::ios::trunc);
    for (const std::string& line : lines)
        out << line;
    // Closed by hand, since the stream would otherwise still be open, with text possibly in its
    // buffer, when the list is read again.
    out.close();
    s.open();
    EXPECT_EQ(ToUtf8(s.state.book.entry(0).Name), "田中三郎");
    EXPECT_EQ(ToUtf8(s.run.sendMarks(0).mark), "止");
    EXPECT_EQ(ToUtf8(s.run.sendMarks(2).mark), "喪");
    EXPECT_TRUE(s.run.sendMarks(4).received);
    for (int i : {1, 3})
        EXPECT_EQ(s.run.sendMarks(i).mark, U"") << i;
}

TEST_F(SendRecordRunTest, LastSeasonsMarksShowAndMourningEndsWithItsSeason) {
    WriteText(s.record, U"\"送受信記録\",\"1\"\r\n\"2027\",\"山田太郎\",\"1234567\",\"出受喪\",\"2026-12-20\"\r\n");
    s.open();
    // The day changes after the file was read, so the marks have to be sorted into seasons when
    // they are asked for, not when the list is opened.
    s.run.sendRecord().setToday([] { return CalendarDay{2027, 11, 1}; }); // season 2028
    const SendMarksShown shown = s.run.sendMarks(0);
    EXPECT_EQ(ToUtf8(shown.lastSeason), "出受喪");
    EXPECT_EQ(shown.mark, U"");
    EXPECT_FALSE(shown.sent);
    EXPECT_EQ(s.run.notToSendMark(0), U"");
}

TEST_F(SendRecordRunTest, WithoutTheSettingNothingIsReadWrittenOrPassedOver) {
    s.state.settings.Sousin.clear();
    WriteText(s.record, kThirdInMourning);
    const std::string before = Bytes(s.record);
    s.open();
    s.run.PrintRange(1, 5);
    s.run.setSendMarks({0}, SendAction::Stop);
    // All five, record 3 included, though the file beside the list marks it as in mourning.
    EXPECT_EQ(s.target.documents.size(), 5u);
    EXPECT_EQ(Bytes(s.record), before);
    EXPECT_EQ(s.run.sendMarks(2).mark, U"");
    // With the file gone, a print that still recorded 出 would have to create it.
    fs::remove(s.record);
    s.run.GoTo(1);
    s.run.Print();
    EXPECT_FALSE(fs::exists(s.record)) << "no file appears beside the list";
}

TEST_F(SendRecordRunTest, APipeOrAFolderWithTheFilesNameIsNeitherReadNorReplaced) {
    for (bool pipe : {true, false}) {
        // Clears what the pass before left: nothing the first time, the pipe the second.
        fs::remove_all(s.record);
        if (pipe)
            ASSERT_EQ(::mkfifo(s.record.c_str(), 0644), 0);
        else
            fs::create_directory(s.record);
        s.host.expectOpen(s.list);
        // The only message queued for the pass. Printing and marking afterwards must neither
        // repeat it nor report the file as written.
        s.host.expectMessage(SendRecordUnreadableMessage(s.record));
        s.run.OpenAddressFile(file_kind::Kojin);
        s.run.GoTo(1);
        s.run.Print();
        s.run.setSendMarks({1}, SendAction::Mourning);
        EXPECT_EQ(ToUtf8(s.run.sendMarks(1).mark), "喪") << "the marks stay for the run";
        EXPECT_TRUE(s.run.sendMarks(0).sent);
        // Each pass checks both kinds, so the pipe must still be a pipe and the folder still a
        // folder. A plain read of a pipe with no writer would block, and the test would hang.
        EXPECT_EQ(fs::is_fifo(s.record), pipe);
        EXPECT_EQ(fs::is_directory(s.record), !pipe);
        if (!pipe)
            EXPECT_TRUE(fs::is_empty(s.record));
    }
}

TEST_F(SendRecordRunTest, AnEditedNameTakesItsHistoryAndADeletedRecordLeavesIt) {
    WriteText(s.record, U"\"送受信記録\",\"1\"\r\n\"2026\",\"山田太郎\",\"1234567\",\"出受\",\"2025-12-20\"\r\n"
                        U"\"2027\",\"鈴木一郎\",\"3456789\",\"喪\",\"\"\r\n");
    s.open();
    RecordEditor editor(s.state.book, s.host);
    // The editor does not know the send record itself. This callback hands the run the record
    // before and after the edit, so that it can move the history from the old key to the new.
    editor.setRecordRenamed(
        [&](const AddressRecord& before, const AddressRecord& after) { s.run.recordRenamed(before, after); });
    editor.Open();
    // The new name holds a wide space, yet the marks are looked up below under the name without
    // one: the key ignores it.
    editor.boxChanged(EditField::Name, U"山田　太朗");
    editor.userEdited();
    // The book entry already has the new name while the file still has the old one, so this key
    // finds nothing.
    EXPECT_EQ(ToUtf8(s.onFile().marks(key(1), U"2026")), "") << "nothing moves before the editor moves on";
    s.host.expectMessage(SendRecordWrittenMessage(s.record));
    editor.NextRec();
    const SendRecords moved = s.onFile();
    EXPECT_EQ(ToUtf8(moved.marks(SendKey(U"山田太朗", U"1234567"), U"2026")), "出受");
    // Moved, not copied: the old name keeps no marks.
    EXPECT_EQ(moved.marks(SendKey(U"山田太郎", U"1234567"), U"2026"), U"");
    EXPECT_EQ(ToUtf8(s.run.sendMarks(0).lastSeason), "出受");

    // Record 3 deleted: its lines stay for when the person comes back.
    editor.NextRec();
    // Two NextRec calls have led from record 1 to record 3, the one in mourning.
    s.host.expectQuestion(kDeleteQuestion, true);
    editor.Del();
    s.host.expectMessage(kUnsavedEditsMessage);
    editor.Close();
    // Looked up with a hyphen in the postal code although the line has none; both forms give the
    // same key.
    EXPECT_EQ(ToUtf8(s.onFile().marks(SendKey(U"鈴木一郎", U"345-6789"), U"2027")), "喪");
}

TEST_F(SendRecordRunTest, AnImportsNotesPassOverMourningAndDoneButNeverReachTheFile) {
    fs::copy_file(std::string(VARNEL_FIXTURES) + "/app/spreadsheet_export_bom_header.csv", s.list,
                  fs::copy_options::overwrite_existing);
    // 姓, 名, セイ, メイ, 〒, 住所1, 住所2, 住所3, 会社名, 連名1, メモ
    s.state.settings.InportCols = {U"1", U"5", U"6", U"7", U"8", U"9", U"10", U"11", U"2"};
    // The first row holds headings, so it is not counted among the three records.
    s.state.settings.InportHeader = U"Y";
    // Columns count from 1, which makes the eleventh, メモ, the source of the notes.
    s.state.settings.InportBikou = U"11";
    s.host.expectOpen(s.list);
    s.run.OpenImport();
    ASSERT_EQ(s.state.book.RecordCount.value(), 3);
    EXPECT_EQ(ToUtf8(s.run.notToSendMark(1)), "喪中") << "\"喪中確認, 済\"";
    EXPECT_EQ(s.run.notToSendMark(0), U"") << "\"年賀\"";
    EXPECT_EQ(ToUtf8(NotToSendCaption(s.run.notToSendMark(1), 2027)), "喪中（備考）");
    // The file is still written, because records 1 and 3 get their 出. Only what came from the
    // notes must stay out of it.
    s.host.expectMessage(SendRecordWrittenMessage(s.record));
    s.run.PrintRange(1, 3);
    EXPECT_EQ(s.printedRecords(), (std::vector<int>{1, 3}));
    std::string bytes;
    ReadFileBytes(s.record, bytes);
    const std::u32string text = DecodeFileText(bytes);
    EXPECT_EQ(text.find(U"喪中"), std::u32string::npos) << "notes stay in the list";
    EXPECT_EQ(text.find(U"済"), std::u32string::npos);
    // Without the setting, the notes count for nothing.
    s.state.settings.Sousin.clear();
    s.host.expectOpen(s.list);
    s.run.OpenImport();
    EXPECT_EQ(s.run.notToSendMark(1), U"");
}

// Failures are gathered as text and handed back from the callback, to be checked once outside it.
// No fixture is used, so the unanswered dialogs are gone through by hand.
TEST(SendRecordRun, AReadOnlyFolderIsSaidOnceAndTheMarksStayForTheRun) {
    const fs::path dir = testing_support::MakeUniqueTempDir("send-ro");
    const std::optional<std::string> failures =
        testing_support::OnASmallDisk(dir, [&](const testing_support::SmallDisk& disk) {
            // Declared before s, whose host callback appends to it by reference.
            std::string failed;
            SendRun s(dir, [&](const std::string& what) { failed += what + "\n"; });
            // Only after SendRun is built, since its constructor still has to copy the list into
            // the folder.
            if (!disk.makeReadOnly())
                return std::string("the folder could not be made read-only\n");
            s.open();
            // One message for three failed saves: two prints and one mark. A second would be added
            // to the failures as unexpected.
            s.host.expectMessage(SendRecordNotSavedMessage(s.record));
            s.run.Print();
            s.run.Print();
            s.run.setSendMarks({2}, SendAction::Stop);
            // Print moves on to the next record by itself, so two calls without GoTo mark entries
            // 0 and 1 as sent.
            if (!s.run.sendMarks(0).sent || !s.run.sendMarks(1).sent || s.run.sendMarks(2).mark != U"止")
                failed += "the marks were lost\n";
            if (s.target.documents.size() != 2)
                failed += "the cards were not printed\n";
            for (const std::string& left : s.host.unanswered())
                failed += "not shown: " + left + "\n";
            return failed;
        });
    fs::remove_all(dir);
    // No value means the file system could not be mounted and nothing was tested, which is a skip.
    // An empty string means the checks ran and passed.
    if (!failures)
        GTEST_SKIP() << "no private file system can be mounted here";
    EXPECT_EQ(*failures, "");
}

} // namespace
} // namespace varnel
