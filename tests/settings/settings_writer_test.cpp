// The one settings writer: a failure is said once in a run however often the settings are written, a file
// named through a link that leads nowhere is left a link and the message names where it points, and a write
// that can go through again does.
#include "settings/settings_writer.h"

#include "data/file_io.h"
#include "settings/settings_file.h"

#include "support/scripted_host.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace varnel {
namespace {

namespace fs = std::filesystem;

class SettingsWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = testing_support::MakeUniqueTempDir("varnel-settings-writer");
        SetDefaultSettings(m_settings, 0, 0);
        m_host.setOnUnexpected([](const std::string& what) { ADD_FAILURE() << what; });
    }
    void TearDown() override {
        EXPECT_TRUE(m_host.unanswered().empty());
        fs::remove_all(m_dir);
    }

    fs::path m_dir;
    Settings m_settings;
    testing::ScriptedHost m_host;
};

TEST_F(SettingsWriterTest, AFailureIsShownOncePerRun) {
    const fs::path folder = m_dir / "gone-later";
    fs::create_directory(folder);
    SettingsWriter writer(m_host, (folder / "varnel32.ini").string());
    ASSERT_TRUE(writer.write(m_settings));
    fs::remove_all(folder);
    m_host.expectMessage(SettingsErrorMessage(kSettingsCannotWrite));
    EXPECT_FALSE(writer.write(m_settings)); // the settings dialog's ＯＫ, say
    EXPECT_FALSE(writer.write(m_settings)); // then exit: nothing more is said
    fs::create_directory(folder);
    m_settings.WinTop = U"777";
    EXPECT_TRUE(writer.write(m_settings));
    Settings read;
    SetDefaultSettings(read, 0, 0);
    ASSERT_EQ(ReadSettings(read, writer.path()).status, SettingsLoad::Loaded);
    EXPECT_EQ(read.WinTop, U"777");
}

TEST_F(SettingsWriterTest, ALinkThatLeadsNowhereStaysAndIsNamed) {
    const std::string link = (m_dir / "varnel32.ini").string();
    const std::string target = (m_dir / "moved" / "varnel32.ini").string();
    fs::create_symlink(target, link);
    SettingsWriter writer(m_host, link);
    m_host.expectMessage(SettingsErrorMessage(kSettingsCannotWrite) + U"\n" + FromUtf8(target));
    EXPECT_FALSE(writer.write(m_settings));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), target);
    // The first start there: nothing is created in the link's place either.
    Settings fresh;
    SetDefaultSettings(fresh, 0, 0);
    EXPECT_EQ(LoadSettings(fresh, link).error, kSettingsCannotWrite);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_FALSE(fs::exists(m_dir / "moved"));
}

} // namespace
} // namespace varnel
