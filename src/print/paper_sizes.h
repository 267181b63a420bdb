// The printer's own paper sizes as its driver lists them, and which of them is the Japanese postcard. Drivers
// name their sizes as they like (a "Postcard" of 146.8 mm, a "w283h420" card, a borderless twin), so the card
// is found by its real dimensions, never by its name.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace varnel {

struct PaperSize {
    std::string key; // the driver's own name of the size, as a print job asks for it
    double widthPt = 0;
    double lengthPt = 0;
    bool borderless = false; // printable to every edge
};

// 100 x 148 mm in points, and how far a driver's whole-point rounding may stray from it.
inline constexpr double kHagakiWidthPt = 100.0 / 25.4 * 72.0;
inline constexpr double kHagakiLengthPt = 148.0 / 25.4 * 72.0;
inline constexpr double kHagakiTolerancePt = 1.5;

// The entry of `sizes` that is a portrait 100 x 148 mm card: within the tolerance in both directions, one
// with margins before a borderless one (a borderless card is the user's own choice in the printer's
// dialog), the closest of those first, the earlier on a tie. Nothing when the driver offers no such card.
std::optional<std::size_t> ChooseHagakiPaper(const std::vector<PaperSize>& sizes);

} // namespace varnel
