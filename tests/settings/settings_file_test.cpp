// The settings file: its exact layout, reading, creating and rewriting it.
#include "settings/settings_file.h"

#include "data/address_book.h"
#include "data/file_io.h"
#include "settings/settings_path.h"
#include "text/codec.h"

#include "support/non_regular_files.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <unistd.h>
#include <vector>

namespace varnel {
namespace {

namespace fs = std::filesystem;

// Gives each test its own new folder and a settings path inside it. No file exists there until the
// test writes one, so a test begins in the state of a first start unless it calls writeBytes.
class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = testing_support::MakeUniqueTempDir("varnel-settings");
        m_path = (m_dir / "varnel32.ini").string();
    }
    void TearDown() override {
        // One test takes the write permission from the folder. Without giving it back first, the
        // folder's contents could not be deleted.
        fs::permissions(m_dir, fs::perms::owner_all);
        fs::remove_all(m_dir);
    }
    // The read status is not checked, so an empty result does not prove that the file exists; a
    // test that needs to know asks FileExists.
    std::string fileBytes() const {
        std::string bytes;
        ReadFileBytes(m_path, bytes);
        return bytes;
    }
    // A failed ASSERT leaves just this helper, not the calling test, which is marked as failed but
    // runs on.
    void writeBytes(const std::string& bytes) const {
        ASSERT_EQ(WriteFileAtomically(m_path, bytes), WriteFileStatus::Ok);
    }

    fs::path m_dir;
    std::string m_path;
};

// The file that the first start wrote in earlier versions, with the window at top 1320, left 2412 twips.
const std::string kEarlierDefaultFile =
    "\"0.30\",\"\",\"\",\"1320\",\"2412\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
    "\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"\"\r\n"
    "\"5\",\"15\",\"90\",\"90\",\"\",\"\x82\x6C\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4E\",\"\x82\x6C\x82\x72 "
    "\x96\xBE\x92\xA9\",\"\x82\x6C\x82\x72 \x96\xBE\x92\xA9\",\"\",\"\",\"\",\"\"\r\n"
    "\"16\",\"18\",\"28\",\"0\",\"\",\"0\",\"0\",\"0\",\"0\",\"\",\"\",\"\"\r\n"
    "\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
    "\"N\",\"N\",\"0\",\"\x81\x62\",\"\x81\x62\",\"N\",\"123-4567\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\","
    "\"\"\r\n"
    "\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
    "\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n";

// The file that the first start writes, with the window at top 1320, left 2412 twips: seven postcode digits,
// the postcard paper and addresses that continue in the next column.
const std::string kDefaultFile =
    "\"0.30\",\"\",\"\",\"1320\",\"2412\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
    "\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"\"\r\n"
    "\"7\",\"15\",\"90\",\"90\",\"\",\"\x82\x6C\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4E\",\"\x82\x6C\x82\x72 "
    "\x96\xBE\x92\xA9\",\"\x82\x6C\x82\x72 \x96\xBE\x92\xA9\",\"\",\"\",\"\",\"\"\r\n"
    "\"16\",\"18\",\"28\",\"0\",\"\",\"0\",\"0\",\"0\",\"0\",\"\",\"\",\"\"\r\n"
    "\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
    "\"N\",\"N\",\"0\",\"\x81\x62\",\"\x81\x62\",\"N\",\"123-4567\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\","
    "\"\"\r\n"
    "\"\",\"\",\"\",\"\",\"\",\"\",\"H\",\"Y\",\"\",\"Y\",\"Y\",\"Y\"\r\n"
    "\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n";

TEST_F(SettingsFileTest, FirstStartCreatesTheDefaultFile) {
    Settings s;
    AddressBook book;
    // A kind is filled in beforehand so that the check below can tell that InitSettings clears it.
    book.FileKind = U"個人標準";
    SettingsLoadResult r = InitSettings(s, book, 1320, 2412, m_path);
    EXPECT_EQ(r.status, SettingsLoad::Created);
    EXPECT_TRUE(book.FileKind.empty());
    // The comparison is byte for byte, so quoting, item counts, line ends and the code page 932
    // font names are all fixed by this constant.
    EXPECT_EQ(fileBytes(), kDefaultFile);
    EXPECT_EQ(s.FontName[1], U"ＭＳ 明朝");
    EXPECT_EQ(s.EijiYoko, U"｜");
    EXPECT_EQ(s.Youshi, U"H"); // the record holds what the new file holds
    EXPECT_EQ(s.AddrFit, U"Y");
}

