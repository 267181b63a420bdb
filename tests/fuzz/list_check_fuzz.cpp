// The questions asked before a list is read and the list check, on fuzzed lists. The first byte chooses the
// kind, the second answers the questions (one bit each), the third the settings (a file the program creates,
// the sender block); the rest is the list. Few questions are asked, every problem belongs to its record, and
// a record gets a bounded number of problems, none carrying more of an item than a card can show.
#include "check/list_check.h"
#include "check/list_shape.h"
#include "check/opening_questions.h"
#include "data/address_book.h"
#include "data/address_file.h"
#include "fuzz_targets.h"
#include "host/host.h"
#include "print/print_engine.h"
#include "settings/settings.h"
#include "text/codec.h"

#include <memory>
#include <vector>

namespace varnel::fuzz {

namespace {

constexpr std::u32string_view kKinds[] = {file_kind::Kojin, file_kind::Renmei, file_kind::Kinmu, file_kind::Inport};
constexpr int kMostRecords = 6;
constexpr size_t kMostQuestions = 4;
constexpr size_t kMostProblemsPerField = 8;

// Answers from the bits of one byte, and counts what it was asked.
class AnsweringHost : public Host {
public:
    explicit AnsweringHost(uint8_t answers) : m_answers(answers) {}

    void showMessage(std::u32string_view) override { ++asked; }
    bool askOkCancel(std::u32string_view) override { return next(); }
    std::optional<std::size_t> chooseFromList(std::u32string_view, const std::vector<std::u32string>& items) override {
        if (!next() || items.empty())
            return std::nullopt;
        return 0;
    }
    int askThreeButtons(std::u32string_view, std::u32string_view, std::u32string_view, std::u32string_view) override {
        return next() ? 0 : (next() ? 1 : 2);
    }
    std::optional<std::string> chooseOpenFile(std::u32string_view) override { return std::nullopt; }
    std::optional<std::string> chooseSaveFile(std::u32string_view, const std::string&) override { return std::nullopt; }
    void beep() override {}
    void setBusy(bool) override {}

    size_t asked = 0;

private:
    bool next() {
        ++asked;
        return (m_answers >> (asked % 8)) & 1;
    }
    uint8_t m_answers;
};

} // namespace

int ListCheck(const uint8_t* data, size_t size) {
    if (size < 3)
        return 0;
    const std::u32string_view kind = kKinds[data[0] % 4];
    Settings settings;
    SetDefaultSettings(settings, 0, 0);
    if (data[2] & 1)
        SetNewFileSettings(settings);
    if (data[2] & 2)
        settings.Sasidasi = U"Y";
    if (kind == file_kind::Inport)
        settings.InportCols = {U"1", U"2", U"3", U"4", U"5", U"6", U"7", U"8", U"9"};
    const std::u32string text = DecodeFileText(Bytes(data + 3, size - 3));

    AnsweringHost host(data[1]);
    const std::optional<ListToRead> toRead = AskBeforeReading(text, kind, settings, host);
    FUZZ_CHECK(host.asked <= kMostQuestions);
    FUZZ_CHECK(CheckListShape(text, kind, settings.InportCols).size() <= 2);
    if (!toRead || toRead->toImportSettings)
        return 0;

    const ReadResult read = ReadAddressRecords(toRead->text, toRead->kind, settings.InportCols, toRead->recordPerLine);
    if (read.status != ReadStatus::Ok)
        return 0;
    ListChecker checker(settings, nullptr);
    for (const ListProblem& p : checker.checkSender())
        FUZZ_CHECK(p.record == 0 && p.value.size() <= kMaxFieldCells);
    const int records = std::min<int>(int(read.records.size()), kMostRecords);
    for (int i = 0; i < records; ++i) {
        std::vector<size_t> perField(size_t(ProblemField::Sasi) + 1, 0);
        for (const ListProblem& p : checker.checkRecord(read.records[size_t(i)], i + 1)) {
            FUZZ_CHECK(p.record == i + 1);
            FUZZ_CHECK(p.value.size() <= kMaxFieldCells);
            FUZZ_CHECK(++perField[size_t(p.field)] <= kMostProblemsPerField);
        }
    }
    return 0;
}

} // namespace varnel::fuzz

VARNEL_FUZZ_ENTRY(ListCheck)
