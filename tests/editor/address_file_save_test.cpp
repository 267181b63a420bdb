// Saving the address book through the save dialog: what the file holds afterwards, and every way a save can
// fail leaving the file that was there byte for byte as it was.
#include "editor/address_file_save.h"

#include "check/list_shape.h"
#include "data/address_file.h"
#include "data/import_source.h"
#include "settings/settings.h"
#include "data/file_io.h"
#include "host/host.h"
#include "support/scripted_host.h"
#include "text/codec.h"

#include "support/temp_dir.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace varnel {
namespace {

using testing::ScriptedHost;

// Saves address books with SaveAddressFile while a scripted host plays the dialogs, then compares
// the bytes on disk. A test fills the shared book, queues the dialogs it expects on the host, and
// only then calls the save; what was queued but not shown fails the test in TearDown. The files
// lie in a temporary folder made for each test. Plain lists are written out whole from the book,
// while an import goes back into the file it was read from, which needs an ImportSource attached
// to the book.
class SaveAddressFileTest : public ::testing::Test {
protected:
    // The host's complaints become test failures that do not stop the test.
    SaveAddressFileTest() : host([](const std::string& what) { ADD_FAILURE() << what; }) {}
    void SetUp() override { m_dir = testing_support::MakeUniqueTempDir("varnel-save"); }
    void TearDown() override {
        for (const std::string& left : host.unanswered())
            ADD_FAILURE() << "not shown: " << left;
        // Failed and declined saves too must end every busy state they began.
        EXPECT_EQ(host.busyDepth, 0);
        std::filesystem::remove_all(m_dir);
    }
    std::string path(const char* name) const { return (m_dir / name).string(); }
    static std::string bytesOf(const std::string& file) {
        std::string bytes;
        // A failed read marks the test as failed but does not end it, since a function that
        // returns a value cannot use ASSERT.
        EXPECT_EQ(ReadFileBytes(file, bytes), ReadFileStatus::Ok) << file;
        return bytes;
    }
    static void writeBytes(const std::string& file, const std::string& bytes) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement.
        // Binary mode keeps the line ends as given.
        std::ofstream(file, std::ios::binary) << bytes;
    }
    // Saving onto `target`, which holds `before`, fails with `message`; the file is untouched.
    void expectFailedSaveLeaves(const std::string& target, std::u32string_view message) {
        // The target must exist already: it is read here, and the overwrite question is expected
        // only for a file that is there.
        const std::string before = bytesOf(target);
        host.expectSave(target);
        host.expectQuestion(kOverwriteQuestion, true);
        host.expectMessage(message);
        EXPECT_FALSE(SaveAddressFile(book, 2, host));
        EXPECT_EQ(bytesOf(target), before);
    }

    ScriptedHost host;
    AddressBook book;
    std::filesystem::path m_dir;
};

TEST_F(SaveAddressFileTest, TwoJointNameRecordsReadBackTheSame) {
    book.FileKind = file_kind::Renmei;
    book.entry(0) = {U"山田太郎", U"123-4567", U"東京都", U"千代田区１－２", U"", U"", U"　　花子"};
    book.entry(1) = {U"鈴木一郎", U"100-0001", U"大阪府", U"", U"ＡＢＣビル", U"", U"　　次郎"};
    // The save is told to write two records, so this one must not reach the file.
    book.entry(2) = {U"書かれない三件目", U"", U"", U"", U"", U"", U""};
    host.expectSave(path("joint.csv"));
    ASSERT_TRUE(SaveAddressFile(book, 2, host));
    // A joint-name list has six fields: the record's sixth value gets no column, and the seventh,
    // the joint name, takes its place.
    EXPECT_EQ(bytesOf(path("joint.csv")), EncodeCp932(U"\"山田太郎\",\"123-4567\",\"東京都\",\"千代田区１－２\",\"\","
                                                      U"\"　　花子\"\r\n\"鈴木一郎\",\"100-0001\",\"大阪府\",\"\","
                                                      U"\"ＡＢＣビル\",\"　　次郎\"\r\n"));
    ReadResult back = ReadAddressRecordsFromFile(path("joint.csv"), file_kind::Renmei, {});
    ASSERT_EQ(back.status, ReadStatus::Ok);
    ASSERT_EQ(back.records.size(), 2u);
    // The whole record can match because the value that is not written was empty from the start.
    EXPECT_EQ(back.records[0], book.entry(0));
    EXPECT_EQ(back.records[1], book.entry(1));
    // One entry means the save dialog was opened exactly once.
    EXPECT_EQ(host.filters, std::vector<std::string>{ToUtf8(kAddressFileFilter)});
}