// Splits at each CR LF and drops whatever follows the last one, so a file of eight terminated
// lines gives eight entries and no empty ninth. Quotes are not considered: a line break inside a
// value would split it too.
std::vector<std::string> FileLinesOf(const std::string& bytes) {
    std::vector<std::string> lines;
    for (size_t start = 0, end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(bytes.substr(start, end - start));
    return lines;
}

TEST_F(SettingsFileTest, TheNewFileDiffersFromEarlierOnesOnlyInPostcodeDigitsAndPaper) {
    const std::vector<std::string> now = FileLinesOf(kDefaultFile);
    const std::vector<std::string> earlier = FileLinesOf(kEarlierDefaultFile);
    ASSERT_EQ(now.size(), 8u);
    ASSERT_EQ(earlier.size(), 8u);
    for (int line : {1, 2, 4, 5, 6, 8})
        EXPECT_EQ(now[line - 1], earlier[line - 1]) << "line " << line;
    EXPECT_EQ(now[2].substr(0, 3), "\"7\"");
    EXPECT_EQ(earlier[2].substr(0, 3), "\"5\"");
    EXPECT_EQ(now[2].substr(3), earlier[2].substr(3));
    // The filled fields include Youshi in field 7, AddrFit in 8, Sousin in 10 and RenmeiPlus in
    // 12, as the tests further down place them.
    EXPECT_EQ(now[6], "\"\",\"\",\"\",\"\",\"\",\"\",\"H\",\"Y\",\"\",\"Y\",\"Y\",\"Y\"");

    // An earlier file keeps its five digits and the printer's paper.
    writeBytes(kEarlierDefaultFile);
    Settings s;
    AddressBook book;
    // The position 0, 0 is just for defaults. Loading an existing file must not write it back,
    // which the byte comparison at the end confirms.
    ASSERT_EQ(InitSettings(s, book, 0, 0, m_path).status, SettingsLoad::Loaded);
    EXPECT_EQ(s.PostNoKeta, U"5");
    EXPECT_EQ(s.Youshi, U"");
    EXPECT_EQ(s.Sousin, U"") << "an earlier file keeps no sent/received record";
    EXPECT_EQ(s.InportBikou, U"");
    EXPECT_EQ(fileBytes(), kEarlierDefaultFile);
}

TEST(SettingsDefaults, SevenPostcodeDigitsWithoutAnyFile) {
    Settings s;
    SetDefaultSettings(s, 0, 0);
    EXPECT_EQ(s.PostNoKeta, U"7");
    EXPECT_EQ(s.Youshi, U""); // only a created file asks for the postcard paper
}

TEST_F(SettingsFileTest, ReadAndSavedAgainGivesTheSameBytesApartFromThePosition) {
    writeBytes(kDefaultFile);
    Settings s;
    AddressBook book;
    EXPECT_EQ(InitSettings(s, book, 0, 0, m_path).status, SettingsLoad::Loaded);
    EXPECT_EQ(s.WinTop, U"1320");
    s.WinTop = U"100";
    // The position is kept as text, so a fraction of a twip survives saving.
    s.WinLeft = U"200.5";
    ASSERT_EQ(SaveSettings(s, m_path), kSettingsOk);
    std::string want = kDefaultFile;
    // The replaced piece is 13 bytes long: two quoted four-digit numbers of 6 bytes each and the
    // comma between them.
    want.replace(want.find("\"1320\",\"2412\""), 13, "\"100\",\"200.5\"");
    EXPECT_EQ(fileBytes(), want);
}

// Fills fields on many lines with distinct values, so that an item read into the wrong field
// changes the record and fails the comparison.
TEST_F(SettingsFileTest, FieldsLandByCountNotByLine) {
    Settings s;
    SetDefaultSettings(s, 0, 0);
    s.IniVersion = U"9.99 手編集";
    s.Reserved1 = U"r1";
    s.CardPosV = U" 10";
    s.CardPosH = U"-5";
    s.PrintPosV = {U"1", U"2", U"3", U"4", U"5", U"6"};
    s.PrintPosH = {U"-1", U"-2", U"-3", U"-4", U"-5", U"-6"};
    s.FontSize = {U"10.5", U"11", U"12"};
    s.FontSizeSasi = {U"1", U"2", U"3"};
    s.FontSizeKinmu = U"-4";
    s.FontSizeKeisyou = U"4";
    s.InportCols = {U" 1", U" 2", U" 3", U"", U"", U"", U"", U" 6", U" 9"};
    s.Keisyou = U"3";
    s.SasiAddr = {U"", U"東京都千代田区", U"1,2", U"三行目"};
    s.SasiName = {U"", U"山田太郎", U"　　花子"};
    std::string bytes = SettingsFileBytes(s);
    // Joined into one line the file reads the same: only the item counts matter.
    std::string oneLine = bytes;
    // Turns each line break into a comma except the last, which ends the file; the loop stops when
    // the break it finds is at the very end. This works because no value set above contains a line
    // break of its own.
    for (size_t p; (p = oneLine.find("\r\n")) != std::string::npos && p + 2 < oneLine.size();)
        oneLine.replace(p, 2, ",");
    Settings back;
    SetDefaultSettings(back, 0, 0);
    ASSERT_TRUE(ParseSettingsText(DecodeFileText(oneLine), back));
    EXPECT_EQ(back, s);
}

TEST_F(SettingsFileTest, QuotesAndLineBreaksInValuesReadBackWhole) {
    Settings s;
    SetDefaultSettings(s, 0, 0);
    // Quotes and line breaks are also what separates items and lines, so values holding them show
    // that writing and reading agree on the quoting. The lone quote further down is the shortest
    // such case.
    s.SasiAddr[1] = U"\"見本\"ビル";
    s.SasiAddr[2] = U"一行目\r\n二行目";
    s.SasiName[1] = U"\"";
    s.EijiYoko = U"";
    s.SasiAddr[3] = U"😀"; // not in code page 932: the file is then written in UTF-8
    ASSERT_EQ(SaveSettings(s, m_path), kSettingsOk);
    Settings back;
    SetDefaultSettings(back, 0, 0);
    // The reader has to recognise the encoding from the bytes, since the emoji makes this file
    // UTF-8 while the default file is in code page 932.
    EXPECT_EQ(LoadSettings(back, m_path).status, SettingsLoad::Loaded);
    EXPECT_EQ(back, s);
}

TEST_F(SettingsFileTest, ShortFileFailsAndIsLeftUnchanged) {
    std::string shortFile =
        kDefaultFile.substr(0, kDefaultFile.rfind("\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"));
    writeBytes(shortFile);
    Settings s;
    SetDefaultSettings(s, 0, 0);
    const Settings before = s;
    SettingsLoadResult r = LoadSettings(s, m_path);
    EXPECT_EQ(r.status, SettingsLoad::Failed);
    EXPECT_EQ(r.error, kSettingsShortFile);
    // Loading is all or nothing: the seven readable lines must not leave their values in the
    // record when the eighth is missing.
    EXPECT_EQ(s, before);
    EXPECT_EQ(fileBytes(), shortFile);
    EXPECT_EQ(SettingsErrorMessage(r.error), U"INIファイルOPEN又はI/OでERRが発生しました。Error Code = 62");
}

TEST_F(SettingsFileTest, EmptyFileKeepsTheDefaults) {
    writeBytes("");
    Settings s;
    SetDefaultSettings(s, 10, 20);
    const Settings before = s;
    // An empty file has a status of its own, apart from both a short file and a missing one. It is
    // no error, and it is not filled with the defaults either.
    EXPECT_EQ(LoadSettings(s, m_path).status, SettingsLoad::Empty);
    EXPECT_EQ(s, before);
    EXPECT_EQ(fileBytes(), "");
}

TEST_F(SettingsFileTest, UnreadableAndUncreatableFiles) {
    fs::create_directories(m_path); // a folder where the file should be
    Settings s;
    SetDefaultSettings(s, 0, 0);
    EXPECT_EQ(LoadSettings(s, m_path).error, kSettingsCannotRead);
    fs::remove(m_path);
    if (::geteuid() != 0) { // root may write anywhere
        // The file is absent by now and the folder cannot be written. LoadSettings tries to create
        // a missing file, so the error is about writing, not reading.
        fs::permissions(m_dir, fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_EQ(LoadSettings(s, m_path).error, kSettingsCannotWrite);
        EXPECT_EQ(SaveSettings(s, m_path), kSettingsCannotWrite);
    }
    // Saving does not create a missing parent folder; that is left to CreateSettingsFolder.
    EXPECT_EQ(SaveSettings(s, (m_dir / "missing" / "x.ini").string()), kSettingsCannotWrite);
}

// A pipe, a device or a folder named as the settings file: the settings message, nothing waits on it, and
// neither the start nor the exit replaces it.
TEST_F(SettingsFileTest, ASettingsFileThatIsNotARegularFileIsLeftAlone) {
    for (const auto& special : testing_support::MakeSpecialFiles(m_dir)) {
        SCOPED_TRACE(special.name);
        // The type is noted before loading and saving and compared afterwards. Checking that the
        // path still exists would not be enough, because a regular file put in its place would
        // exist as well.
        const fs::file_type type = fs::status(special.path).type();
        Settings s;
        SetDefaultSettings(s, 0, 0);
        const Settings before = s;
        SettingsLoadResult loaded;
        EXPECT_TRUE(testing_support::ReturnsPromptly([&] { loaded = LoadSettings(s, special.path); },
                                                     (m_dir / "pipe.csv").string()));
        EXPECT_EQ(loaded.status, SettingsLoad::Failed);
        EXPECT_EQ(loaded.error, kSettingsCannotRead);
        EXPECT_EQ(s, before);
        EXPECT_EQ(SaveSettings(s, special.path), kSettingsCannotWrite);
        EXPECT_EQ(fs::status(special.path).type(), type);
    }
}

// ReadSettings is the variant without side effects: a missing file is reported as Missing, where
// LoadSettings would try to create it.
TEST_F(SettingsFileTest, ReadSettingsNeverCreatesTheFile) {
    Settings s;
    SetDefaultSettings(s, 0, 0);
    EXPECT_EQ(ReadSettings(s, m_path).status, SettingsLoad::Missing);
    EXPECT_FALSE(FileExists(m_path));
}

TEST_F(SettingsFileTest, SettingsOfOurOwnLiveInLinesSevenAndEight) {
    Settings written;
    SetDefaultSettings(written, 0, 0);
    written.TateGlyph = U"N";
    written.Youshi = U"H";
    written.AddrFit = U"Y";
    written.WinHeight = U"6000";
    written.Sousin = U"Y";
    written.InportBikou = U"11";
    // Each entry joins kind and path with a tab inside one item. The quotes in the third path must
    // not end that item early.
    written.RecentFile = {U"個人連名\t/tmp/a.csv", U"", U"勤務先\t/tmp/\"b\".csv", U""};
    ASSERT_EQ(SaveSettings(written, m_path), kSettingsOk);

    // Still eight lines of the same item counts: 12 items on lines 7 and 8.
    const std::u32string text = DecodeFileText(fileBytes());
    std::vector<std::u32string> lines;
    // The split works on decoded text, so the lengths cut out below count characters and not code
    // page 932 bytes.
    for (size_t start = 0, end; (end = text.find(U"\r\n", start)) != std::u32string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[6], U"\"N\",\"\",\"\",\"\",\"6000\",\"\",\"H\",\"Y\",\"\",\"Y\",\"\",\"\"");
    EXPECT_EQ(lines[7].substr(0, 17), U"\"個人連名\t/tmp/a.csv\"");
    // The last 16 characters hold fields 8 to 12, which puts InportBikou in field 9.
    EXPECT_EQ(lines[7].substr(lines[7].size() - 16), U"\"\",\"11\",\"\",\"\",\"\"");

    Settings read;
    SetDefaultSettings(read, 0, 0);
    ASSERT_EQ(ReadSettings(read, m_path).status, SettingsLoad::Loaded);
    EXPECT_EQ(read, written);

    // A file of an earlier version (empty fillers) reads every own setting as empty, i.e. its default.
    Settings old;
    SetDefaultSettings(old, 0, 0);
    writeBytes(SettingsFileBytes(old));
    // The record still holds the values from the first reading, so this also shows that an empty
    // item overwrites an older value and is not skipped.
    ASSERT_EQ(ReadSettings(read, m_path).status, SettingsLoad::Loaded);
    EXPECT_EQ(read.TateGlyph, U"");
    EXPECT_EQ(read.AddrFit, U"");
    EXPECT_EQ(read.RecentFile[0], U"");
}

// Several joint names: RenmeiPlus is field 12 of line 7, the import's honorific and joint-name items fields 5 to 8
// of line 8; a file without them reads them empty and writes back byte for byte.
TEST_F(SettingsFileTest, JointNameSettingsKeepTheirFields) {
    Settings written;
    SetDefaultSettings(written, 0, 0);
    written.RenmeiPlus = U"Y";
    written.InportKeisyou = U"5";
    written.InportRenmei2 = U"10";
    written.InportRenmei3 = U"11";
    // The commas lie inside the quotes, so the three numbers remain one item and the line still
    // counts twelve.
    written.InportRenmeiKeisyou = U"12,13,14";
    ASSERT_EQ(SaveSettings(written, m_path), kSettingsOk);
    const std::vector<std::string> lines = FileLinesOf(fileBytes());
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[6], "\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"Y\"");
    EXPECT_EQ(lines[7], "\"\",\"\",\"\",\"\",\"5\",\"10\",\"11\",\"12,13,14\",\"\",\"\",\"\",\"\"");
    Settings read;
    SetDefaultSettings(read, 0, 0);
    ASSERT_EQ(ReadSettings(read, m_path).status, SettingsLoad::Loaded);
    EXPECT_EQ(read, written);

    writeBytes(kEarlierDefaultFile);
    // Reading into the already filled record must clear the joint-name settings; a value left
    // behind would be written out by the save below and break the byte comparison.
    ASSERT_EQ(ReadSettings(read, m_path).status, SettingsLoad::Loaded);
    EXPECT_EQ(read.RenmeiPlus, U"");
    EXPECT_EQ(read.InportRenmeiKeisyou, U"");
    ASSERT_EQ(SaveSettings(read, m_path), kSettingsOk);
    EXPECT_EQ(fileBytes(), kEarlierDefaultFile);
}

// SasiBotom is field 9 of line 7: a New-Year card's file keeps it, and a file without it reads it as empty and
// is written back as it was.
TEST_F(SettingsFileTest, SenderAtTheBottomIsLineSevenFieldNine) {
    std::string fixture;
    ASSERT_EQ(ReadFileBytes(std::string(VARNEL_FIXTURES) + "/print/sender_newyear_bottom.ini", fixture),
              ReadFileStatus::Ok);
    struct Row {
        const char* name;
        std::string bytes;
        std::u32string botom;
    };
    // The fixture has field 9 set and the earlier file has it empty, so both states go through the
    // same read, save and compare steps.
    const Row rows[] = {{"New-Year card", fixture, U"Y"}, {"earlier file", kEarlierDefaultFile, U""}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        writeBytes(row.bytes);
        Settings s;
        SetDefaultSettings(s, 0, 0);
        ASSERT_EQ(ReadSettings(s, m_path).status, SettingsLoad::Loaded);
        EXPECT_EQ(s.SasiBotom, row.botom);
        ASSERT_EQ(SaveSettings(s, m_path), kSettingsOk);
        EXPECT_EQ(fileBytes(), row.bytes);
    }
    Settings s;
    SetDefaultSettings(s, 0, 0);
    s.SasiBotom = U"Y";
    // Setting this one field on a default record shows its place: eight empty items come before it
    // and three after.
    EXPECT_EQ(FileLinesOf(SettingsFileBytes(s))[6], "\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"Y\",\"\",\"\",\"\"");
}

TEST(SettingsPath, ProgramFolderEndsInOneSeparator) {
    EXPECT_EQ(WithTrailingSeparator("/opt/varnel"), "/opt/varnel/");
    // A separator that is already there is not doubled, so file names can be appended directly to
    // the result.
    EXPECT_EQ(WithTrailingSeparator("/opt/varnel/"), "/opt/varnel/");
    EXPECT_EQ(ProgramFolder().back(), '/');
}

// Where the settings file is looked for; a writable program folder (a build folder) alone is not enough.
TEST(SettingsPath, ChosenByFlagPortableFileOrConfigFolder) {
    const fs::path tmp = testing_support::MakeUniqueTempDir("varnel-path");
    const fs::path portable = tmp / "portable";
    const fs::path build = tmp / "build";
    fs::create_directories(portable);
    fs::create_directories(build);
    // The temporary stream creates the file and closes it at the end of the statement. The file
    // stays empty, since its presence is what marks the folder as portable.
    std::ofstream(portable / "varnel32.ini") << "";
    const std::string xdg = (tmp / "xdg").string();
    const std::string home = (tmp / "home").string();
    struct Row {
        const char* name;
        std::optional<std::string> flag;
        fs::path programFolder;
        // The two environment values are passed as arguments, so the test does not change the
        // process environment. A null pointer stands for an unset variable, and an empty
        // XDG_CONFIG_HOME is treated like an unset one.
        const char* xdgConfigHome;
        const char* home;
        std::string expected;
    };
    // The rows follow the order of precedence: the flag, an existing file in the program folder,
    // XDG_CONFIG_HOME, then .config under HOME, and the program folder as the last resort. They
    // keep pointers into xdg and home, so those strings must outlive the table.
    const Row rows[] = {
        {"flag", (tmp / "mine.ini").string(), portable, xdg.c_str(), home.c_str(), (tmp / "mine.ini").string()},
        {"portable file present", std::nullopt, portable, xdg.c_str(), home.c_str(),
         (portable / "varnel32.ini").string()},
        {"writable program folder without the file", std::nullopt, build, xdg.c_str(), home.c_str(),
         xdg + "/varnel32/varnel32.ini"},
        {"XDG_CONFIG_HOME unset", std::nullopt, build, nullptr, home.c_str(), home + "/.config/varnel32/varnel32.ini"},
        {"XDG_CONFIG_HOME empty", std::nullopt, build, "", home.c_str(), home + "/.config/varnel32/varnel32.ini"},
        {"neither XDG_CONFIG_HOME nor HOME", std::nullopt, build, nullptr, nullptr, (build / "varnel32.ini").string()},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ChooseSettingsPath(row.flag, row.programFolder.string(), row.xdgConfigHome, row.home), row.expected)
            << row.name;
    // Choosing creates nothing; the desktop program makes the configuration folder itself.
    EXPECT_FALSE(fs::exists(tmp / "xdg"));
    EXPECT_FALSE(fs::exists(build / "varnel32.ini"));
    // Takes the path of the file, not of the folder, and creates each missing level above it; here
    // not even the xdg folder exists yet.
    ASSERT_TRUE(CreateSettingsFolder(xdg + "/varnel32/varnel32.ini"));
    EXPECT_TRUE(fs::is_directory(tmp / "xdg" / "varnel32"));
    // The folder must be open to its owner alone, with no rights for group or others.
    EXPECT_EQ(fs::status(tmp / "xdg" / "varnel32").permissions() & fs::perms::all, fs::perms::owner_all);
    fs::remove_all(tmp);
}

TEST(Keisyou, TextsByIndex) {
    // Index 8 is a valid choice whose text is empty. An empty result therefore does not by itself
    // mean an invalid setting.
    const char32_t* want[] = {U"様", U"殿", U"君", U"先生", U"御中", U"さま", U"くん", U"ちゃん", U""};
    for (int i = 0; i <= 8; ++i)
        EXPECT_EQ(KeisyouText(i), want[i]) << i;
    Settings s;
    SetDefaultSettings(s, 0, 0);
    // Numbers outside 0 to 8 and fractions give no honorific: "1.5" is not rounded to a
    // neighbouring index.
    for (const char32_t* odd : {U"9", U"-1", U"1.5"}) {
        s.Keisyou = odd;
        EXPECT_EQ(KeisyouText(s), U"") << "Keisyou " << ToUtf8(odd);
    }
    s.Keisyou = U"x"; // no number: its number value 0
    EXPECT_EQ(KeisyouText(s), U"様");
}

} // namespace
} // namespace varnel
