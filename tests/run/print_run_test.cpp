// Print, Skip and Back and the opening of address lists, driven through a scripted host and a recording
// print target: which records were printed as which documents, what the counters' panels read and which
// record the card shows.
#include "run/print_run.h"

#include "app/program_state.h"
#include "data/address_file.h"
#include "editor/record_editor.h"
#include "print/print_engine.h"
#include "settings/settings.h"
#include "support/journal_target.h"
#include "support/non_regular_files.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"
#include "text/codec.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

namespace varnel {
namespace {

using testing::JournalTarget;
using testing::ScriptedHost;

// The trailing slash lets a bare file name be appended. Tests also append "../data/..." and
// compare FilePath with the same joined text, so the path must not be normalised here.
const std::string kFixtures = std::string(VARNEL_FIXTURES) + "/app/";

// PrintRun is handed the book, settings, preview, host and target owned by this fixture. Tests
// steer it from outside: they queue answers on the host, set failure flags on the target or change
// state.settings, press a button of the run, and then read the result from the book, the preview
// and the target's documents.
class PrintRunTest : public ::testing::Test {
protected:
    // What the host complains about becomes a non-fatal test failure, so the test goes on and the
    // remaining expectations are still reported.
    PrintRunTest()
        : host([](const std::string& what) { ADD_FAILURE() << what; }),
          run(state.book, state.settings, state.preview, host, target) {
        SetDefaultSettings(state.settings, 1320, 2412);
        state.preview.InitDisplay();
    }

    // Answers and messages are queued before the press that uses them. One left over means that an
    // expected dialog or message never came, which would otherwise go unnoticed. The busy depth
    // must be back at 0, so a path that returns early has to end its busy state too.
    void TearDown() override {
        EXPECT_EQ(host.unanswered(), std::vector<std::string>{});
        EXPECT_EQ(host.busyDepth, 0);
    }

    // The path is queued first because OpenAddressFile asks the host for it during the call.
    void open(const std::string& fixture, std::u32string_view kind = file_kind::Kojin) {
        host.expectOpen(kFixtures + fixture);
        run.OpenAddressFile(kind);
    }

    // The panels as the window shows them, in the order now / total / printed / skipped.
    std::vector<std::string> panels() const {
        // The texts are compared with their padding, which tells states apart. Just after a read
        // the current record is "1" and the counters are "0"; once moved or counted they read " 2"
        // or " 1". Before a first list the panels hold no text at all.
        const AddressBook& b = state.book;
        return {ToUtf8(b.NowCount.panelText()), ToUtf8(b.RecordCount.panelText()), ToUtf8(b.PrintCount.panelText()),
                ToUtf8(b.SkipCount.panelText())};
    }

    // The name column of the card, as shown.
    std::string shownName() const {
        // The captions are joined cell by cell without a separator, so a blank card gives an empty
        // string.
        std::u32string name;
        for (int i = 0; i < PreviewLayout::cellCount(CellGroup::Name); ++i)
            name += state.preview.cell(CellGroup::Name, i).caption;
        return ToUtf8(name);
    }

    // The 0-based record a page shows, found by laying every record of the book out again; -1 for none.
    int printedRecord(const std::vector<TextPlacement>& page) const {
        // The layout is done with no joint name, so a card printed with a pending joint name
        // matches nothing and gives -1. The search uses the list and settings of this moment: call
        // it before another list is opened. Of two records that lay out alike, the first is
        // returned.
        for (int i = 0; i < state.book.RecordCount.value(); ++i) {
            if (PrintCard(state.book.entry(i), {}, state.settings) == page)
                return i;
        }
        return -1;
    }

    // Lists the printed records in job order. It suits runs that make one document per card; a
    // range printed as one document would fail the page check below, so those tests look at the
    // pages directly.
    std::vector<int> printedRecords() const {
        std::vector<int> records;
        for (const auto& document : target.documents) {
            // EXPECT is needed here, as the ASSERT macros return without a value and cannot be
            // used in a function that returns one.
            EXPECT_EQ(document.pages.size(), 1u) << "one page per print job";
            EXPECT_TRUE(document.ended) << "every job's document is ended";
            for (const auto& page : document.pages)
                records.push_back(printedRecord(page));
        }
        return records;
    }

