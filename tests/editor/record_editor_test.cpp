// The record editor without its window, driven through the scripted host: opening with and without a list,
// paging and its edge messages, typing, adding, deleting, saving and the close steps, and the question asked
// before unsaved edits would be lost.
#include "editor/record_editor.h"

#include "data/address_file.h"
#include "host/host.h"
#include "run/print_run.h"
#include "support/scripted_host.h"
#include "text/codec.h"

#include "support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>

namespace varnel {
namespace {

using testing::ScriptedHost;

// A list as reading a file leaves it: records named 名前1, 名前2, ... and a new print run.
void ReadList(AddressBook& book, std::u32string_view kind, int count) {
    std::vector<AddressRecord> records;
    // Numbering starts at 1 while the book's entries start at 0, so 名前2 is entry(1). The `i % 10`
    // keeps every postcode at eight characters: record 10 gets 100-0000, the same length as
    // 100-0001 for record 1.
    for (int i = 1; i <= count; ++i)
        records.push_back({U"名前" + FromUtf8(std::to_string(i)), U"100-000" + FromUtf8(std::to_string(i % 10)),
                           U"東京都", U"", U"", U"", U""});
    // The kind is set by hand, as StoreReadRecords is handed only the book and the records. Open
    // looks at the kind to decide whether the layout window is needed.
    book.FileKind = kind;
    StoreReadRecords(book, records);
}

// Each test scripts the host's answers before the call that needs them. Whatever the host reports
// through its callback, and any answer still waiting at the end, becomes a test failure, so a test
// that scripts no message also checks that none appears.
class RecordEditorTest : public ::testing::Test {
protected:
    RecordEditorTest() : host([](const std::string& what) { ADD_FAILURE() << what; }), editor(book, host) {
        // Close reports the record the card should show as an index from 0, so record 2 arrives as
        // 1; -1 stands for no record at all.
        editor.setShowCard([this](int index) { shownCards.push_back(index); });
        editor.setBoxesRefilled([this] { ++refills; });
    }
    void TearDown() override {
        for (const std::string& left : host.unanswered())
            ADD_FAILURE() << "not shown: " << left;
        // A busy state begun during the test must have ended by now, on failed paths as well as
        // good ones.
        EXPECT_EQ(host.busyDepth, 0);
    }

    // What a user typing into a box does: a key press, then the box's new text.
    void type(EditField field, std::u32string_view text) {
        // The key press has to come first: it marks the change as the user's. A boxChanged without
        // it counts as the editor filling its own boxes and leaves SyuseiFlag alone, as
        // FillingTheBoxesIsNoEdit checks.
        editor.userEdited();
        editor.boxChanged(field, text);
    }
    std::u32string boxName() const { return editor.boxes().Name; }