TEST_F(SaveAddressFileTest, AStandardListWritesFiveFieldsWhateverTheOthersHold) {
    book.FileKind = file_kind::Kojin;
    // The sixth and seventh values are filled to show that this kind of list drops them.
    book.entry(0) = {U"山田", U"1", U"2", U"3", U"4", U"勤務先", U"　連名"};
    host.expectSave(path("kojin.csv"));
    ASSERT_TRUE(SaveAddressFile(book, 1, host));
    EXPECT_EQ(bytesOf(path("kojin.csv")), EncodeCp932(U"\"山田\",\"1\",\"2\",\"3\",\"4\"\r\n"));
}

TEST_F(SaveAddressFileTest, OverwriteAskedFirstAndCancelLeavesTheFile) {
    book.FileKind = file_kind::Kojin;
    book.entry(0).Name = U"新しい";
    writeBytes(path("old.csv"), "\"old\"\r\n");
    host.expectSave(path("old.csv"));
    // Answering no makes the save return false, and the same save then goes through with a yes.
    host.expectQuestion(kOverwriteQuestion, false);
    EXPECT_FALSE(SaveAddressFile(book, 1, host));
    EXPECT_EQ(bytesOf(path("old.csv")), "\"old\"\r\n");
    host.expectSave(path("old.csv"));
    host.expectQuestion(kOverwriteQuestion, true);
    EXPECT_TRUE(SaveAddressFile(book, 1, host));
    EXPECT_EQ(bytesOf(path("old.csv")), EncodeCp932(U"\"新しい\",\"\",\"\",\"\",\"\"\r\n"));
}

// An import whose file is not known (no ImportSource) cannot be written back: said before any dialog.
TEST_F(SaveAddressFileTest, AnImportWithoutItsFileIsRefusedBeforeAnyDialog) {
    book.FileKind = file_kind::Inport;
    host.expectMessage(kNotStandardMessage);
    EXPECT_FALSE(SaveAddressFile(book, 1, host));
    // The filter is recorded when a save dialog opens, so an empty list proves that none did.
    EXPECT_TRUE(host.filters.empty());
}

