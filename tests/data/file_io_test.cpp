// The one place files are opened: only regular files are read, saves never replace anything else, links to
// regular files are written through, and new files never take a name that is already there.
#include "data/file_io.h"

#include "data/address_file.h"

#include "support/non_regular_files.h"
#include "support/temp_dir.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace varnel {
namespace {

namespace fs = std::filesystem;
using testing_support::MakeSpecialFiles;
using testing_support::ReturnsPromptly;

class FileIoTest : public ::testing::Test {
protected:
    void SetUp() override { m_dir = testing_support::MakeUniqueTempDir("varnel-file-io"); }
    void TearDown() override { fs::remove_all(m_dir); }
    std::string path(const char* name) const { return (m_dir / name).string(); }
    std::string bytesOf(const std::string& p) const {
        std::string bytes;
        EXPECT_EQ(ReadFileBytes(p, bytes), ReadFileStatus::Ok) << p;
        return bytes;
    }

    fs::path m_dir;
};

TEST_F(FileIoTest, OnlyRegularFilesAreReadAndNothingWaitsOnAPipe) {
    for (const auto& special : MakeSpecialFiles(m_dir)) {
        SCOPED_TRACE(special.name);
        ReadFileStatus status = ReadFileStatus::Ok;
        std::string bytes = "left over";
        EXPECT_TRUE(ReturnsPromptly([&] { status = ReadFileBytes(special.path, bytes); }, path("pipe.csv")));
        EXPECT_EQ(status, ReadFileStatus::NotRegular);
        EXPECT_EQ(bytes, "");
        ReadResult list;
        EXPECT_TRUE(ReturnsPromptly([&] { list = ReadAddressRecordsFromFile(special.path, file_kind::Kojin, {}); },
                                    path("pipe.csv")));
        EXPECT_EQ(list.status, ReadStatus::ReadError);
        EXPECT_EQ(list.error, kAddrNotAFile);
    }
    // A link to a regular file reads as the file.
    ASSERT_EQ(WriteFileAtomically(path("real.csv"), "\"a\"\r\n"), WriteFileStatus::Ok);
    fs::create_symlink(path("real.csv"), path("link.csv"));
    EXPECT_EQ(bytesOf(path("link.csv")), "\"a\"\r\n");
}

TEST_F(FileIoTest, SavesReplaceOnlyRegularFiles) {
    for (const auto& special : MakeSpecialFiles(m_dir)) {
        SCOPED_TRACE(special.name);
        const bool wasLink = fs::is_symlink(special.path);
        const fs::file_type type = fs::status(special.path).type();
        EXPECT_EQ(SaveTargetKind(special.path), SaveTarget::NotRegular);
        WriteFileStatus status = WriteFileStatus::Ok;
        EXPECT_TRUE(ReturnsPromptly([&] { status = WriteFileAtomically(special.path, "new"); }, path("pipe.csv")));
        EXPECT_EQ(status, WriteFileStatus::OpenFailed);
        EXPECT_EQ(fs::is_symlink(special.path), wasLink);
        EXPECT_EQ(fs::status(special.path).type(), type);
    }
    EXPECT_EQ(SaveTargetKind(path("none.csv")), SaveTarget::Missing);
    fs::create_symlink(path("nowhere.csv"), path("dangling.csv"));
    EXPECT_EQ(SaveTargetKind(path("dangling.csv")), SaveTarget::NotRegular);

    // A link to a regular file is written through and stays a link; nothing is left beside the file.
    ASSERT_EQ(WriteFileAtomically(path("real.csv"), "old"), WriteFileStatus::Ok);
    fs::create_symlink(path("real.csv"), path("link.csv"));
    EXPECT_EQ(SaveTargetKind(path("link.csv")), SaveTarget::RegularFile);
    EXPECT_EQ(WriteFileAtomically(path("link.csv"), "new"), WriteFileStatus::Ok);
    EXPECT_TRUE(fs::is_symlink(path("link.csv")));
    EXPECT_EQ(bytesOf(path("real.csv")), "new");
    for (const auto& entry : fs::directory_iterator(m_dir))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_F(FileIoTest, NewFilesNeverTakeANameThatIsThere) {
    EXPECT_EQ(WriteNewFile(path("card.pdf"), "card"), NewFileStatus::Ok);
    EXPECT_EQ(bytesOf(path("card.pdf")), "card");
    ASSERT_EQ(WriteFileAtomically(path("kept.pdf"), "earlier card"), WriteFileStatus::Ok);
    fs::create_directory(path("folder.pdf"));
    fs::create_symlink(path("kept.pdf"), path("link.pdf"));
    fs::create_symlink(path("elsewhere/card.pdf"), path("dangling.pdf"));
    for (const char* taken : {"card.pdf", "kept.pdf", "folder.pdf", "link.pdf", "dangling.pdf"})
        EXPECT_EQ(WriteNewFile(path(taken), "new"), NewFileStatus::Exists) << taken;
    EXPECT_EQ(bytesOf(path("kept.pdf")), "earlier card");
    EXPECT_EQ(bytesOf(path("card.pdf")), "card");
    EXPECT_FALSE(fs::exists(path("elsewhere")));
    EXPECT_EQ(WriteNewFile(path("missing/card.pdf"), "new"), NewFileStatus::OpenFailed);
    for (const auto& entry : fs::directory_iterator(m_dir))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_F(FileIoTest, TemporaryNamesAreKnownByTheirFileAndProcess) {
    const struct {
        const char* entry;
        std::optional<long> owner;
    } rows[] = {
        {"list.csv.tmp123", 123},          {"list.csv.tmp123-4", 123},
        {"list.csv.tmp", std::nullopt},    {"list.csv.tmp12x", std::nullopt},
        {"list.csv.tmp12-", std::nullopt}, {"other.csv.tmp123", std::nullopt},
        {"list.csv", std::nullopt},        {"list.csv.tmp123-4-5", std::nullopt},
    };
    for (const auto& row : rows)
        EXPECT_EQ(TemporaryNameOwner(row.entry, "list.csv"), row.owner) << row.entry;
}

// A link planted at the name of the save's temporary is never written through, and the file keeps its name
// as a regular file; what killed saves left behind goes at the next save, what a running save holds stays.
TEST_F(FileIoTest, APlantedTemporaryIsNeverFollowedAndStaleOnesGo) {
    ASSERT_EQ(WriteFileAtomically(path("list.csv"), "old"), WriteFileStatus::Ok);
    ASSERT_EQ(WriteFileAtomically(path("outside.txt"), "outside, 20 bytes..."), WriteFileStatus::Ok);
    const std::string own = "list.csv.tmp" + std::to_string(::getpid());
    fs::create_symlink(path("outside.txt"), path(own.c_str()));
    fs::create_symlink(path("outside.txt"), path((own + "-1").c_str()));
    // A process that has ended: pid_max is below this on every Linux.
    const std::string stale = "list.csv.tmp99999999";
    ASSERT_EQ(WriteFileAtomically(path(stale.c_str()), "half a list"), WriteFileStatus::Ok);
    fs::create_symlink(path("outside.txt"), path("list.csv.tmp99999998-2"));
    const std::string running = "list.csv.tmp1"; // init runs
    ASSERT_EQ(WriteFileAtomically(path(running.c_str()), "another save"), WriteFileStatus::Ok);

    ASSERT_EQ(WriteFileAtomically(path("list.csv"), "new list"), WriteFileStatus::Ok);
    EXPECT_EQ(bytesOf(path("outside.txt")), "outside, 20 bytes...");
    EXPECT_FALSE(fs::is_symlink(path("list.csv")));
    EXPECT_EQ(bytesOf(path("list.csv")), "new list");
    EXPECT_FALSE(fs::exists(fs::symlink_status(path(stale.c_str()))));
    EXPECT_FALSE(fs::exists(fs::symlink_status(path("list.csv.tmp99999998-2"))));
    EXPECT_TRUE(fs::exists(path(running.c_str())));
    EXPECT_TRUE(fs::is_symlink(path(own.c_str()))); // not ours to remove
}

// A save killed at any moment leaves the old file or the new one, whole; whatever temporary the killed
// process left is gone after the next save.
TEST_F(FileIoTest, AKilledSaveLeavesTheOldFileOrTheNewAndTheNextSaveTidiesUp) {
    const std::string list = path("list.csv");
    const std::string a(1 << 20, 'a'), b(1 << 20, 'b');
    ASSERT_EQ(WriteFileAtomically(list, a), WriteFileStatus::Ok);
    std::mt19937 random(26);
    for (int kill = 0; kill < 20; ++kill) {
        const pid_t saver = ::fork();
        ASSERT_GE(saver, 0);
        if (saver == 0) {
            for (int i = 0;; ++i)
                WriteFileAtomically(list, i % 2 ? a : b);
        }
        ::usleep(useconds_t(1000 + random() % 20000));
        ::kill(saver, SIGKILL);
        ::waitpid(saver, nullptr, 0);
        const std::string now = bytesOf(list);
        EXPECT_TRUE(now == a || now == b) << "after kill " << kill << ": " << now.size() << " bytes";
    }
    ASSERT_EQ(WriteFileAtomically(list, "the last save"), WriteFileStatus::Ok);
    EXPECT_EQ(bytesOf(list), "the last save");
    for (const auto& entry : fs::directory_iterator(m_dir))
        EXPECT_EQ(entry.path().filename(), "list.csv");
}

// A settings file named through a link that leads nowhere is not replaced by a file in the link's place.
TEST_F(FileIoTest, ALinkThatLeadsNowhereIsNeverReplaced) {
    fs::create_symlink(path("gone/varnel32.ini"), path("varnel32.ini"));
    EXPECT_EQ(WriteFileAtomically(path("varnel32.ini"), "settings"), WriteFileStatus::OpenFailed);
    EXPECT_TRUE(fs::is_symlink(path("varnel32.ini")));
    EXPECT_FALSE(fs::exists(path("gone")));
}

} // namespace
} // namespace varnel
