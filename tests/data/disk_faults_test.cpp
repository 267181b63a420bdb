// Saving when the file system says no: a full disk and a read-only folder, on a small file system of the
// test's own. The settings file and the address file stay byte for byte as they were, nothing is left
// beside them, and the records and settings in memory are untouched.
#include "data/address_book.h"
#include "data/address_file.h"
#include "data/file_io.h"
#include "settings/settings_file.h"

#include "support/private_mount.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace varnel {
namespace {

namespace fs = std::filesystem;
using testing_support::SmallDisk;

class DiskFaultsTest : public ::testing::Test {
protected:
    void SetUp() override { m_dir = testing_support::MakeUniqueTempDir("varnel-disk"); }
    void TearDown() override { fs::remove_all(m_dir); }

    // Runs `check` on the small disk; skips where none can be made.
    void onSmallDisk(const std::function<std::string(const SmallDisk&)>& check) {
        const std::optional<std::string> failures = testing_support::OnASmallDisk(m_dir, check);
        if (!failures)
            GTEST_SKIP() << "no private tmpfs here (needs root or user namespaces)";
        EXPECT_EQ(*failures, "");
    }

    fs::path m_dir;
};

// Both files written well first, then the disk turned against the next save.
struct Files {
    std::string settingsPath, listPath, settingsBytes, listBytes;
    Settings settings;
    std::unique_ptr<AddressBook> book = std::make_unique<AddressBook>();

    explicit Files(const fs::path& dir)
        : settingsPath((dir / "varnel32.ini").string()), listPath((dir / "list.csv").string()) {
        SetDefaultSettings(settings, 1320, 2412);
        book->FileKind = std::u32string(file_kind::Renmei);
        book->entry(0) = {U"山田太郎", U"100-0001", U"東京都", U"千代田区", U"", U"", U"　　花子"};
        book->entry(1) = {U"佐藤一郎", U"530-0001", U"大阪府", U"北区", U"", U"", U""};
    }
    std::string writeBoth() {
        if (SaveSettings(settings, settingsPath) != kSettingsOk ||
            WriteAddressFile(*book, 2, listPath) != WriteStatus::Ok)
            return "the files could not be written at first\n";
        ReadFileBytes(settingsPath, settingsBytes);
        ReadFileBytes(listPath, listBytes);
        // What the user changed since: a later save would write all of it.
        settings.WinTop = U"999";
        settings.SasiAddr[1] = std::u32string(2000, U'字');
        book->entry(1).Addr3 = std::u32string(2000, U'字');
        return {};
    }
    // The files as they were, nothing beside them, and memory as the user left it.
    std::string unchanged(const fs::path& dir) const {
        std::string failures;
        std::string bytes;
        if (ReadFileBytes(settingsPath, bytes) != ReadFileStatus::Ok || bytes != settingsBytes)
            failures += "the settings file changed\n";
        if (ReadFileBytes(listPath, bytes) != ReadFileStatus::Ok || bytes != listBytes)
            failures += "the address file changed\n";
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().filename().string().find(".tmp") != std::string::npos)
                failures += "left behind: " + entry.path().filename().string() + "\n";
        if (settings.WinTop != U"999" || book->entry(1).Addr3.size() != 2000 || book->entry(0).Name != U"山田太郎")
            failures += "memory changed\n";
        return failures;
    }
};

TEST_F(DiskFaultsTest, AFullDiskKeepsTheSettingsAndTheListAsTheyWere) {
    onSmallDisk([](const SmallDisk& disk) {
        Files files(disk.dir);
        std::string failures = files.writeBoth();
        disk.fillUp();
        if (SaveSettings(files.settings, files.settingsPath) != kSettingsCannotWrite)
            failures += "saving the settings on a full disk did not fail\n";
        if (WriteAddressFile(*files.book, 2, files.listPath) != WriteStatus::WriteFailed)
            failures += "saving the list on a full disk did not fail as a write\n";
        failures += files.unchanged(disk.dir);
        // Room again: the same saves go through.
        fs::remove(disk.dir / "filler");
        if (SaveSettings(files.settings, files.settingsPath) != kSettingsOk ||
            WriteAddressFile(*files.book, 2, files.listPath) != WriteStatus::Ok)
            failures += "saving failed with room on the disk\n";
        return failures;
    });
}

TEST_F(DiskFaultsTest, AReadOnlyFolderIsReadButNeverWritten) {
    onSmallDisk([](const SmallDisk& disk) {
        Files files(disk.dir);
        std::string failures = files.writeBoth();
        if (!disk.makeReadOnly())
            return failures + "the folder could not be made read-only\n";
        Settings read;
        SetDefaultSettings(read, 0, 0);
        if (LoadSettings(read, files.settingsPath).status != SettingsLoad::Loaded)
            failures += "the settings in a read-only folder could not be read\n";
        if (ReadAddressRecordsFromFile(files.listPath, file_kind::Renmei, {}).records.size() != 2)
            failures += "the list in a read-only folder could not be read\n";
        if (SaveSettings(files.settings, files.settingsPath) != kSettingsCannotWrite)
            failures += "saving the settings into a read-only folder did not fail\n";
        if (WriteAddressFile(*files.book, 2, files.listPath) != WriteStatus::OpenFailed)
            failures += "saving the list into a read-only folder did not fail to open\n";
        // A first start there: no file, and none can be made, which the start tells apart from a broken file.
        Settings fresh;
        SetDefaultSettings(fresh, 0, 0);
        const SettingsLoadResult created = LoadSettings(fresh, (disk.dir / "new.ini").string());
        if (created.status != SettingsLoad::Failed || created.error != kSettingsCannotWrite)
            failures += "a settings file that cannot be created was not told apart\n";
        return failures + files.unchanged(disk.dir);
    });
}

} // namespace
} // namespace varnel
