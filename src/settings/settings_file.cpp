/*
 * Maps Settings to eight lines of quoted items and back through one table of field pointers, so
 * writing and reading share a single order. InitSettings puts defaults in place and then calls
 * LoadSettings, which reads the file over them or, when there is none, creates it from them. Every
 * write takes the bytes from SettingsFileBytes and replaces the file atomically.
 */
#include "settings/settings_file.h"

#include "data/address_book.h"
#include "data/file_io.h"
#include "data/quoted_items.h"
#include "text/codec.h"
#include "text/number_text.h"

#include <vector>

namespace varnel {

namespace {

// The eight lines of the file as field pointers; nullptr marks a filler, written empty and ignored on reading.
// Lines 7 and 8 are all filler but for the settings of our own, placed from kOwnSettingsFields.
template <typename S> std::vector<decltype(&std::declval<S&>().IniVersion)> OwnLine(S& s, int line) {
    // Slots start as filler, so a position that no entry of kOwnSettingsFields claims is still
    // written and the item count of the line stays fixed.
    std::vector<decltype(&s.IniVersion)> fields(kOwnSettingsFieldsPerLine, nullptr);
    for (const OwnSettingsField& own : kOwnSettingsFields) {
        if (own.line != line)
            continue;
        // own.field counts from 1 and must not exceed kOwnSettingsFieldsPerLine, as nothing here
        // checks it. An entry without a member pointer stands for the RecentFile slot given by
        // own.index.
        fields[own.field - 1] = own.member ? &(s.*own.member) : &s.RecentFile[own.index];
    }
    return fields;
}

// S is deduced as const Settings for writing and Settings for reading, which makes the pointers
// const or writable. They point into s, so s must outlive the result. The order is the file
// format: inserting or moving an entry shifts the meaning of the items after it in existing files.
template <typename S> std::vector<std::vector<decltype(&std::declval<S&>().IniVersion)>> FileLines(S& s) {
    using P = decltype(&s.IniVersion);
    const P f = nullptr;
    return {
        {&s.IniVersion, &s.Reserved1, &s.Reserved2, &s.WinTop, &s.WinLeft, f, f, f, f, f, f},
        {&s.CardPosV, &s.CardPosH, &s.PrintPosV[0], &s.PrintPosV[1], &s.PrintPosV[2], &s.PrintPosV[3], &s.PrintPosV[4],
         &s.PrintPosV[5], &s.PrintPosH[0], &s.PrintPosH[1], &s.PrintPosH[2], &s.PrintPosH[3], &s.PrintPosH[4],
         &s.PrintPosH[5], f},
        {&s.PostNoKeta, &s.AddrKeta, &s.AddrZencyo, &s.NameZencyo, f, &s.FontName[0], &s.FontName[1], &s.FontName[2], f,
         f, f, f},
        {&s.FontSize[0], &s.FontSize[1], &s.FontSize[2], &s.FontSizeSasi[0], f, &s.FontSizeSasi[1], &s.FontSizeSasi[2],
         &s.FontSizeKinmu, &s.FontSizeKeisyou, f, f, f},
        {&s.InportCols[0], &s.InportCols[1], &s.InportCols[2], &s.InportCols[3], &s.InportCols[4], &s.InportCols[5],
         &s.InportCols[6], &s.InportCols[7], &s.InportCols[8], f, f},
        {&s.AddrBotom, &s.Sasidasi, &s.Keisyou, &s.EijiYoko, &s.KanaCyo, &s.SuujiHenkan, &s.SasiPostNo, &s.SasiAddr[1],
         &s.SasiAddr[2], &s.SasiAddr[3], &s.SasiName[1], &s.SasiName[2], f, f, f, f, f},
        OwnLine(s, 7),
        OwnLine(s, 8),
    };
}

} // namespace

std::string SettingsFileBytes(const Settings& settings) {
    std::u32string text;
    for (const auto& line : FileLines(settings)) {
        std::vector<const std::u32string*> values(line.begin(), line.end());
        AppendQuotedLine(text, values);
    }
    return EncodeForFile(text);
}

bool ParseSettingsText(std::u32string_view text, Settings& settings) {
    // Items go into a copy, so a file that ends halfway cannot leave a mixture of old and new
    // values.
    Settings read = settings;
    QuotedItemReader reader(text);
    std::u32string item;
    for (const auto& line : FileLines(read)) {
        for (std::u32string* field : line) {
            // Fillers must be present too. The first six lines alone take 78 items (11, 15, 12,
            // 12, 11 and 17), and one missing at the very end still fails the whole read.
            if (reader.next(item) != QuotedItemReader::Status::Item)
                return false;
            if (field)
                *field = item;
        }
    }
    settings = std::move(read);
    return true;
}

SettingsLoadResult ReadSettings(Settings& settings, const std::string& path) {
    std::string bytes;
    switch (ReadFileBytes(path, bytes)) {
    case ReadFileStatus::Missing:
        return {SettingsLoad::Missing, kSettingsOk};
    case ReadFileStatus::Failed:
    case ReadFileStatus::NotRegular:
    case ReadFileStatus::ReadFailed:
    case ReadFileStatus::TooLarge:
        return {SettingsLoad::Failed, kSettingsCannotRead};
    case ReadFileStatus::Ok:
        break;
    }
    // An empty file is no error: the settings keep what the caller put in them.
    if (bytes.empty())
        return {SettingsLoad::Empty, kSettingsOk};
    if (!ParseSettingsText(DecodeFileText(bytes), settings))
        return {SettingsLoad::Failed, kSettingsShortFile};
    return {SettingsLoad::Loaded, kSettingsOk};
}

SettingsLoadResult LoadSettings(Settings& settings, const std::string& path) {
    SettingsLoadResult result = ReadSettings(settings, path);
    // Only a missing file leads on to a write; one that is unreadable or too short is reported and
    // stays on disk as it is.
    if (result.status != SettingsLoad::Missing)
        return result;
    // This changes the caller's settings before the write, so they hold the new-file choices even
    // when the write then fails.
    SetNewFileSettings(settings);
    if (WriteFileAtomically(path, SettingsFileBytes(settings)) != WriteFileStatus::Ok)
        return {SettingsLoad::Failed, kSettingsCannotWrite};
    return {SettingsLoad::Created, kSettingsOk};
}

int SaveSettings(const Settings& settings, const std::string& path) {
    return WriteFileAtomically(path, SettingsFileBytes(settings)) == WriteFileStatus::Ok ? kSettingsOk
                                                                                         : kSettingsCannotWrite;
}

SettingsLoadResult InitSettings(Settings& settings, AddressBook& book, double top, double left,
                                const std::string& path) {
    // Defaults come first because an empty or failed read leaves the settings alone, and a missing
    // file is written from them.
    SetDefaultSettings(settings, top, left);
    book.FileKind.clear();
    return LoadSettings(settings, path);
}

std::u32string SettingsErrorMessage(int error) {
    return U"INIファイルOPEN又はI/OでERRが発生しました。Error Code = " + PlainNumberText(error);
}

} // namespace varnel
