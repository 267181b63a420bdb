// A Host for tests: every message, question and file dialog must have been announced in its script, in order,
// and is answered from it. Anything else is reported through onUnexpected, which the test framework turns
// into a failure; nothing ever blocks.
#pragma once

#include "host/host.h"
#include "text/codec.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace varnel::testing {

class ScriptedHost : public Host {
public:
    enum class Kind { Message, Question, Choice, ThreeButtons, Open, Save };

    explicit ScriptedHost(std::function<void(const std::string&)> onUnexpected = {})
        : m_onUnexpected(std::move(onUnexpected)) {}

    void setOnUnexpected(std::function<void(const std::string&)> onUnexpected) {
        m_onUnexpected = std::move(onUnexpected);
    }

    void expectMessage(std::u32string_view text) {
        m_script.push_back({Kind::Message, std::u32string(text), true, {}});
    }
    void expectQuestion(std::u32string_view text, bool ok) {
        m_script.push_back({Kind::Question, std::u32string(text), ok, {}});
    }
    // The list to choose from: the index picked, nothing for Cancel.
    void expectChoice(std::u32string_view prompt, std::optional<std::size_t> answer) {
        m_script.push_back({Kind::Choice, std::u32string(prompt), true, {}, answer});
    }
    // `answer` is the button chosen: 0, 1 or 2.
    void expectThreeButtons(std::u32string_view text, int answer) {
        m_script.push_back({Kind::ThreeButtons, std::u32string(text), true, {}, std::nullopt, answer});
    }
    // A path answers the dialog; nothing cancels it.
    void expectOpen(std::optional<std::string> path) { m_script.push_back({Kind::Open, {}, true, std::move(path)}); }
    void expectSave(std::optional<std::string> path) { m_script.push_back({Kind::Save, {}, true, std::move(path)}); }

    void showMessage(std::u32string_view text) override {
        messages.push_back(ToUtf8(text));
        if (whileShown)
            whileShown();
        take(Kind::Message, text);
    }
    // Scripted as a message; the answer is openFolderAnswer.
    bool showMessageOfferingFolder(std::u32string_view text) override {
        showMessage(text);
        return openFolderAnswer;
    }
    bool askOkCancel(std::u32string_view text) override {
        messages.push_back(ToUtf8(text));
        if (whileShown)
            whileShown();
        const Step* step = take(Kind::Question, text);
        return step && step->ok;
    }
    std::optional<std::size_t> chooseFromList(std::u32string_view prompt,
                                              const std::vector<std::u32string>& items) override {
        messages.push_back(ToUtf8(prompt));
        std::vector<std::string> offered;
        for (const std::u32string& item : items)
            offered.push_back(ToUtf8(item));
        choices.push_back(std::move(offered));
        const Step* step = take(Kind::Choice, prompt);
        return step ? step->choice : std::nullopt;
    }
    int askThreeButtons(std::u32string_view text, std::u32string_view first, std::u32string_view second,
                        std::u32string_view cancel) override {
        messages.push_back(ToUtf8(text));
        buttons.push_back({ToUtf8(first), ToUtf8(second), ToUtf8(cancel)});
        if (whileShown)
            whileShown();
        const Step* step = take(Kind::ThreeButtons, text);
        return step ? step->answer : 2;
    }
    std::optional<std::string> chooseOpenFile(std::u32string_view filter) override {
        filters.push_back(ToUtf8(filter));
        const Step* step = take(Kind::Open, {});
        return step ? step->path : std::nullopt;
    }
    std::optional<std::string> chooseSaveFile(std::u32string_view filter, const std::string& proposed = {}) override {
        filters.push_back(ToUtf8(filter));
        proposedSaves.push_back(proposed);
        const Step* step = take(Kind::Save, {});
        return step ? step->path : std::nullopt;
    }
    void beep() override { ++beeps; }
    void setBusy(bool busy) override {
        busyDepth += busy ? 1 : -1;
        if (busyDepth < 0)
            unexpected("the busy pointer was switched off more often than on");
    }

    // Prompts still waiting in the script, described for a failure message.
    std::vector<std::string> unanswered() const {
        std::vector<std::string> left;
        for (const Step& step : m_script)
            left.push_back(Describe(step.kind, step.text));
        return left;
    }

    // Runs while each message or question is on screen, to look at what the window behind it shows.
    std::function<void()> whileShown;
    std::vector<std::string> messages;             // every message and question shown, UTF-8, in order
    std::vector<std::string> filters;              // the filter of every file dialog
    std::vector<std::string> proposedSaves;        // the file every save dialog proposed ("" for the last one)
    std::vector<std::vector<std::string>> choices; // the items of every list to choose from
    std::vector<std::vector<std::string>> buttons; // the captions of every three-button question
    int beeps = 0;
    bool openFolderAnswer = false; // "フォルダを開く" pressed in showMessageOfferingFolder
    int busyDepth = 0;

private:
    struct Step {
        Kind kind;
        std::u32string text;
        bool ok = true;
        std::optional<std::string> path;
        std::optional<std::size_t> choice = std::nullopt;
        int answer = 0;
    };

    static std::string Describe(Kind kind, std::u32string_view text) {
        switch (kind) {
        case Kind::Message:
            return "message \"" + ToUtf8(text) + "\"";
        case Kind::Question:
        case Kind::ThreeButtons:
            return "question \"" + ToUtf8(text) + "\"";
        case Kind::Choice:
            return "choice \"" + ToUtf8(text) + "\"";
        case Kind::Open:
            return "open dialog";
        case Kind::Save:
            return "save dialog";
        }
        return {};
    }

    const Step* take(Kind kind, std::u32string_view text) {
        const bool textMatters =
            kind == Kind::Message || kind == Kind::Question || kind == Kind::Choice || kind == Kind::ThreeButtons;
        if (m_script.empty() || m_script.front().kind != kind || (textMatters && m_script.front().text != text)) {
            unexpected("unexpected " + Describe(kind, text) +
                       (m_script.empty() ? std::string(", nothing was expected")
                                         : ", expected " + Describe(m_script.front().kind, m_script.front().text)));
            return nullptr;
        }
        m_current = m_script.front();
        m_script.pop_front();
        return &m_current;
    }

    void unexpected(const std::string& what) {
        if (m_onUnexpected)
            m_onUnexpected(what);
    }

    std::function<void(const std::string&)> m_onUnexpected;
    std::deque<Step> m_script;
    Step m_current{Kind::Message, {}, true, {}, {}, 0};
};

} // namespace varnel::testing
