// One program per settings file: a second start on the same file says so and goes no further, a lock left by
// a crashed program is taken over, and where no lock can be made the program runs without one.
#include "app/single_instance.h"

#include "support/non_regular_files.h"
#include "support/private_mount.h"
#include "support/scripted_host.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

namespace varnel {
namespace {

using testing::ScriptedHost;
using testing_support::ReturnsPromptly;

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_host.setOnUnexpected([](const std::string& what) { ADD_FAILURE() << what; });
    }
    void TearDown() override { EXPECT_TRUE(m_host.unanswered().empty()); }
    std::string path(const char* name) const {
        return QFile::encodeName(m_dir.filePath(QLatin1String(name))).toStdString();
    }

    QTemporaryDir m_dir;
    ScriptedHost m_host;
};

TEST_F(SingleInstanceTest, ASecondStartOnTheSameSettingsFileSaysSoAndStops) {
    auto first = std::make_unique<SingleInstance>(path("varnel32.ini"));
    EXPECT_TRUE(ClaimSettingsFile(*first, m_host));
    EXPECT_TRUE(QFileInfo::exists(m_dir.filePath(QStringLiteral("varnel32.ini.lock"))));

    SingleInstance second(path("varnel32.ini"));
    m_host.expectMessage(U"ヴァーネル－３２は既に起動しています。");
    EXPECT_FALSE(ClaimSettingsFile(second, m_host));

    // Another settings file is another program's business.
    SingleInstance other(path("other.ini"));
    EXPECT_EQ(other.claim(), SingleInstance::Claim::Acquired);

    // Once the first has ended, the next start goes ahead.
    first.reset();
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath(QStringLiteral("varnel32.ini.lock"))));
    EXPECT_EQ(second.claim(), SingleInstance::Claim::Acquired);
}

TEST_F(SingleInstanceTest, ALinkToTheSettingsFileMeetsTheSameLock) {
    QFile file(m_dir.filePath(QStringLiteral("varnel32.ini")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(
        QFile::link(m_dir.filePath(QStringLiteral("varnel32.ini")), m_dir.filePath(QStringLiteral("link.ini"))));
    SingleInstance first(path("varnel32.ini"));
    SingleInstance second(path("link.ini"));
    EXPECT_EQ(first.claim(), SingleInstance::Claim::Acquired);
    EXPECT_EQ(second.claim(), SingleInstance::Claim::AlreadyRunning);
}

TEST_F(SingleInstanceTest, ALockOfACrashedProgramIsTakenOverButNotOneThatIsOnlyOld) {
    const QString lockPath = m_dir.filePath(QStringLiteral("varnel32.ini.lock"));
    // A program that took the lock and died without giving it back.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        QLockFile lock(lockPath);
        ::_exit(lock.tryLock(0) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    ASSERT_TRUE(QFileInfo::exists(lockPath));
    SingleInstance next(path("varnel32.ini"));
    EXPECT_EQ(next.claim(), SingleInstance::Claim::Acquired);

    // A program that has been running for hours still holds its lock.
    const utimbuf hoursAgo{::time(nullptr) - 5 * 3600, ::time(nullptr) - 5 * 3600};
    ASSERT_EQ(::utime(QFile::encodeName(lockPath).constData(), &hoursAgo), 0);
    SingleInstance late(path("varnel32.ini"));
    EXPECT_EQ(late.claim(), SingleInstance::Claim::AlreadyRunning);
}

// What a crash, a careless user or another program may leave at the lock's name. A regular file that no
// process holds is taken over; anything else is never opened (a named pipe would hang the start), and the
// start says what has the name and goes on without a lock.
TEST_F(SingleInstanceTest, EveryShapeAtTheLockNameLetsTheProgramStart) {
    const QString lockPath = m_dir.filePath(QStringLiteral("varnel32.ini.lock"));
    const std::string lock = QFile::encodeName(lockPath).toStdString();
    auto writeLock = [&](const QByteArray& bytes) {
        QFile file(lockPath);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    const struct Row {
        const char* name;
        std::function<bool()> make;
        std::u32string blockedBy; // empty: the lock is taken over
    } rows[] = {
        {"empty file", [&] { return writeLock(""); }, U""},
        {"garbage", [&] { return writeLock("\x01\xff not a lock\n\n\n"); }, U""},
        {"folder", [&] { return QDir().mkdir(lockPath); }, U"フォルダ"},
        {"dangling link", [&] { return QFile::link(m_dir.filePath("nowhere"), lockPath); }, U"シンボリックリンク"},
        {"named pipe", [&] { return ::mkfifo(lock.c_str(), 0644) == 0; }, U"名前付きパイプ"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(row.make());
        {
            SingleInstance instance(path("varnel32.ini"));
            if (!row.blockedBy.empty())
                m_host.expectMessage(LockBlockedMessage(row.blockedBy, lockPath));
            bool goesOn = false;
            EXPECT_TRUE(ReturnsPromptly([&] { goesOn = ClaimSettingsFile(instance, m_host); }, lock));
            EXPECT_TRUE(goesOn);
            EXPECT_EQ(instance.claim(),
                      row.blockedBy.empty() ? SingleInstance::Claim::Acquired : SingleInstance::Claim::Blocked);
            EXPECT_TRUE(m_host.unanswered().empty());
            if (row.blockedBy.empty()) {
                // Taken over: a second start is told that the program runs.
                SingleInstance second(path("varnel32.ini"));
                EXPECT_EQ(second.claim(), SingleInstance::Claim::AlreadyRunning);
            }
        }
        QDir(lockPath).removeRecursively();
        QFile::remove(lockPath);
    }
    EXPECT_NE(LockBlockedMessage(U"フォルダ", lockPath).find(lockPath.toStdU32String()), std::u32string::npos);
}

TEST_F(SingleInstanceTest, WhereNoLockCanBeMadeTheProgramRunsWithoutOne) {
    ASSERT_TRUE(QDir().mkpath(m_dir.filePath(QStringLiteral("disk"))));
    SingleInstance missingFolder(path("no-such-folder/varnel32.ini"));
    EXPECT_EQ(missingFolder.claim(), SingleInstance::Claim::Unavailable);
    EXPECT_TRUE(ClaimSettingsFile(missingFolder, m_host));
    // A read-only folder, read-only for root too.
    const std::optional<std::string> failures =
        testing_support::OnASmallDisk(path("disk"), [](const testing_support::SmallDisk& disk) -> std::string {
            if (!disk.makeReadOnly())
                return "the folder could not be made read-only";
            SingleInstance readOnly((disk.dir / "varnel32.ini").string());
            return readOnly.claim() == SingleInstance::Claim::Unavailable ? "" : "a lock was claimed";
        });
    if (!failures)
        GTEST_SKIP() << "no private tmpfs here (needs root or user namespaces)";
    EXPECT_EQ(*failures, "");
}

} // namespace
} // namespace varnel
