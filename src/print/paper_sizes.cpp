/*
 * Picks the postcard entry from a driver's list in one pass, keeping the index of the best match
 * so far.
 */
#include "print/paper_sizes.h"

#include <cmath>
#include <utility>

namespace varnel {

std::optional<std::size_t> ChooseHagakiPaper(const std::vector<PaperSize>& sizes) {
    std::optional<std::size_t> best;
    auto rank = [](const PaperSize& size) {
        const double off = std::fabs(size.widthPt - kHagakiWidthPt) + std::fabs(size.lengthPt - kHagakiLengthPt);
        // Pairs compare the flag first and false sorts before true, so distance only decides
        // between cards of the same kind.
        return std::pair(size.borderless, off);
    };
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const PaperSize& size = sizes[i];
        // The negated form also skips a NaN dimension, which fails every comparison.
        if (!(std::fabs(size.widthPt - kHagakiWidthPt) <= kHagakiTolerancePt &&
              std::fabs(size.lengthPt - kHagakiLengthPt) <= kHagakiTolerancePt))
            continue;
        if (!best || rank(size) < rank(sizes[*best]))
            best = i;
    }
    return best;
}

} // namespace varnel
