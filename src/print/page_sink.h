// Where card pages go: the system printer, a PDF file, or (in tests) a recording.
// One document holds one or more pages; each press of Print is one document.
#pragma once

#include "print/text_placement.h"

#include <string>
#include <vector>

namespace varnel {

class PageSink {
public:
    virtual ~PageSink() = default;
    // Draws the placements on a new page and ends the page. False when the page could not be drawn.
    virtual bool drawPage(const std::vector<TextPlacement>& placements) = 0;
    // A test page: the placements over the guides of a real card (its outline, the postcode and sender
    // boxes, the stamp area), for holding plain paper against a card.
    virtual bool drawTestPage(const std::vector<TextPlacement>& placements) = 0;
    // Ends the document: the pages go to the printer or the file. False when that failed.
    virtual bool endDocument() = 0;
    // Why the last call failed, for the user; empty when nothing failed.
    virtual std::u32string errorText() const { return {}; }
    // Something the user should know about a document that went through (a printer without the card's
    // paper, say); empty when there is nothing to tell.
    virtual std::u32string noticeText() const { return {}; }
};

// Keeps what would be drawn, for tests.
class RecordingSink : public PageSink {
public:
    bool drawPage(const std::vector<TextPlacement>& placements) override {
        if (failPages)
            return false;
        pages.push_back(placements);
        return true;
    }
    bool drawTestPage(const std::vector<TextPlacement>& placements) override {
        if (!drawPage(placements))
            return false;
        testPages.push_back(pages.size() - 1);
        return true;
    }
    bool endDocument() override {
        ++documentsEnded;
        return !failEndDocument;
    }

    std::vector<std::vector<TextPlacement>> pages;
    std::vector<size_t> testPages; // indexes into pages of the pages drawn with guides
    int documentsEnded = 0;
    bool failPages = false;
    bool failEndDocument = false;
};

} // namespace varnel
