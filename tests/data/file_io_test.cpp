// The one place files are opened: only regular files are read, saves never replace anything else, links to
// regular files are written through, and new files never take a name that is already there.
#include "data/file_io.h"

#include "data/address_file.h"

#include "support/non_regular_files.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>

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
    EXPECT_EQ(CreateNewFile(path("card.pdf")), CreateFileStatus::Ok);
    EXPECT_EQ(fs::file_size(path("card.pdf")), 0u);
    ASSERT_EQ(WriteFileAtomically(path("kept.pdf"), "earlier card"), WriteFileStatus::Ok);
    fs::create_directory(path("folder.pdf"));
    fs::create_symlink(path("kept.pdf"), path("link.pdf"));
    fs::create_symlink(path("elsewhere/card.pdf"), path("dangling.pdf"));
    for (const char* taken : {"card.pdf", "kept.pdf", "folder.pdf", "link.pdf", "dangling.pdf"})
        EXPECT_EQ(CreateNewFile(path(taken)), CreateFileStatus::Exists) << taken;
    EXPECT_EQ(bytesOf(path("kept.pdf")), "earlier card");
    EXPECT_FALSE(fs::exists(path("elsewhere")));
    EXPECT_EQ(CreateNewFile(path("missing/card.pdf")), CreateFileStatus::Failed);
}

} // namespace
} // namespace varnel