TEST_F(SaveAddressFileTest, AFileThatCannotBeOpenedForWritingSaysSo) {
    book.FileKind = file_kind::Kojin;
    // The folder "missing" does not exist, so there is no file to ask about and the error follows
    // the dialog directly.
    host.expectSave(path("missing/out.csv"));
    host.expectMessage(WriteErrorMessage(kAddrCannotCreate));
    EXPECT_FALSE(SaveAddressFile(book, 1, host));
    // The expectation above is built by WriteErrorMessage itself and would follow a change of
    // wording, so the wording is pinned here.
    EXPECT_EQ(WriteErrorMessage(kAddrCannotCreate), U"ファイルの出力エラーが発生しました。70");
    if (::geteuid() == 0) // root writes into read-only folders
        return;
    std::filesystem::create_directory(path("locked"));
    writeBytes(path("locked/list.csv"), "\"old\"\r\n");
    // Only the folder loses its write permission. The list itself stays writable, so the expected
    // failure shows that a save has to create a file in the folder and does not write straight
    // into the old one.
    std::filesystem::permissions(path("locked"),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    expectFailedSaveLeaves(path("locked/list.csv"), WriteErrorMessage(kAddrCannotCreate));
    // TearDown could not delete the folder's contents without write permission.
    std::filesystem::permissions(path("locked"), std::filesystem::perms::owner_all);
}

TEST_F(SaveAddressFileTest, ATargetThatIsNoFileIsLeftAlone) {
    book.FileKind = file_kind::Kojin;
    std::filesystem::create_directory(path("folder.csv"));
    ASSERT_EQ(::mkfifo(path("pipe.csv").c_str(), 0644), 0);
    // A link is judged by what it points to, so this one is refused like the pipe.
    std::filesystem::create_symlink(path("pipe.csv"), path("link-to-pipe.csv"));
    for (const std::string& target :
         {path("folder.csv"), path("pipe.csv"), path("link-to-pipe.csv"), std::string("/dev/null")}) {
        SCOPED_TRACE(target);
        // No overwrite question is queued: the refusal has to come before it.
        host.expectSave(target);
        host.expectMessage(WriteErrorMessage(kAddrNotAFile));
        EXPECT_FALSE(SaveAddressFile(book, 1, host));
    }
    EXPECT_TRUE(std::filesystem::is_directory(path("folder.csv")));
    EXPECT_TRUE(std::filesystem::is_empty(path("folder.csv")));
    EXPECT_TRUE(std::filesystem::is_fifo(path("pipe.csv")));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
    // The three entries are the folder, the pipe and the link.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir), {}), 3) << "nothing written beside them";
}

// A disk that fills up while the list is written: the file-size limit makes the write break off the same way,
// for root too.
TEST_F(SaveAddressFileTest, AFullDiskLeavesTheOldFileAndTheRecords) {
    book.FileKind = file_kind::Kojin;
    book.entry(0) = {U"山田太郎", U"123-4567", U"東京都千代田区一丁目一番地", U"", U"", U"", U""};
    book.entry(1) = book.entry(0);
    writeBytes(path("list.csv"), "\"old\"\r\n");
    const AddressBook before = book;
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process. Ignored, it lets the write fail with an error that the
    // save can report.
    auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // The first two fields alone take 21 bytes in code page 932, so the write breaks off inside
    // the first record. Only the soft limit is lowered, because a lowered hard limit could not be
    // raised again without privileges.
    small.rlim_cur = 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    expectFailedSaveLeaves(path("list.csv"), WriteErrorMessage(kAddrCannotWrite));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // The helper's checks do not abort, so limit and handler are put back even when one fails;
    // later tests in the process rely on that.
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(book.entry(0), before.entry(0));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir), {}), 1) << "no temporary file left";
}

TEST_F(SaveAddressFileTest, ACharacterBeyondShiftJisIsSavedAsUtf8AndSaidOnce) {
    book.FileKind = file_kind::Kojin;
    book.entry(0) = {U"𠮷野家", U"100-0001", U"東京都", U"", U"", U"", U""};
    host.expectSave(path("yoshi.csv"));
    host.expectMessage(kSavedAsUtf8Message);
    ASSERT_TRUE(SaveAddressFile(book, 1, host));
    // The reader is not told the encoding and has to recognise UTF-8 by itself.
    ReadResult back = ReadAddressRecordsFromFile(path("yoshi.csv"), file_kind::Kojin, {});
    ASSERT_EQ(back.records.size(), 1u);
    EXPECT_EQ(back.records[0].Name, U"𠮷野家");
    // A list that code page 932 holds says nothing.
    book.entry(0).Name = U"吉野家";
    host.expectSave(path("yoshi.csv"));
    host.expectQuestion(kOverwriteQuestion, true);
    ASSERT_TRUE(SaveAddressFile(book, 1, host));
    // The file starts directly with a field's quote, so no byte order mark is left from the UTF-8
    // save: the encoding is chosen afresh for the current list.
    EXPECT_EQ(bytesOf(path("yoshi.csv")).substr(0, 1), "\"");
}