    // Members are built in the order they are declared, so book and host must stay above editor,
    // whose constructor takes both.
    AddressBook book;
    ScriptedHost host;
    RecordEditor editor;
    std::vector<int> shownCards;
    int refills = 0;
};

TEST_F(RecordEditorTest, OpeningWithoutAListAsksForTheLayoutFirst) {
    struct Row {
        int option;
        std::u32string_view kind;
        bool kinmuShown;
        bool renmeiShown;
    };
    for (const Row& row : {Row{0, file_kind::Kojin, false, false}, Row{1, file_kind::Renmei, false, true},
                           Row{2, file_kind::Kinmu, true, false}}) {
        SCOPED_TRACE(row.option);
        // A new book has no kind yet, which is what makes Open ask for the layout.
        AddressBook fresh;
        RecordEditor e(fresh, host);
        int asked = 0;
        // Stands in for the layout window: it sets the kind while Open is still running, and Open
        // must then arrange the boxes for the kind chosen here.
        e.setChooseLayout([&] {
            ++asked;
            fresh.FileKind = FileFormKind(row.option);
        });
        e.Open();
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(fresh.FileKind, row.kind);
        // Opening creates no record by itself. The counters stay at 0 and the boxes stay disabled
        // until Add makes record 1.
        EXPECT_EQ(e.nowRecText(), U"0");
        EXPECT_EQ(e.lastRecText(), U"0");
        EXPECT_FALSE(e.boxesEnabled());
        e.Add();
        EXPECT_EQ(e.nowRecText(), U"1");
        EXPECT_EQ(e.lastRecText(), U"1");
        EXPECT_TRUE(e.boxesEnabled());
        EXPECT_EQ(e.boxes(), AddressRecord{});
        EXPECT_TRUE(e.boxShown(EditField::Name) && e.boxShown(EditField::PostNo) && e.boxShown(EditField::Addr3));
        EXPECT_EQ(e.boxShown(EditField::Kinmu), row.kinmuShown);
        EXPECT_EQ(e.boxShown(EditField::Renmei), row.renmeiShown);
    }
}

TEST_F(RecordEditorTest, ALayoutWindowClosedAtOnceLeavesTheStandardKind) {
    // The callback returns without choosing, so the kind is still empty afterwards and Open itself
    // has to fall back to Kojin.
    editor.setChooseLayout([] {});
    editor.Open();
    EXPECT_EQ(book.FileKind, file_kind::Kojin);
    EXPECT_FALSE(editor.boxShown(EditField::Kinmu));
    EXPECT_FALSE(editor.boxShown(EditField::Renmei));
}

TEST_F(RecordEditorTest, AListWithAKindOpensWithoutTheLayoutWindowAtItsCurrentRecord) {
    ReadList(book, file_kind::Inport, 3);
    // Open starts at the book's NowCount rather than at record 1, so this must be set before it.
    book.NowCount.setSignPlace(2);
    editor.setChooseLayout([] { ADD_FAILURE() << "the layout window opened"; });
    editor.Open();
    EXPECT_EQ(editor.nowRecText(), U"2");
    EXPECT_EQ(editor.lastRecText(), U"3");
    EXPECT_TRUE(editor.boxesEnabled());
    EXPECT_EQ(boxName(), U"名前2");
    for (EditField field : kEditFields)
        EXPECT_TRUE(editor.boxShown(field)) << "an import shows every box";
}

TEST_F(RecordEditorTest, PagingAndItsEdgeMessages) {
    struct Row {
        const char* name;
        int records;
        int start;
        // A pointer to the button's method lets one loop press all four buttons; `now` is the
        // record number expected afterwards, counted from 1, and an empty message means that none
        // may appear.
        void (RecordEditor::*button)();
        int now;
        std::u32string_view message;
    };
    // With no records the buttons differ: << and >> move to 0, while < and > leave the starting 1
    // in place and show their edge messages.
    const Row rows[] = {
        {"< on record 1", 3, 1, &RecordEditor::PrevRec, 1, kFirstRecordMessage},
        {"< on record 2", 3, 2, &RecordEditor::PrevRec, 1, {}},
        {"> on record 2", 3, 2, &RecordEditor::NextRec, 3, {}},
        {"> on the last", 3, 3, &RecordEditor::NextRec, 3, kLastRecordMessage},
        {"<< from 3", 3, 3, &RecordEditor::Top, 1, {}},
        {">> from 1", 3, 1, &RecordEditor::Last, 3, {}},
        {"<< without records", 0, 1, &RecordEditor::Top, 0, {}},
        {">> without records", 0, 1, &RecordEditor::Last, 0, {}},
        {"< without records", 0, 1, &RecordEditor::PrevRec, 1, kFirstRecordMessage},
        {"> without records", 0, 1, &RecordEditor::NextRec, 1, kLastRecordMessage},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        AddressBook b;
        ReadList(b, file_kind::Kojin, row.records);
        b.NowCount.setPlain(row.start);
        RecordEditor e(b, host);
        e.Open();
        if (!row.message.empty())
            host.expectMessage(row.message);
        (e.*row.button)();
        EXPECT_EQ(e.nowRec(), row.now);
        if (row.records > 0)
            EXPECT_EQ(e.boxes().Name, U"名前" + FromUtf8(std::to_string(row.now)));
        else
            EXPECT_EQ(e.boxes(), AddressRecord{});
        // Checked for each row because the host is shared: a message left over here would
        // otherwise answer a later row's button.
        EXPECT_TRUE(host.unanswered().empty());
    }
}

TEST_F(RecordEditorTest, TypingChangesTheRecordAtOnceAndTheCloseWarns) {
    ReadList(book, file_kind::Kojin, 3);
    book.NowCount.setSignPlace(2);
    book.PrintCount.setSignPlace(1);
    editor.Open();
    type(EditField::Name, U"山田花子");
    // A full-width postcode stays as typed: only reading a file brings it to half width.
    type(EditField::PostNo, U"１２３－４５６７");
    // Record 2 is entry(1). The text is in the book before any Save or Close, so closing the
    // editor can't take an edit back.
    EXPECT_EQ(book.entry(1).Name, U"山田花子");
    EXPECT_EQ(book.entry(1).PostNo, U"１２３－４５６７");
    EXPECT_EQ(book.SyuseiFlag, kSyuseiOn);
    host.expectMessage(kUnsavedEditsMessage);
    editor.Close();
    // Close hands the editor's position and count back to the book and has the card show the
    // record last edited.
    EXPECT_EQ(shownCards, std::vector<int>{1});
    EXPECT_EQ(book.NowCount.panelText(), U"2");
    EXPECT_EQ(book.RecordCount.panelText(), U"3");
    // The blank before the 1 comes from setSignPlace. It is still there because the editor leaves
    // PrintCount alone, whereas NowCount was set the same way and now reads 2 without a blank,
    // having been written anew by Close.
    EXPECT_EQ(book.PrintCount.panelText(), U" 1");
    // The window may close more than one way at once; the steps run once.
    editor.Close();
    EXPECT_EQ(shownCards.size(), 1u);
}

TEST_F(RecordEditorTest, FillingTheBoxesIsNoEdit) {
    ReadList(book, file_kind::Kojin, 2);
    editor.Open();
    // Imitates a box reporting a change when the editor fills it: boxChanged arrives with no
    // userEdited before it.
    editor.boxChanged(EditField::Name, editor.boxes().Name);
    editor.NextRec();
    // Open and NextRec each have to refill the boxes, hence at least two.
    EXPECT_GE(refills, 2);
    editor.Close();
    EXPECT_TRUE(book.SyuseiFlag.empty());
    EXPECT_EQ(shownCards, std::vector<int>{1});
}

TEST_F(RecordEditorTest, AddingToTenRecordsShowsAnEmptyEleventh) {
    ReadList(book, file_kind::Kojin, 12);
    ReadList(book, file_kind::Kojin, 10); // entry 10 still holds a record of the longer list
    editor.Open();
    editor.Add();
    EXPECT_EQ(editor.nowRecText(), U"11");
    EXPECT_EQ(editor.lastRecText(), U"11");
    EXPECT_EQ(editor.boxes(), AddressRecord{});
    EXPECT_EQ(book.entry(10), AddressRecord{});
    // No warning is scripted: adding an empty record, with nothing typed into it, does not count
    // as an unsaved edit. The new record still enters the counters.
    editor.Close();
    EXPECT_EQ(book.NowCount.panelText(), U"11");
    EXPECT_EQ(book.RecordCount.panelText(), U"11");
    EXPECT_EQ(shownCards, std::vector<int>{10});
}

TEST_F(RecordEditorTest, NoRecordBeyondWhatAFileMayBringBack) {
    ReadList(book, file_kind::Kojin, RecordEditor::kMaxRecords);
    editor.Open();
    host.expectMessage(kTooManyRecordsMessage);
    editor.Add();
    EXPECT_EQ(editor.lastRec(), 999);
    EXPECT_EQ(editor.nowRec(), 1);
    // Index 999 would be the thousandth record. The refused Add must leave that entry empty as
    // well as the counters unchanged.
    EXPECT_EQ(book.entry(999), AddressRecord{});
}

TEST_F(RecordEditorTest, DeletingMovesTheLaterRecordsUp) {
    struct Row {
        int records;
        int now;
        std::vector<std::u32string> left;
        int nowAfter;
    };
    // The position stays where it was if a later record moves into it: deleting 2 of 3 leaves 2,
    // now holding 名前3. Deleting the last steps back, 3 to 2, and deleting the only record gives 0.
    const Row rows[] = {
        {3, 1, {U"名前2", U"名前3"}, 1},
        {3, 2, {U"名前1", U"名前3"}, 2},
        {3, 3, {U"名前1", U"名前2"}, 2},
        {1, 1, {}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.records << " records, deleting " << row.now);
        AddressBook b;
        ReadList(b, file_kind::Kojin, row.records);
        b.NowCount.setPlain(row.now);
        RecordEditor e(b, host);
        std::vector<int> deleted;
        e.setRecordDeleted([&](int index) { deleted.push_back(index); });
        e.Open();
        host.expectQuestion(kDeleteQuestion, true);
        e.Del();
        // The callback must run exactly once, with the deleted record's index from 0: deleting
        // record 3 reports 2.
        EXPECT_EQ(deleted, std::vector<int>{row.now - 1});
        EXPECT_EQ(e.lastRec(), int(row.left.size()));
        EXPECT_EQ(e.nowRec(), row.nowAfter);
        for (size_t i = 0; i < row.left.size(); ++i)
            EXPECT_EQ(b.entry(int(i)).Name, row.left[i]);
        // A deletion counts as an unsaved edit although nothing was typed.
        EXPECT_EQ(b.SyuseiFlag, kSyuseiOn);
        if (row.nowAfter > 0) {
            EXPECT_EQ(e.boxes(), b.entry(row.nowAfter - 1));
            EXPECT_TRUE(e.boxesEnabled());
        } else {
            EXPECT_EQ(e.boxes(), AddressRecord{});
            EXPECT_FALSE(e.boxesEnabled());
        }
    }
}

// The card showed the record just deleted; with none left it must show nothing, as the counters say.
TEST_F(RecordEditorTest, DeletingEveryRecordEmptiesTheCardOnClose) {
    ReadList(book, file_kind::Kojin, 1);
    editor.Open();
    host.expectQuestion(kDeleteQuestion, true);
    editor.Del();
    // The deletion alone is enough for Close to warn.
    host.expectMessage(kUnsavedEditsMessage);
    editor.Close();
    EXPECT_EQ(shownCards, std::vector<int>{-1});
    EXPECT_EQ(book.RecordCount.value(), 0);
}

TEST_F(RecordEditorTest, DeleteCancelledOrWithoutARecordChangesNothing) {
    ReadList(book, file_kind::Kojin, 2);
    editor.Open();
    host.expectQuestion(kDeleteQuestion, false);
    editor.Del();
    EXPECT_EQ(editor.lastRec(), 2);
    EXPECT_EQ(book.entry(0).Name, U"名前1");
    EXPECT_TRUE(book.SyuseiFlag.empty());

    AddressBook empty;
    // With the kind already set, Open doesn't need a layout window, and this editor was given
    // none.
    empty.FileKind = file_kind::Kojin;
    RecordEditor e(empty, host);
    e.Open();
    // Only the message is scripted, not the delete question: without a record, Del must stop
    // before asking.
    host.expectMessage(kNoRecordMessage);
    e.Del();
    EXPECT_EQ(e.lastRec(), 0);
}

class RecordEditorSaveTest : public RecordEditorTest {
protected:
    void SetUp() override { m_dir = testing_support::MakeUniqueTempDir("varnel-editor"); }
    void TearDown() override {
        // This override replaces the base version, so it has to call it; otherwise unshown
        // messages and a busy state left on would go unnoticed in the save tests.
        RecordEditorTest::TearDown();
        std::filesystem::remove_all(m_dir);
    }
    // An empty name gives the folder itself with a separator at its end, which the failed-save
    // test uses as a path that is no file.
    std::string path(const char* name) const { return (m_dir / name).string(); }
    std::filesystem::path m_dir;
};

TEST_F(RecordEditorSaveTest, SaveThenCloseGivesNoWarning) {
    ReadList(book, file_kind::Kojin, 2);
    editor.Open();
    editor.Add();
    type(EditField::Name, U"追加した人");
    host.expectSave(path("new.csv"));
    editor.Save();
    // After a save the flag is kSyuseiOff, not empty as on a list just read. Close stays silent
    // for both.
    EXPECT_EQ(book.SyuseiFlag, kSyuseiOff);
    // Save already brings the book's RecordCount up to date, without waiting for Close.
    EXPECT_EQ(book.RecordCount.panelText(), U"3");
    ReadResult back = ReadAddressRecordsFromFile(path("new.csv"), file_kind::Kojin, {});
    ASSERT_EQ(back.records.size(), 3u);
    EXPECT_EQ(back.records[2].Name, U"追加した人");
    editor.Close();
    EXPECT_EQ(host.filters, std::vector<std::string>{ToUtf8(kAddressFileFilter)});
}

TEST_F(RecordEditorSaveTest, EveryFailedSaveKeepsTheEditsGuarded) {
    const std::string existing = path("existing.csv");
    struct Row {
        const char* name;
        std::u32string_view kind;
        std::function<void(ScriptedHost&)> script;
    };
    // Each script queues its answers in the order Save asks for them. The imported list is refused
    // before any dialog opens, so its row scripts no path.
    const Row rows[] = {
        {"dialog cancelled", file_kind::Kojin, [](ScriptedHost& h) { h.expectSave(std::nullopt); }},
        {"overwrite declined", file_kind::Kojin,
         [&](ScriptedHost& h) {
             h.expectSave(existing);
             h.expectQuestion(kOverwriteQuestion, false);
         }},
        {"imported list without its file", file_kind::Inport,
         [&](ScriptedHost& h) { h.expectMessage(kNotStandardMessage); }},
        {"a folder by the name", file_kind::Kojin,
         [&](ScriptedHost& h) {
             h.expectSave(path(""));
             h.expectMessage(WriteErrorMessage(kAddrNotAFile));
         }},
        {"folder missing", file_kind::Kojin,
         [&](ScriptedHost& h) {
             h.expectSave(path("no-such-folder/out.csv"));
             h.expectMessage(WriteErrorMessage(kAddrCannotCreate));
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        {
            // Written afresh for each row, so one row's damage can't hide in the next. Binary mode
            // keeps the \r\n exactly as given.
            FILE* f = std::fopen(existing.c_str(), "wb");
            ASSERT_NE(f, nullptr);
            std::fputs("\"before\",\"\",\"\",\"\",\"\"\r\n", f);
            std::fclose(f);
        }
        AddressBook b;
        ReadList(b, row.kind, 1);
        RecordEditor e(b, host);
        e.Open();
        e.userEdited();
        e.boxChanged(EditField::Name, U"unsaved");
        row.script(host);
        e.Save();
        EXPECT_EQ(b.SyuseiFlag, kSyuseiOn);
        // Reading brings names to full width, so the untouched file's "before" comes back as
        // ｂｅｆｏｒｅ. Any other name would mean that the failed save had written over it.
        EXPECT_EQ(ReadAddressRecordsFromFile(existing, file_kind::Kojin, {}).records.at(0).Name, U"ｂｅｆｏｒｅ");
        EXPECT_TRUE(host.unanswered().empty());
        host.expectMessage(kUnsavedEditsMessage);
        e.Close();
    }
}

TEST_F(RecordEditorSaveTest, SavingNoRecordsSaysSo) {
    book.FileKind = file_kind::Kojin;
    editor.Open();
    editor.userEdited();
    host.expectMessage(kNoDataMessage);
    editor.Save();
    EXPECT_EQ(book.SyuseiFlag, kSyuseiOn);
    // A refused save leaves the count unset rather than writing 0 into it.
    EXPECT_FALSE(book.RecordCount.isSet());
}

// Each answer to the unsaved-edits question, and a 保存 whose save does not reach its file.
TEST(ConfirmDiscardEdits, SaveDiscardOrCancel) {
    const std::filesystem::path dir = testing_support::MakeUniqueTempDir("varnel-confirm");
    const std::string listFile = (dir / "list.csv").string();
    struct Row {
        const char* name;
        std::u32string_view flag;
        int answer;                        // -1: not asked
        std::optional<std::string> saveAs; // the save dialog's answer after 保存
        bool goesOn;
        std::u32string_view flagAfter;
    };
    // Only kSyuseiOn leads to the question. 破棄 lets the caller go on but leaves the flag on, while
    // a 保存 that is cancelled in its dialog counts as not going on, like キャンセル.
    const Row rows[] = {
        {"nothing edited", U"", -1, std::nullopt, true, U""},
        {"edits saved", kSyuseiOff, -1, std::nullopt, true, kSyuseiOff},
        {"保存 writes the list", kSyuseiOn, 0, listFile, true, kSyuseiOff},
        {"保存, save dialog cancelled", kSyuseiOn, 0, std::nullopt, false, kSyuseiOn},
        {"破棄", kSyuseiOn, 1, std::nullopt, true, kSyuseiOn},
        {"キャンセル", kSyuseiOn, 2, std::nullopt, false, kSyuseiOn},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Removes what an earlier row saved, so that the check for the file below speaks for this
        // row alone.
        std::filesystem::remove(listFile);
        ScriptedHost host([](const std::string& what) { ADD_FAILURE() << what; });
        AddressBook book;
        ReadList(book, file_kind::Renmei, 2);
        book.FilePath = listFile;
        book.SyuseiFlag = row.flag;
        if (row.answer >= 0)
            host.expectThreeButtons(kSaveEditsQuestion, row.answer);
        if (row.answer == 0)
            host.expectSave(row.saveAs);
        EXPECT_EQ(ConfirmDiscardEdits(book, host), row.goesOn);
        EXPECT_TRUE(host.unanswered().empty());
        EXPECT_EQ(ToUtf8(book.SyuseiFlag), ToUtf8(row.flagAfter));
        EXPECT_EQ(std::filesystem::exists(listFile), row.answer == 0 && row.saveAs.has_value());
        if (row.answer >= 0)
            EXPECT_EQ(host.buttons, (std::vector<std::vector<std::string>>{{"保存", "破棄", "キャンセル"}}));
        // The list's path is proposed even in the row where the dialog is then cancelled.
        if (row.answer == 0)
            EXPECT_EQ(host.proposedSaves, std::vector<std::string>{listFile}) << "the list's own file";
    }
    std::filesystem::remove_all(dir);
}

TEST(ConfirmDiscardEdits, AListReadOverTheEditsEndsThem) {
    AddressBook book;
    ReadList(book, file_kind::Kojin, 2);
    book.SyuseiFlag = kSyuseiOn;
    ReadList(book, file_kind::Renmei, 1);
    // The flag becomes empty, not kSyuseiOff: the new list has neither edits nor a save behind it.
    EXPECT_TRUE(book.SyuseiFlag.empty());
}

} // namespace
} // namespace varnel

namespace varnel {
namespace {

// Several joint names: 宛名連名, 連名２ and 連名３ each edit one part of the joint-name item, and saving writes the
// item they make.
TEST_F(RecordEditorSaveTest, JointNameBoxesEditThePartsOfTheOneItem) {
    struct Row {
        const char* name;
        std::u32string stored;
        EditField box;
        std::u32string typed;
        std::u32string item;
    };
    const Row rows[] = {
        {"a third name added", U"　　花子／　　一郎", EditField::Renmei3, U"　　奈緒美",
         U"　　花子／　　一郎／　　奈緒美"},
        {"the second name emptied", U"　　花子／　　一郎", EditField::Renmei2, U"", U"　　花子"},
        {"the second name without a first", U"", EditField::Renmei2, U"　　一郎", U"／　　一郎"},
        {"showing a name again changes nothing", U"　　花子／", EditField::Renmei, U"　　花子", U"　　花子／"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ReadList(book, file_kind::Renmei, 1);
        book.entry(0).Renmei = row.stored;
        RecordEditor e(book, host);
        // Set before Open, so that the boxes are arranged and filled with the item already split
        // into parts.
        e.setJointNames(true);
        e.Open();
        EXPECT_TRUE(e.boxShown(EditField::Renmei3));
        e.userEdited();
        e.boxChanged(row.box, row.typed);
        EXPECT_EQ(book.entry(0).Renmei, row.item);
        // The box gives back only its own part, while the record above holds the whole joined
        // item.
        EXPECT_EQ(e.boxText(row.box), row.typed);
    }
    // The book still holds the last row's record, so this also checks that a trailing ／ survives
    // writing and reading.
    host.expectSave(path("joint.csv"));
    editor.setJointNames(true);
    editor.Open();
    editor.Save();
    ReadResult back = ReadAddressRecordsFromFile(path("joint.csv"), file_kind::Renmei, {});
    ASSERT_EQ(back.records.size(), 1u);
    EXPECT_EQ(back.records[0].Renmei, U"　　花子／");

    // Without the setting the two boxes are hidden and edit nothing.
    RecordEditor plain(book, host);
    plain.Open();
    EXPECT_FALSE(plain.boxShown(EditField::Renmei2));
    plain.boxChanged(EditField::Renmei2, U"　　一郎");
    EXPECT_EQ(book.entry(0).Renmei, U"　　花子／");
}

} // namespace
} // namespace varnel
