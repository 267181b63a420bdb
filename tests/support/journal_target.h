// A print target for tests: every print job's document is kept after its sink is gone, and jobs can be made
// to fail at the start, on the page or at the end.
#pragma once

#include "run/print_run.h"

#include <functional>
#include <memory>
#include <vector>

namespace varnel::testing {

// One document per openDocument(), kept after the sink is gone; failures can be set for the next document.
class JournalTarget : public PrintTarget {
public:
    struct Document {
        std::vector<std::vector<TextPlacement>> pages;
        int testPages = 0; // pages drawn over the card's guides
        bool ended = false;
    };

    std::unique_ptr<PageSink> openDocument() override {
        if (onOpen)
            onOpen(documents.size());
        if (refuseOpen || (refuseFrom >= 0 && int(documents.size()) >= refuseFrom))
            return nullptr;
        documents.emplace_back();
        return std::make_unique<Sink>(*this, documents.size() - 1);
    }
    std::unique_ptr<PageSink> openRangeDocument() override { return rangesAsOneDocument ? openDocument() : nullptr; }
    std::u32string errorText() const override { return U"プリンタがありません"; }
    void holdNotices(bool hold) override { noticeHolds += hold ? 1 : -1; }

    std::vector<Document> documents;
    // Called as each job starts, before it may be refused (a test can press a button in the middle of a run).
    std::function<void(size_t job)> onOpen;
    // The job of this 0-based document number (and every later one) is refused; -1: none.
    int refuseFrom = -1;
    bool refuseOpen = false;
    // A range is one document, as a folder of PDF files makes it; else one per card, as a printer.
    bool rangesAsOneDocument = false;
    int noticeHolds = 0; // notices held now
    bool failPage = false;
    bool failEnd = false;

private:
    class Sink : public PageSink {
    public:
        Sink(JournalTarget& target, size_t index) : m_target(target), m_index(index) {}
        bool drawPage(const std::vector<TextPlacement>& placements) override {
            if (m_target.failPage)
                return false;
            m_target.documents[m_index].pages.push_back(placements);
            return true;
        }
        bool drawTestPage(const std::vector<TextPlacement>& placements) override {
            if (!drawPage(placements))
                return false;
            ++m_target.documents[m_index].testPages;
            return true;
        }
        bool endDocument() override {
            if (m_target.failEnd)
                return false;
            m_target.documents[m_index].ended = true;
            return true;
        }
        std::u32string errorText() const override { return U"用紙がありません"; }

    private:
        JournalTarget& m_target;
        size_t m_index;
    };
};

} // namespace varnel::testing