// A spreadsheet export, imported, three records fixed, saved back: the fixes are in the user's file, every
// other line is as it was, and a save onto the file asks before replacing it.
TEST_F(SaveAddressFileTest, FixesToAnImportGoBackIntoItsOwnFile) {
    const std::string header = "氏名,郵便番号,住所,電話\r\n";
    std::string body;
    for (int i = 1; i <= 6; ++i)
        body += "名前" + std::to_string(i) + ",100-000" + std::to_string(i) + ",東京都千代田区" + std::to_string(i) +
                ",03-0000-000" + std::to_string(i) + "\r\n";
    const std::string file = path("export.csv");
    writeBytes(file, "\xEF\xBB\xBF" + header + body);
    Settings s;
    SetDefaultSettings(s, 0, 0);
    // File columns 1 to 3 go to name, postcode and first address line. The telephone column is
    // mapped to no field, so the book cannot supply it and the save must take it from the old
    // file.
    s.InportCols = {U" 1", U" 2", U" 3", U"", U"", U"", U"", U" 4", U""};
    // The first line is a header, which is why seven lines give six records.
    s.InportHeader = U"Y";
    // Imports the file as a fresh book. KeepImportSource gets the records as they were read, so it
    // has to run before any of them is edited.
    auto open = [&] {
        const ReadResult r = ReadListFile(file, file_kind::Inport, s);
        // ASSERT cannot be used in a lambda that returns a value; the returned count is asserted
        // by the caller.
        EXPECT_EQ(ReadStatus::Ok, r.status);
        book = AddressBook{};
        book.FileKind = std::u32string(file_kind::Inport);
        book.FilePath = file;
        StoreReadRecords(book, r.records);
        AttachImportSource(book, KeepImportSource(file, s.InportCols, true, r.records));
        return int(r.records.size());
    };
    ASSERT_EQ(6, open());
    // Entries count from 0, so these edits belong to the second, fourth and sixth data lines.
    book.entry(1).PostNo = U"100-0012";
    book.entry(3).Addr1 = U"東京都中央区銀座4";
    book.entry(5).Name = U"名前六";
    host.expectSave(file);
    host.expectQuestion(kOverwriteQuestion, true);
    ASSERT_TRUE(SaveAddressFile(book, 6, host));
    std::string expected = header;
    for (int i = 1; i <= 6; ++i) {
        const std::string n = std::to_string(i);
        const std::string name = i == 6 ? "名前六" : "名前" + n;
        const std::string post = i == 2 ? "100-0012" : "100-000" + n;
        const std::string addr = i == 4 ? "東京都中央区銀座4" : "東京都千代田区" + n;
        // The fields stay without quotes, as the import had them, whereas a plain list is written
        // with quotes.
        expected += name + "," + post + "," + addr + ",03-0000-000" + n + "\r\n";
    }
    // The byte order mark has to survive as well.
    EXPECT_EQ("\xEF\xBB\xBF" + expected, bytesOf(file));
    // Opened again, the list holds the fixes; saved again with nothing changed, the file stays as it is.
    ASSERT_EQ(6, open());
    EXPECT_EQ(U"100-0012", book.entry(1).PostNo);
    EXPECT_EQ(U"名前六", book.entry(5).Name);
    host.expectSave(file);
    host.expectQuestion(kOverwriteQuestion, true);
    ASSERT_TRUE(SaveAddressFile(book, 6, host));
    EXPECT_EQ("\xEF\xBB\xBF" + expected, bytesOf(file));
    // The host collects filters over the whole test: two saves, two dialogs.
    EXPECT_EQ(host.filters, std::vector<std::string>(2, ToUtf8(kAddressFileFilter)));
}

TEST_F(SaveAddressFileTest, AnImportChangedOnDiskAsksBeforeItIsReplaced) {
    const std::string file = path("export.csv");
    writeBytes(file, "氏名,郵便番号,住所\r\n山田,100-0001,東京\r\n");
    Settings s;
    SetDefaultSettings(s, 0, 0);
    s.InportCols = {U" 1", U" 2", U" 3", U"", U"", U"", U"", U" 3", U""};
    s.InportHeader = U"Y";
    const ReadResult r = ReadListFile(file, file_kind::Inport, s);
    book.FileKind = std::u32string(file_kind::Inport);
    book.FilePath = file;
    StoreReadRecords(book, r.records);
    AttachImportSource(book, KeepImportSource(file, s.InportCols, true, r.records));
    // Another program's change after the import. Both city names take six bytes in UTF-8, so the
    // file keeps its length and a comparison of sizes alone would miss it.
    writeBytes(file, "氏名,郵便番号,住所\r\n山田,100-0001,大阪\r\n");
    book.entry(0).PostNo = U"100-0002";
    host.expectSave(file);
    host.expectQuestion(kOverwriteQuestion, true);
    // Agreeing to overwrite is not enough here: the second question comes on top of the first, and
    // a no to it ends the save.
    host.expectQuestion(kChangedOnDiskQuestion, false);
    EXPECT_FALSE(SaveAddressFile(book, 1, host));
    // The other program's text stays, and the postcode edited in the book has not reached the
    // file.
    EXPECT_EQ("氏名,郵便番号,住所\r\n山田,100-0001,大阪\r\n", bytesOf(file));
}

} // namespace
} // namespace varnel