    // The order matters: members are initialised as declared, and run is constructed from the
    // three before it.
    ProgramState state;
    ScriptedHost host;
    JournalTarget target;
    PrintRun run;
};

using Panels = std::vector<std::string>;

// An unread book differs from a list of no records, whose panels read "1", " 0", "0", "0".
TEST_F(PrintRunTest, BeforeAnyFileThePanelsAreEmptyAndTheCardIsBlank) {
    EXPECT_EQ(panels(), (Panels{"", "", "", ""}));
    EXPECT_EQ(shownName(), "");
}

// Covers the whole effect of a read: panels, card, kind and text. The katakana in Addr3 stays half
// width under the default settings; the KanaZen test covers the other case. The single entry in
// host.filters shows that the dialog was asked once, with label and pattern alternating between
// the bars.
TEST_F(PrintRunTest, ReadingAFileStartsARunAtRecordOne) {
    open("three_records.csv");
    EXPECT_EQ(panels(), (Panels{"1", " 3", "0", "0"}));
    EXPECT_EQ(shownName(), "山田太郎");
    EXPECT_EQ(ToUtf8(state.book.FileKind), "個人標準");
    EXPECT_EQ(ToUtf8(state.book.entry(0).Addr3), "ＡＢＣﾋﾞﾙ");
    EXPECT_EQ(host.filters, std::vector<std::string>{
                                "ｶﾝﾏﾌｧｲﾙ(*.CSV)|*.CSV|住所録 (*.csv *.xlsx *.ods *.xls)|*.csv *.xlsx *.ods *.xls"});
}

// A press prints the record shown and then moves on. At record 3 of 3 there is nowhere to go, so
// the third press prints it, stays and shows the message. The fourth prints it again and still
// counts it, which takes the printed counter to 4 in a list of 3.
TEST_F(PrintRunTest, PrintWalksThroughTheRecordsAndRepeatsTheLast) {
    open("three_records.csv");
    struct Step {
        Panels panels;
        std::string shown;
        bool lastMessage;
    };
    // Each row holds the state after a press, not before it: the first row is what is seen once
    // record 1 has been printed.
    const Step steps[] = {
        {{" 2", " 3", " 1", "0"}, "佐藤花子", false},
        {{" 3", " 3", " 2", "0"}, "鈴木一郎", false},
        {{" 3", " 3", " 3", "0"}, "鈴木一郎", true},
        {{" 3", " 3", " 4", "0"}, "鈴木一郎", true},
    };
    int press = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE("press " + std::to_string(++press));
        // The message has to be queued before Print, which shows it during the call.
        if (step.lastMessage)
            host.expectMessage(kLastRecordPrintedMessage);
        run.Print();
        EXPECT_EQ(panels(), step.panels);
        EXPECT_EQ(shownName(), step.shown);
    }
    // These are 0-based, so the repeated last card shows up as a second 2.
    EXPECT_EQ(printedRecords(), (std::vector<int>{0, 1, 2, 2}));
}

// The skip counter counts presses of Skip, not the distance from the start. The current record
// goes 1, 2, 3 and back to 2, while the counter stays at 2.
TEST_F(PrintRunTest, SkipSkipBackCountsTwoSkipsAndStandsOnRecordTwo) {
    open("five_records.csv");
    run.Skip();
    EXPECT_EQ(panels(), (Panels{" 2", " 5", "0", " 1"}));
    EXPECT_EQ(shownName(), "佐藤花子");
    run.Skip();
    EXPECT_EQ(shownName(), "鈴木一郎");
    run.Back();
    EXPECT_EQ(panels(), (Panels{" 2", " 5", "0", " 2"}));
    EXPECT_EQ(shownName(), "佐藤花子");
    EXPECT_TRUE(target.documents.empty());
}

// After two skips and one step back the current record is 2, index 1. Print must take that one and
// then move to 3; the record reached before Back plays no part.
TEST_F(PrintRunTest, PrintAfterBackPrintsTheRecordShown) {
    open("five_records.csv");
    run.Skip();
    run.Skip();
    run.Back();
    run.Print();
    EXPECT_EQ(printedRecords(), std::vector<int>{1});
    EXPECT_EQ(panels(), (Panels{" 3", " 5", " 1", " 2"}));
}

// GoTo takes a 1-based number. Print and Skip have left one printed, one skipped and record 3
// current; the jumps to 5 and 1 change the first panel and the card but neither counter.
TEST_F(PrintRunTest, GoToMovesOnlyTheCurrentRecord) {
    open("five_records.csv");
    run.Print();
    run.Skip();
    EXPECT_TRUE(run.GoTo(5));
    EXPECT_EQ(panels(), (Panels{" 5", " 5", " 1", " 1"}));
    EXPECT_TRUE(run.GoTo(1));
    EXPECT_EQ(panels(), (Panels{" 1", " 5", " 1", " 1"}));
    EXPECT_EQ(shownName(), "山田太郎");
    // With five records, 0 and 6 are the nearest numbers outside at either end. A refusal is told
    // by the return value alone: no message is queued.
    for (int outside : {0, 6, -1, 1000}) {
        EXPECT_FALSE(run.GoTo(outside)) << outside;
        EXPECT_EQ(panels(), (Panels{" 1", " 5", " 1", " 1"}));
    }
}

// With no records even number 1 is outside, and the panels must stay empty, not turn into zeros.
TEST_F(PrintRunTest, GoToWithoutAListChangesNothing) {
    EXPECT_FALSE(run.GoTo(1));
    EXPECT_EQ(panels(), (Panels{"", "", "", ""}));
}

// printedInRun takes a 0-based index, PrintRange 1-based numbers: the range 4 to 5 marks indexes 3
// and 4. After Skip and Print, index 1 is marked and index 2 is current, which is the one the
// failing job tries.
TEST_F(PrintRunTest, PrintedMarksLastUntilTheNextListIsRead) {
    open("five_records.csv");
    run.Skip();
    run.Print();
    // The flag stays set until it is cleared, so it has to be reset before the range below can
    // print.
    target.failEnd = true;
    host.expectMessage(PrintFailedMessage(U"用紙がありません"));
    run.Print();
    EXPECT_FALSE(run.printedInRun(0));
    EXPECT_TRUE(run.printedInRun(1));
    EXPECT_FALSE(run.printedInRun(2)) << "a job that failed leaves no mark";
    // Indexes just outside the book answer false, so a caller need not check the range first.
    EXPECT_FALSE(run.printedInRun(-1));
    EXPECT_FALSE(run.printedInRun(AddressBook::kEntries));
    target.failEnd = false;
    run.PrintRange(4, 5, {});
    EXPECT_TRUE(run.printedInRun(3));
    EXPECT_TRUE(run.printedInRun(4));
    // Index 1 exists in the new list as well, so this shows that the marks were cleared and not
    // merely out of range.
    open("three_records.csv");
    EXPECT_FALSE(run.printedInRun(1));
}

// The marks start at indexes 1 and 3. Deleting index 0 shifts them to 0 and 2. Deleting index 2
// then drops the mark on it, and the unmarked one behind moves into its place.
TEST_F(PrintRunTest, PrintedMarksMoveUpWithTheRecordsAfterADeletedOne) {
    open("five_records.csv");
    run.Skip();
    run.Print(); // record 2
    run.Skip();
    run.Print(); // record 4
    // Only the run is told here and the book keeps its records, so what is checked is the shifting
    // of the marks alone.
    run.recordDeleted(0);
    EXPECT_TRUE(run.printedInRun(0));
    EXPECT_FALSE(run.printedInRun(1));
    EXPECT_TRUE(run.printedInRun(2));
    EXPECT_FALSE(run.printedInRun(3));
    run.recordDeleted(2);
    EXPECT_FALSE(run.printedInRun(2));
    // Indexes outside the book are ignored: nothing shifts and the mark at 0 survives.
    run.recordDeleted(-1);
    run.recordDeleted(AddressBook::kEntries);
    EXPECT_TRUE(run.printedInRun(0));
}

// Presses that only say why they cannot move; every counter and the card stay as they were.
struct RefusedPress {
    // Also used as the suffix of the generated test's name, so it may hold only letters, digits
    // and underscores, and must be unique among the rows.
    const char* name;
    const char* fixture; // nullptr: no file read
    int skipsFirst;
    enum { Skip, Back } press;
    std::u32string_view message;
};

// GoogleTest finds this through the type's namespace, so it has to stay beside the struct. Without
// it a failing parameter would be shown as raw bytes.
void PrintTo(const RefusedPress& p, std::ostream* os) {
    *os << p.name;
}

// WithParamInterface is used because PrintRunTest already derives from ::testing::Test;
// TestWithParam would bring in a second copy of that base.
class RefusedPressTest : public PrintRunTest, public ::testing::WithParamInterface<RefusedPress> {};

TEST_P(RefusedPressTest, ShowsItsMessageAndChangesNothing) {
    const RefusedPress& p = GetParam();
    if (p.fixture)
        open(p.fixture);
    for (int i = 0; i < p.skipsFirst; ++i)
        run.Skip();
    // Taken after the leading skips, so that these are part of the state which must not change.
    const Panels before = panels();
    const std::string shownBefore = shownName();
    host.expectMessage(p.message);
    if (p.press == RefusedPress::Skip)
        run.Skip();
    else
        run.Back();
    EXPECT_EQ(panels(), before);
    EXPECT_EQ(shownName(), shownBefore);
}

// Two skips in a list of three lead from record 1 to record 3, where the next is refused. Having
// no list, or a list of no records, counts as standing at both ends: Back gives the first-record
// message and Skip the last-record one.
INSTANTIATE_TEST_SUITE_P(
    AtTheEnds, RefusedPressTest,
    ::testing::Values(
        RefusedPress{"BackAtRecordOne", "three_records.csv", 0, RefusedPress::Back, kFirstRecordMessage},
        RefusedPress{"SkipAtTheLastRecord", "three_records.csv", 2, RefusedPress::Skip, kLastRecordMessage},
        RefusedPress{"SkipBeforeAnyFile", nullptr, 0, RefusedPress::Skip, kLastRecordMessage},
        RefusedPress{"BackBeforeAnyFile", nullptr, 0, RefusedPress::Back, kFirstRecordMessage},
        RefusedPress{"SkipInAFileOfNoRecords", "no_records.csv", 0, RefusedPress::Skip, kLastRecordMessage}),
    [](const auto& info) { return std::string(info.param.name); });

// The list of three is read before the empty one so that the entries are not blank. This proves
// that the record count decides whether there is a card, not what an entry holds.
TEST_F(PrintRunTest, PrintWithoutARecordPrintsAndCountsNothing) {
    host.expectMessage(kNoRecordMessage);
    run.Print();
    EXPECT_EQ(panels(), (Panels{"", "", "", ""}));

    open("three_records.csv");
    open("no_records.csv");
    EXPECT_EQ(panels(), (Panels{"1", " 0", "0", "0"}));
    // Entry 0 still holds a record of the earlier list; it is neither shown nor printed.
    EXPECT_EQ(ToUtf8(state.book.entry(0).Name), "山田太郎");
    EXPECT_EQ(shownName(), "");
    host.expectMessage(kNoRecordMessage);
    run.Print();
    EXPECT_EQ(panels(), (Panels{"1", " 0", "0", "0"}));
    EXPECT_TRUE(target.documents.empty());
}

// Two test prints in a row show that the first neither moves the run nor uses up the joint name:
// both pages must equal the same layout of record 2, index 1.
TEST_F(PrintRunTest, TestPrintDrawsTheGuidesAndCountsNothing) {
    open("three_records.csv");
    run.Skip();
    state.book.setSimpleJointName(U"　　花子");
    const Panels before = panels();
    // ASSERT, because the checks below index into the documents these calls make.
    ASSERT_TRUE(run.TestPrint());
    ASSERT_TRUE(run.TestPrint());
    EXPECT_EQ(panels(), before);
    EXPECT_EQ(shownName(), "佐藤花子");
    EXPECT_TRUE(state.book.simpleJointNamePending()) << "the joint name waits for the real card";
    EXPECT_FALSE(run.printedInRun(1));
    ASSERT_EQ(target.documents.size(), 2u);
    for (const auto& document : target.documents) {
        EXPECT_EQ(document.testPages, 1);
        EXPECT_TRUE(document.ended);
        ASSERT_EQ(document.pages.size(), 1u);
        // The current record with the pending joint name, as Print would draw it.
        EXPECT_EQ(document.pages[0], PrintCard(state.book.entry(1), state.book.pendingJointName(), state.settings));
    }
    // The same card for real: no test page, the joint name is used up, and from record 2 the run
    // moves to 3 with one printed beside the one skipped.
    run.Print();
    EXPECT_EQ(target.documents.back().testPages, 0);
    EXPECT_FALSE(state.book.simpleJointNamePending());
    EXPECT_EQ(panels(), (Panels{" 3", " 3", " 1", " 1"}));
}

// Both refusals return false besides showing their message, so a caller can tell that no test page
// came out. The failed job leaves the run at record 1.
TEST_F(PrintRunTest, TestPrintWithoutARecordOrWithAFailedJobSaysSo) {
    host.expectMessage(kNoRecordMessage);
    EXPECT_FALSE(run.TestPrint());
    open("three_records.csv");
    target.failPage = true;
    host.expectMessage(PrintFailedMessage(U"用紙がありません"));
    EXPECT_FALSE(run.TestPrint());
    EXPECT_EQ(panels(), (Panels{"1", " 3", "0", "0"}));
}

// A job that fails anywhere is reported, not counted, and leaves the run where it was.
struct FailedJob {
    // One flag is set per row, for the three points where a job can fail: no document is opened,
    // the page is refused, or the document cannot be ended after its page was drawn.
    const char* name;
    bool refuseOpen;
    bool failPage;
    bool failEnd;
    std::u32string_view reason;
};

void PrintTo(const FailedJob& p, std::ostream* os) {
    *os << p.name;
}

class FailedJobTest : public PrintRunTest, public ::testing::WithParamInterface<FailedJob> {};

// The joint name must outlive the failure, as it is meant for one card. Once the flags are cleared
// the same press succeeds, still from record 1, and only then is the name used up and the card
// counted.
TEST_P(FailedJobTest, IsReportedAndNotCounted) {
    const FailedJob& p = GetParam();
    open("three_records.csv");
    state.book.setSimpleJointName(U"　　花子");
    target.refuseOpen = p.refuseOpen;
    target.failPage = p.failPage;
    target.failEnd = p.failEnd;
    host.expectMessage(PrintFailedMessage(p.reason));
    run.Print();
    EXPECT_EQ(panels(), (Panels{"1", " 3", "0", "0"}));
    EXPECT_EQ(shownName(), "山田太郎");
    EXPECT_TRUE(state.book.simpleJointNamePending()) << "the joint name waits for a card that was printed";

    target.refuseOpen = target.failPage = target.failEnd = false;
    run.Print();
    EXPECT_EQ(panels(), (Panels{" 2", " 3", " 1", "0"}));
    EXPECT_FALSE(state.book.simpleJointNamePending());
}

// The reasons have to match the texts the recording target gives: one for a refused document, and
// a shared one for a failing page and a failing end.
INSTANTIATE_TEST_SUITE_P(Anywhere, FailedJobTest,
                         ::testing::Values(FailedJob{"NoDocument", true, false, false, U"プリンタがありません"},
                                           FailedJob{"PageNotDrawn", false, true, false, U"用紙がありません"},
                                           FailedJob{"DocumentNotEnded", false, false, true, U"用紙がありません"}),
                         [](const auto& info) { return std::string(info.param.name); });

// With an empty reason there must be no line break left at the end.
TEST(PrintFailedMessageTest, PutsTheReasonOnItsOwnLine) {
    EXPECT_EQ(ToUtf8(PrintFailedMessage(U"")), "印刷できませんでした。");
    EXPECT_EQ(ToUtf8(PrintFailedMessage(U"用紙がありません")), "印刷できませんでした。\n用紙がありません");
}

// A list that cannot be read leaves the list read before fully usable.
class FailedReadTest : public PrintRunTest {
protected:
    // One card is printed so that the run is off its starting state: the panels read " 2", " 3", "
    // 1", "0". A failed read that restarted the run would bring back "1", " 3", "0", "0" and be
    // noticed.
    void SetUp() override {
        open("three_records.csv");
        run.Print();
        m_panels = panels();
    }
    // Checks both sides of a read: the book's kind, path and entries, and the run's counters and
    // card. The shown name is that of record 2, where the print in SetUp left the run.
    void expectUnchanged() {
        EXPECT_EQ(ToUtf8(state.book.FileKind), "個人標準");
        EXPECT_EQ(state.book.FilePath, kFixtures + "three_records.csv");
        EXPECT_EQ(panels(), m_panels);
        EXPECT_EQ(shownName(), "佐藤花子");
        EXPECT_EQ(ToUtf8(state.book.entry(0).Name), "山田太郎");
        EXPECT_EQ(ToUtf8(state.book.entry(2).Name), "鈴木一郎");
    }
    Panels m_panels;
};

// The error comes partway through a list, so records read before it must not have reached the
// book. This failure does not beep, unlike the record limit.
TEST_F(FailedReadTest, ItemsRunningOutInARecordShowTheReadError) {
    host.expectOpen(kFixtures + "items_run_out_in_record.csv");
    host.expectMessage(ReadErrorMessage(kAddrEndOfFileInRecord));
    run.OpenAddressFile(file_kind::Kojin);
    expectUnchanged();
    EXPECT_EQ(host.beeps, 0);
}

// A list over the limit is refused whole; it is not cut down to the records that would fit.
TEST_F(FailedReadTest, ThousandRecordsBeepAndShowTheLimit) {
    const std::filesystem::path path = std::filesystem::path(::testing::TempDir()) / "thousand_records.csv";
    {
        // The inner block closes the stream, so the lines are on disk before the list is read.
        // Binary mode keeps the line ends exactly as written.
        std::ofstream file(path, std::ios::binary);
        for (int i = 0; i < 1000; ++i)
            file << "\"A" << i << "\",\"100-0001\",\"X\",\"\",\"\"\r\n";
    }
    host.expectOpen(path.string());
    host.expectMessage(kRecordLimitMessage);
    run.OpenAddressFile(file_kind::Kojin);
    expectUnchanged();
    EXPECT_EQ(host.beeps, 1);
    std::filesystem::remove(path);
}

// Another kind than the loaded one is asked for, so a kind set before the dialog is answered would
// show up in expectUnchanged.
TEST_F(FailedReadTest, ACancelledDialogChangesNothing) {
    host.expectOpen(std::nullopt);
    run.OpenAddressFile(file_kind::Renmei);
    expectUnchanged();
}

// No message is queued: a path that does not open is passed over in silence, unlike a file with
// bad contents.
TEST_F(FailedReadTest, AFileThatCannotBeOpenedIsSilent) {
    host.expectOpen(kFixtures + "no_such_file.csv");
    run.OpenAddressFile(file_kind::Kojin);
    expectUnchanged();
}

// The list chosen in the dialog is gone, or something else stands in its place, by the time it is read: the
// list shown before stays whole, and nothing waits on a pipe.
TEST_F(FailedReadTest, AListRemovedOrReplacedAfterTheDialogChangesNothing) {
    // A directory of its own keeps the special files apart from those of other tests and lets the
    // end remove them all at once.
    const std::filesystem::path dir = testing_support::MakeUniqueTempDir("varnel-print-run");
    const std::filesystem::path chosen = dir / "list.csv";
    // The copy is removed again at once, which leaves a path that was valid when chosen. It ends
    // silently, like a path that never existed, whereas the special files below give a read error.
    std::filesystem::copy_file(kFixtures + "five_records.csv", chosen);
    std::filesystem::remove(chosen);
    host.expectOpen(chosen.string());
    run.OpenAddressFile(file_kind::Kojin);
    expectUnchanged();
    for (const auto& special : testing_support::MakeSpecialFiles(dir)) {
        SCOPED_TRACE(special.name);
        host.expectOpen(special.path);
        host.expectMessage(ReadErrorMessage(kAddrNotAFile));
        // Opening a pipe for reading can block until something writes to it, so the call runs
        // under a time check; a hang would otherwise stop the whole test program.
        EXPECT_TRUE(testing_support::ReturnsPromptly([&] { run.OpenAddressFile(file_kind::Renmei); },
                                                     (dir / "pipe.csv").string()));
        expectUnchanged();
    }
    std::filesystem::remove_all(dir);
}

// Every way an open can read nothing, over a list of each kind: the list keeps its records, its kind and its
// file, so the editor takes it for what it is and a save writes its joint names or workplaces.
TEST_F(PrintRunTest, AnOpenThatReadsNothingKeepsTheListSavableInItsOwnLayout) {
    // Runs the eight failures over each of three loaded lists, 24 cases in all. Each compares the
    // book with a copy and then edits, saves and reads back, since a book with the wrong kind
    // could look right in memory and still lose fields when written.
    const std::filesystem::path dir = testing_support::MakeUniqueTempDir("varnel-failed-open");
    const std::string thousand = (dir / "thousand_records.csv").string();
    {
        std::ofstream file(thousand, std::ios::binary);
        for (int i = 0; i < 1000; ++i)
            file << "\"A" << i << "\",\"100-0001\",\"X\",\"\",\"\"\r\n";
    }
    struct Loaded {
        std::u32string_view kind;
        const char* fixture;
    };
    // Queuing the answers is kept apart from the press, so that the loop can take its copy of the
    // book and then run both in order.
    struct Failure {
        const char* name;
        std::function<void()> script;
        std::function<void()> open;
    };
    // The same fixture is loaded under two kinds, so a kind that slipped to the other would still
    // find a readable file; the checks on FileKind tell them apart.
    const Loaded loadedLists[] = {{file_kind::Renmei, "eight_joint_records.csv"},
                                  {file_kind::Kinmu, "eight_joint_records.csv"},
                                  {file_kind::Kojin, "five_records.csv"}};
    // The rows use the kind that provokes the failure, mostly other than the loaded one. The
    // recent list has an empty script because OpenAddressFileAt is given its path and asks no
    // dialog.
    const Failure failures[] = {
        {"cancelled dialog", [&] { host.expectOpen(std::nullopt); }, [&] { run.OpenAddressFile(file_kind::Kojin); }},
        {"file gone", [&] { host.expectOpen(kFixtures + "no_such_file.csv"); },
         [&] { run.OpenAddressFile(file_kind::Kojin); }},
        {"recent list gone", [] {}, [&] { run.OpenAddressFileAt(file_kind::Kojin, kFixtures + "no_such_file.csv"); }},
        {"read error",
         [&] {
             // Answers are queued in the order they are needed: the path first, then the message
             // that reading it leads to.
             host.expectOpen(kFixtures + "items_run_out_in_record.csv");
             host.expectMessage(ReadErrorMessage(kAddrEndOfFileInRecord));
         },
         [&] { run.OpenAddressFile(file_kind::Kojin); }},
        {"record limit",
         [&] {
             host.expectOpen(thousand);
             host.expectMessage(kRecordLimitMessage);
         },
         [&] { run.OpenAddressFile(file_kind::Kojin); }},
        {"キャンセル at the 個人標準 question",
         [&] {
             host.expectOpen(kFixtures + "five_records.csv");
             // The last argument is the button pressed, counted from 0, so 2 is the third, キャンセル.
             // The list has five items a line but is opened as 個人連名, which raises the question.
             host.expectThreeButtons(U"この一覧は１行に５項目で、「個人標準」の形です。", 2);
         },
         [&] { run.OpenAddressFile(file_kind::Renmei); }},
        {"キャンセル at the other program's export question",
         [&] {
             host.expectOpen(kFixtures + "../data/six_item_lines_five.csv");
             host.expectThreeButtons(
                 U"この一覧は１行に６項目で、「個人標準」（５項目）の形ではありません。"
                 U"ほかのプログラムの書き出した一覧なら、インポートの設定で項目を決めて開いてください。",
                 2);
         },
         [&] { run.OpenAddressFile(file_kind::Kojin); }},
        {"キャンセル in the import settings of that question",
         [&] {
             host.expectOpen(kFixtures + "../data/six_item_lines_five.csv");
             host.expectThreeButtons(
                 U"この一覧は１行に６項目で、「個人標準」（５項目）の形ではありません。"
                 U"ほかのプログラムの書き出した一覧なら、インポートの設定で項目を決めて開いてください。",
                 0);
             // Button 0 leads on to the import settings, and the handler's false stands for
             // cancelling there. The list must survive this second step back as well.
             run.setImportSettingsHandler([](const std::string&) { return false; });
         },
         [&] { run.OpenAddressFile(file_kind::Kojin); }},
    };
    for (const Loaded& loaded : loadedLists) {
        for (const Failure& failure : failures) {
            SCOPED_TRACE(ToUtf8(loaded.kind) + ", " + failure.name);
            open(loaded.fixture, loaded.kind);
            // A full copy, taken after the good read and before the failure, so that it does not
            // follow later changes to the book.
            const AddressBook before = state.book;
            failure.script();
            failure.open();
            EXPECT_EQ(host.unanswered(), std::vector<std::string>{});
            EXPECT_EQ(ToUtf8(state.book.FileKind), ToUtf8(loaded.kind));
            EXPECT_EQ(state.book.FilePath, kFixtures + loaded.fixture);
            // The earlier open of this turn started a run at record 1, and the failed one must
            // leave it there.
            EXPECT_EQ(panels(), (Panels{"1", ToUtf8(before.RecordCount.panelText()), "0", "0"}));
            for (int i = 0; i < before.RecordCount.value(); ++i)
                EXPECT_EQ(state.book.entry(i), before.entry(i)) << "record " << i + 1;

            RecordEditor editor(state.book, host);
            // This would be called if the editor took the book for a list without a layout, which
            // is what losing the kind would cause.
            editor.setChooseLayout([] { ADD_FAILURE() << "the loaded list was taken for a new one"; });
            editor.Open();
            editor.userEdited();
            const std::string saved = (dir / "saved.csv").string();
            // A file left by the previous case would otherwise be read back below and hide a save
            // that wrote nothing.
            std::filesystem::remove(saved);
            // The host serves all the cases, so earlier proposals must go before the list is
            // compared with a single path.
            host.proposedSaves.clear();
            host.expectSave(saved);
            editor.Save();
            // The editor must offer the loaded list's own path. The scripted answer is a different
            // one, so the fixture is not overwritten.
            EXPECT_EQ(host.proposedSaves, std::vector<std::string>{kFixtures + loaded.fixture});
            // Read back under the loaded kind: equal records show that the save used that kind's
            // layout with all its fields.
            const ReadResult back = ReadAddressRecordsFromFile(saved, loaded.kind, state.settings.InportCols);
            ASSERT_EQ(back.status, ReadStatus::Ok);
            // ASSERT, as the loop below indexes the old book by the size of what was read back.
            ASSERT_EQ(int(back.records.size()), before.RecordCount.value());
            for (size_t i = 0; i < back.records.size(); ++i)
                EXPECT_EQ(back.records[i], before.entry(int(i))) << "record " << i + 1;
            // The book is shared by the cases, so the flag must not carry over into the next open.
            state.book.SyuseiFlag.clear();
        }
    }
    std::filesystem::remove_all(dir);
}

// A list's half-width katakana: widened with KanaZen "Y", read exactly as before with it empty.
TEST_F(PrintRunTest, KanaZenWidensTheKatakanaOfAListRead) {
    const std::string list = kFixtures + "../data/kojin_one_line_mixed_widths.csv";
    host.expectOpen(list);
    run.OpenAddressFile(file_kind::Kojin);
    // A copy, not a reference: the second read overwrites entry 0.
    const AddressRecord asBefore = state.book.entry(0);
    EXPECT_EQ(ToUtf8(asBefore.Addr3), "ＡＢＣﾋﾞﾙ");
    state.settings.KanaZen = U"Y";
    host.expectOpen(list);
    run.OpenAddressFile(file_kind::Kojin);
    // The expected record is the first reading with Addr3 alone replaced, so comparing whole
    // records also shows that nothing else was changed. The full-width letters ＡＢＣ stay as they
    // are.
    AddressRecord widened = asBefore;
    widened.Addr3 = U"ＡＢＣビル";
    EXPECT_EQ(state.book.entry(0), widened);
    EXPECT_EQ(ToUtf8(state.book.entry(0).PostNo), ToUtf8(asBefore.PostNo));
}

// The default column settings do not pass the check, so the message comes before a dialog and no
// path is queued. The kind is set beforehand to show that the refusal leaves it alone.
TEST_F(PrintRunTest, ImportWithoutUsableSettingsOpensNoDialog) {
    state.book.FileKind = U"個人連名";
    host.expectMessage(kImportSettingsMessage);
    run.OpenImport();
    EXPECT_EQ(ToUtf8(state.book.FileKind), "個人連名");
}

TEST_F(PrintRunTest, ImportReadsThroughTheColumnMapping) {
    // The slots hold item numbers as text. Two of them name item 5, so one item may feed more than
    // one slot, and empty slots are accepted.
    state.settings.InportCols = {U" 1", U" 2", U" 3", U" 4", U" 5", U"", U"", U" 5", U""};
    open("three_records.csv", file_kind::Inport);
    EXPECT_EQ(ToUtf8(state.book.FileKind), "インポート");
    EXPECT_EQ(panels(), (Panels{"1", " 3", "0", "0"}));
    EXPECT_EQ(shownName(), "山田太郎");
}

// The mapping passes although two more slots are empty than in the test above, so the dialog does
// open. Cancelling it ends with an empty kind, unlike a cancelled OpenAddressFile, which keeps the
// loaded one.
TEST_F(PrintRunTest, ImportCancelledAfterTheCheckLeavesTheKindEmpty) {
    state.settings.InportCols = {U" 1", U" 2", U" 3", U"", U"", U"", U"", U" 5", U""};
    host.expectOpen(std::nullopt);
    run.OpenImport();
    EXPECT_EQ(ToUtf8(state.book.FileKind), "");
}

// Two skips reach record 3, the end of the shorter list, and the third is refused and not counted.
// The end follows the new count, not the five records read before.
TEST_F(PrintRunTest, AShorterListHidesTheRecordsOfALongerOne) {
    open("five_records.csv");
    open("three_records.csv");
    run.Skip();
    run.Skip();
    host.expectMessage(kLastRecordMessage);
    run.Skip();
    EXPECT_EQ(panels(), (Panels{" 3", " 3", "0", " 2"}));
}

// Indexes 3 and 4 belonged to the longer list, the others lie further out or below zero. Record 0
// is shown before each so that a blank card is a result and not a leftover. The handler runs for
// blank cards too: five turns of two calls give 10.
TEST_F(PrintRunTest, ShowCardOutsideTheListShowsAnEmptyCard) {
    open("five_records.csv");
    open("three_records.csv");
    int shown = 0;
    run.setCardShownHandler([&] { ++shown; });
    for (int index : {-1, 3, 4, 1000, 5000}) {
        run.ShowCard(0);
        run.ShowCard(index);
        EXPECT_EQ(shownName(), "") << "index " << index;
    }
    EXPECT_EQ(shown, 10);
}

// Range printing: every record of the range as one press of Print, the current record moving along.
class RangePrintTest : public PrintRunTest {
protected:
    // Every text drawn on a page, joined.
    static std::string pageText(const std::vector<TextPlacement>& page) {
        // Joined without separators, so a name can be found even when its characters were placed
        // one by one.
        std::u32string text;
        for (const TextPlacement& p : page)
            text += p.text;
        return ToUtf8(text);
    }
};

TEST_F(RangePrintTest, WithoutAFileNothingIsPrintedOrCounted) {
    host.expectMessage(kNoRecordMessage);
    run.PrintRange(1, 1);
    EXPECT_EQ(panels(), (Panels{"", "", "", ""}));
    EXPECT_TRUE(target.documents.empty());
}

TEST_F(RangePrintTest, ARangeOutsideTheListPrintsNothing) {
    open("three_records.csv");
    // One range starts below 1, one ends past 3 and one is reversed. Each is refused whole: 2 to 4
    // does not print the records 2 and 3 that exist.
    for (auto [first, last] : {std::pair{0, 2}, {2, 4}, {3, 2}}) {
        host.expectMessage(kNoRecordMessage);
        run.PrintRange(first, last);
    }
    EXPECT_EQ(panels(), (Panels{"1", " 3", "0", "0"}));
    EXPECT_TRUE(target.documents.empty());
}

// Six skips and one print leave the run on record 8 with record 7 printed. The range then jumps to
// 3 and ends on 5, its last card, not on the one after. The printed counter goes from 1 to 4, and
// the order of the jobs is 7, 3, 4, 5.
TEST_F(RangePrintTest, ThreeToFiveFromRecordSevenPrintsEachAsAJobOfItsOwn) {
    open("eight_joint_records.csv", file_kind::Renmei);
    for (int i = 0; i < 6; ++i)
        run.Skip();
    run.Print();
    ASSERT_EQ(panels(), (Panels{" 8", " 8", " 1", " 6"}));
    std::vector<std::pair<int, int>> progress;
    // Called after each card with the number done and the size of the range; returning true lets
    // the run go on.
    run.PrintRange(3, 5, [&](int done, int total) {
        progress.emplace_back(done, total);
        return true;
    });
    // No message at the end of the range; the skip counter is left alone.
    EXPECT_EQ(panels(), (Panels{" 5", " 8", " 4", " 6"}));
    EXPECT_EQ(shownName(), "小野五");
    EXPECT_EQ(printedRecords(), (std::vector<int>{6, 2, 3, 4}));
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
}

// A range of one card at the very end of the list counts once and shows no last-record message,
// unlike a press of Print there.
TEST_F(RangePrintTest, OneRecordIsPrintedOnce) {
    open("eight_joint_records.csv", file_kind::Renmei);
    run.PrintRange(8, 8);
    EXPECT_EQ(panels(), (Panels{" 8", " 8", " 1", "0"}));
    EXPECT_EQ(printedRecords(), std::vector<int>{7});
}

// The first card carries the pending 花子 and not 二美. Since it was laid out with that joint name,
// printedRecords finds no match and gives -1 for it, while the next two match their records.
TEST_F(RangePrintTest, APendingJointNameGoesOnTheFirstCardOnly) {
    open("eight_joint_records.csv", file_kind::Renmei);
    state.book.setSimpleJointName(U"　　花子");
    run.PrintRange(2, 4);
    ASSERT_EQ(target.documents.size(), 3u);
    const std::string first = pageText(target.documents[0].pages.at(0));
    EXPECT_NE(first.find("花子"), std::string::npos);
    EXPECT_EQ(first.find("二美"), std::string::npos);
    for (size_t card : {1u, 2u})
        EXPECT_EQ(pageText(target.documents[card].pages.at(0)).find("花子"), std::string::npos) << card;
    EXPECT_EQ(printedRecords(), (std::vector<int>{-1, 2, 3}));
    EXPECT_FALSE(state.book.simpleJointNamePending());
}

// Jobs are counted from 0, so the first goes through and the second is refused. Card 3 stays
// printed and counted, and the run stands on 4, ready to be tried again.
TEST_F(RangePrintTest, AFailingCardStopsTheRunOnItUncounted) {
    open("eight_joint_records.csv", file_kind::Renmei);
    target.refuseFrom = 1;
    host.expectMessage(PrintFailedMessage(U"プリンタがありません"));
    run.PrintRange(3, 6);
    EXPECT_EQ(panels(), (Panels{" 4", " 8", " 1", "0"}));
    EXPECT_EQ(shownName(), "江藤四");
    EXPECT_EQ(printedRecords(), std::vector<int>{2});
}

// The run has already moved to record 2 when its first job is refused. It stays there, with
// nothing counted and the joint name kept for the next attempt.
TEST_F(RangePrintTest, AFailingFirstCardKeepsTheJointNamePending) {
    open("eight_joint_records.csv", file_kind::Renmei);
    state.book.setSimpleJointName(U"　　花子");
    target.refuseFrom = 0;
    host.expectMessage(PrintFailedMessage(U"プリンタがありません"));
    run.PrintRange(2, 3);
    EXPECT_EQ(panels(), (Panels{" 2", " 8", "0", "0"}));
    EXPECT_TRUE(state.book.simpleJointNamePending());
}

// The answer false after the second card ends the run. By then the current record has moved to 3,
// so printing can go on from the first card not yet done.
TEST_F(RangePrintTest, AStopBetweenCardsLeavesTheCountersOfTheLastPrintedCard) {
    open("eight_joint_records.csv", file_kind::Renmei);
    run.PrintRange(1, 8, [](int done, int) { return done < 2; });
    EXPECT_EQ(panels(), (Panels{" 3", " 8", " 2", "0"}));
    EXPECT_EQ(shownName(), "上田三");
    EXPECT_EQ(printedRecords(), (std::vector<int>{0, 1}));
}

// Without a printer a range is one document: its cards are counted and marked only once it is complete, and
// what the target has to say waits until the run is over.
TEST_F(RangePrintTest, OneDocumentIsCountedWhenItIsComplete) {
    open("eight_joint_records.csv", file_kind::Renmei);
    target.rangesAsOneDocument = true;
    state.book.setSimpleJointName(U"　　花子");
    // The current record moves on after each card while the printed counter stays at 0, giving "
    // 3/0", " 4/0" and " 5/0". The last card has no successor within the range, so " 5/0" comes
    // twice.
    std::vector<std::string> seen; // what the panels read after each card
    run.PrintRange(2, 5, [&](int, int) {
        seen.push_back(panels()[0] + "/" + panels()[2]);
        EXPECT_EQ(target.noticeHolds, 1) << "notices wait while the run prints";
        return true;
    });
    // The hold must be released when the run ends, or what the target has to say would never be
    // shown.
    EXPECT_EQ(target.noticeHolds, 0);
    EXPECT_EQ(seen, (std::vector<std::string>{" 3/0", " 4/0", " 5/0", " 5/0"}));
    ASSERT_EQ(target.documents.size(), 1u);
    EXPECT_EQ(target.documents[0].pages.size(), 4u);
    EXPECT_TRUE(target.documents[0].ended);
    EXPECT_EQ(panels(), (Panels{" 5", " 8", " 4", "0"}));
    EXPECT_FALSE(state.book.simpleJointNamePending());
    // Records 2 to 5 are indexes 1 to 4; the loop also checks that the neighbours on both sides
    // have no mark.
    for (int index = 0; index < 8; ++index)
        EXPECT_EQ(run.printedInRun(index), index >= 1 && index <= 4) << index;
    EXPECT_EQ(ToUtf8(run.rangeNote()), "連続印刷：4枚印刷しました（2～5）");
    EXPECT_EQ(run.lastRange(), std::make_optional(std::pair{2, 5}));
    // The note lasts until the next step.
    run.Back();
    EXPECT_EQ(ToUtf8(run.rangeNote()), "");
}

// Stopping is not a failure: the document is ended with the three pages it has, and these are
// counted. The note names the cards printed, 1 to 3, not the range asked for, and the run stands
// on 4.
TEST_F(RangePrintTest, AStoppedOneDocumentRangeHoldsTheCardsPrintedSoFar) {
    open("eight_joint_records.csv", file_kind::Renmei);
    target.rangesAsOneDocument = true;
    run.PrintRange(1, 8, [](int done, int) { return done < 3; });
    ASSERT_EQ(target.documents.size(), 1u);
    EXPECT_EQ(target.documents[0].pages.size(), 3u);
    EXPECT_EQ(panels(), (Panels{" 4", " 8", " 3", "0"}));
    EXPECT_EQ(ToUtf8(run.rangeNote()), "連続印刷：3枚印刷しました（1～3）");
}

// A document that fails, on a page or at its end, counts nothing: the run starts again from its first card.
TEST_F(RangePrintTest, AFailedOneDocumentCountsNothing) {
    // Both turns must end alike. Unlike separate jobs, where the cards before the failure stay
    // counted, a document that fails at its end takes all its pages with it.
    for (const bool atTheEnd : {false, true}) {
        SCOPED_TRACE(atTheEnd ? "end" : "page");
        open("eight_joint_records.csv", file_kind::Renmei);
        // The target is shared by both turns, so the documents of the first are dropped.
        target.documents.clear();
        target.rangesAsOneDocument = true;
        target.failPage = !atTheEnd;
        target.failEnd = atTheEnd;
        state.book.setSimpleJointName(U"　　花子");
        host.expectMessage(PrintFailedMessage(U"用紙がありません"));
        // Runs while the message is up, when the window behind it can be seen: the run must
        // already be back on record 3 with nothing counted, not only after the message is closed.
        host.whileShown = [&] { EXPECT_EQ(panels(), (Panels{" 3", " 8", "0", "0"})) << "counters set first"; };
        run.PrintRange(3, 6);
        host.whileShown = nullptr;
        EXPECT_EQ(panels(), (Panels{" 3", " 8", "0", "0"}));
        EXPECT_EQ(shownName(), "上田三");
        EXPECT_TRUE(state.book.simpleJointNamePending());
        EXPECT_FALSE(run.printedInRun(2));
        EXPECT_EQ(ToUtf8(run.rangeNote()), "");
        // The hold is released on the failing path as well.
        EXPECT_EQ(target.noticeHolds, 0);
    }
}

// PrintCardRange is called directly, without a PrintRun. It hands the callback the 1-based record
// number and the page, and returns how many cards the callback accepted: 1 and 2 are accepted, 3
// is refused, 4 is not tried.
TEST(PrintCardRangeTest, StopsAtTheFirstCardThatIsNotPrinted) {
    ProgramState state;
    SetDefaultSettings(state.settings, 1320, 2412);
    std::vector<AddressRecord> records(4);
    // Consecutive characters from 一 on give each record a different name.
    for (size_t i = 0; i < records.size(); ++i)
        records[i].Name = U"名" + std::u32string(1, U'一' + char32_t(i));
    StoreReadRecords(state.book, records);
    std::vector<int> tried;
    const int printed = PrintCardRange(state.book, state.settings, 1, 4, [&](int record, const auto&) {
        tried.push_back(record);
        return record != 3;
    });
    EXPECT_EQ(printed, 2);
    EXPECT_EQ(tried, (std::vector<int>{1, 2, 3}));
}

// The joint name is used up only by a card that has a record to go on. The result is still 1,
// because it counts the callback's acceptance and not whether anything was drawn.
TEST(PrintCardRangeTest, ARecordNumberOutsideTheBookGivesAnEmptyPageAndKeepsTheJointNamePending) {
    ProgramState state;
    SetDefaultSettings(state.settings, 1320, 2412);
    StoreReadRecords(state.book, std::vector<AddressRecord>(1));
    for (int record : {0, 1002, -32767, 40001}) {
        SCOPED_TRACE(record);
        // Set in each turn, so that the check at the end does not lean on the turn before.
        state.book.setSimpleJointName(U"花子");
        std::vector<std::vector<TextPlacement>> pages;
        EXPECT_EQ(PrintCardRange(state.book, state.settings, record, record,
                                 [&](int, const auto& page) {
                                     pages.push_back(page);
                                     return true;
                                 }),
                  1);
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_TRUE(pages[0].empty());
        EXPECT_TRUE(state.book.simpleJointNamePending());
    }
}

} // namespace
} // namespace varnel
