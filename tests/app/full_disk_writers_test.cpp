// Every writer of the program on a disk that is full: the list, the settings, a card into the PDF folder,
// `print --pdf` and `preview --png`. Each says that it failed, keeps the file that was there byte for byte,
// counts nothing and leaves nothing beside it. Each row runs on a small file system of its own.
#include "app/print_targets.h"
#include "app/program_state.h"
#include "data/address_file.h"
#include "data/file_io.h"
#include "run/print_run.h"
#include "settings/settings_file.h"

#include "support/private_mount.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

#include <QGuiApplication>
#include <QString>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <sys/wait.h>

namespace varnel {
namespace {

namespace fs = std::filesystem;
using testing_support::SmallDisk;

// Drives a table of writers through one parameterised test, which puts an old file in place, fills
// the disk, lets the writer try and then looks through the folder. Failures travel as text and not
// as assertions: the writer, the scripted host and the folder check add lines to a string, which
// comes back through OnASmallDisk and must be empty at the end. The first three rows call the
// writing code in this process; the last two start the built program through a shell.
const std::string kProgram = VARNEL32_PROGRAM;
const std::string kList = std::string(VARNEL_FIXTURES) + "/app/three_records.csv";
const std::string kOld = "the file that was there before\n";

// The result of the read is dropped, since the caller judges by comparing the bytes with kOld.
std::string Contents(const fs::path& path) {
    std::string bytes;
    ReadFileBytes(path.string(), bytes);
    return bytes;
}

// The program run on the command line: its exit status and what it said.
struct Ran {
    // Stays -1 when the program could not be started or did not end by exiting. Exit codes are
    // never negative, so the two cannot be confused.
    int status = -1;
    std::string said;
};

// The arguments reach a shell as they are, so callers put paths in single quotes. Standard error
// is joined to standard output, which lets the callers look for error messages in `said`.
Ran RunProgram(const std::string& args) {
    Ran ran;
    FILE* pipe = ::popen(("'" + kProgram + "' " + args + " 2>&1").c_str(), "r");
    if (!pipe)
        return ran;
    char buf[512];
    // Reads to the end before pclose, so a talkative program is not stuck on a full pipe. The
    // buffer has no terminating zero, hence the append with a length.
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;)
        ran.said.append(buf, n);
    const int status = ::pclose(pipe);
    ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ran;
}

struct Writer {
    const char* name;
    const char* file; // the file the writer replaces or adds to the folder; there before the disk fills
    // Writes on the full disk; what went wrong, or empty when it failed as it should.
    std::function<std::string(const fs::path& dir)> writeOnFullDisk;
};

// An empty text means the writer failed as wanted, so results can be joined with += and only real
// complaints remain.
std::string ExpectFailed(bool failed, const std::string& what) {
    return failed ? std::string() : what + " did not fail\n";
}

// In the rows other than the card's, `file` must match the path the writer itself uses, because
// the test puts the old content under `file` and the writer has to try to replace just that.
const Writer kWriters[] = {
    {"list", "list.csv",
     [](const fs::path& dir) {
         auto book = std::make_unique<AddressBook>();
         book->FileKind = std::u32string(file_kind::Kojin);
         // The 4000 characters make the list several kilobytes long, so the write needs more than
         // a few spare bytes. The settings row does the same with an address.
         book->entry(0) = {std::u32string(4000, U'山'), U"100-0001", U"東京都", U"", U"", U"", U""};
         return ExpectFailed(WriteAddressFile(*book, 1, (dir / "list.csv").string()) == WriteStatus::WriteFailed,
                             "the list's save");
     }},
    {"settings", "varnel32.ini",
     [](const fs::path& dir) {
         Settings settings;
         SetDefaultSettings(settings, 0, 0);
         settings.SasiAddr[1] = std::u32string(4000, U'字');
         return ExpectFailed(SaveSettings(settings, (dir / "varnel32.ini").string()) == kSettingsCannotWrite,
                             "the settings' save");
     }},
    {"card into the PDF folder", "card-0001.pdf",
     [](const fs::path& dir) {
         // QGuiApplication keeps referring to argc and argv for as long as it lives, so they must
         // outlast it.
         static int argc = 1;
         static char name[] = "full_disk_writers_test";
         static char* argv[] = {name, nullptr};
         QGuiApplication app(argc, argv);
         ProgramState state;
         SetDefaultSettings(state.settings, 1320, 2412);
         state.preview.InitDisplay();
         // Declared before the host, whose callback writes into it by reference.
         std::string failures;
         testing::ScriptedHost host([&](const std::string& what) { failures += what + "\n"; });
         PdfFolderTarget target(host, QString::fromStdString(dir.string()));
         PrintRun run(state.book, state.settings, state.preview, host, target);
         // Answers are queued before the call that asks for them.
         host.expectOpen(kList);
         run.OpenAddressFile(file_kind::Kojin);
         // The range is one document, named after the numbers of its three cards.
         const std::string card2 = (dir / "card-0002-0004.pdf").string();
         host.expectMessage(PrintFailedMessage(U"PDFファイルに書き込めませんでした: " +
                                               QString::fromStdString(card2).toStdU32String()));
         // Records 1 to 3 are expected under the numbers 0002 to 0004, since the row's old file
         // already has 0001. Here the old file is a neighbour that must survive, and the new
         // document must not appear at all.
         run.PrintRange(1, 3);
         if (state.book.PrintCount.value() != 0 || state.book.NowCount.value() != 1)
             failures += "the range counted a card or moved past the failed one\n";
         if (fs::exists(card2))
             failures += "a card appeared\n";
         // A message still waiting in the host was never shown, so a silent failure is reported as
         // well.
         for (const std::string& left : host.unanswered())
             failures += "not shown: " + left + "\n";
         return failures;
     }},
    {"print --pdf", "c.pdf",
     [](const fs::path& dir) {
         // none.ini is not created by the test. Should the program create it, the folder check
         // would report it as left behind.
         const Ran ran = RunProgram("print --settings '" + (dir / "none.ini").string() + "' --pdf '" +
                                    (dir / "c.pdf").string() + "' '" + kList + "'");
         // Exactly 1 is asked for, so a crash, which gives -1, does not pass as a reported
         // failure.
         std::string failures = ExpectFailed(ran.status == 1, "print --pdf");
         if (ran.said.find("PDFファイルに書き込めませんでした") == std::string::npos)
             failures += "print --pdf said: " + ran.said + "\n";
         return failures;
     }},
    {"preview --png", "c.png",
     [](const fs::path& dir) {
         const Ran ran = RunProgram("preview --settings '" + (dir / "none.ini").string() + "' --png '" +
                                    (dir / "c.png").string() + "' '" + kList + "'");
         std::string failures = ExpectFailed(ran.status == 1, "preview --png");
         if (ran.said.find("PNG ファイルを書き込めません") == std::string::npos)
             failures += "preview --png said: " + ran.said + "\n";
         return failures;
     }},
};

class FullDiskTest : public ::testing::TestWithParam<Writer> {};

TEST_P(FullDiskTest, FailsKeepsTheOldFileAndCountsNothing) {
    const fs::path dir = testing_support::MakeUniqueTempDir("varnel-full-disk");
    const Writer& writer = GetParam();
    // Two kinds of nothing are kept apart: no value means the small disk could not be set up and
    // the test is skipped, while an empty text means that the writer behaved.
    const std::optional<std::string> failures = testing_support::OnASmallDisk(dir, [&](const SmallDisk& disk) {
        // Has to come before fillUp, while there is still room for the old file. Without it the
        // later comparison would prove nothing, so the row ends here.
        if (WriteFileAtomically((disk.dir / writer.file).string(), kOld) != WriteFileStatus::Ok)
            return std::string("the old file could not be written\n");
        disk.fillUp();
        std::string failures = writer.writeOnFullDisk(disk.dir);
        if (Contents(disk.dir / writer.file) != kOld)
            failures += "the old file changed\n";
        // Catches temporary files that a failed write did not remove. The filler belongs to the
        // full disk and is allowed.
        for (const auto& entry : fs::directory_iterator(disk.dir)) {
            const std::string name = entry.path().filename().string();
            if (name != writer.file && name != "filler")
                failures += "left behind: " + name + "\n";
        }
        return failures;
    });
    // Comes before the skip, which returns from the test, so the folder is removed either way.
    fs::remove_all(dir);
    if (!failures)
        GTEST_SKIP() << "no private tmpfs here (needs root or user namespaces)";
    EXPECT_EQ(*failures, "");
}

INSTANTIATE_TEST_SUITE_P(EveryWriter, FullDiskTest, ::testing::ValuesIn(kWriters),
                         [](const ::testing::TestParamInfo<Writer>& info) {
                             // Test names may hold only letters, digits and underscores, so "print
                             // --pdf" becomes print___pdf. Names in the table must still differ
                             // after this replacement.
                             std::string name;
                             for (const char c : std::string(info.param.name))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

} // namespace
} // namespace varnel
