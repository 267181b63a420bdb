// The Japanese postcard and what is printed on it, as every layer measures it: the printed card in
// millimetres (the print engine, the drawing, the PDF and printer pages, the list check) and the on-screen
// card in twips (the preview layout and its picture, the main window). One place, so the layers cannot drift
// apart.
#pragma once

#include <array>

namespace varnel {

// --- The printed card, millimetres ---

inline constexpr double kCardWidthMm = 100;
inline constexpr double kCardHeightMm = 148;
// The layout's origin, the postcode boxes' top line, lies this far below the card's top edge.
inline constexpr double kCardTopMm = 12;

// The recipient's seven postcode boxes: left edges from the card's left edge, their width and height.
inline constexpr std::array<float, 7> kSevenPostBoxLefts = {44.3f, 51.3f, 58.3f, 65.9f, 72.7f, 79.5f, 86.3f};
inline constexpr float kPostBoxWidth = 5.7f;
inline constexpr double kPostBoxHeightMm = 8;

// The sender's seven boxes at the card's lower left: their centres, millimetres from the card's left edge and
// below the recipient boxes' top line (the layout's y 0), and their size.
inline constexpr std::array<float, 7> kSasiPostBoxCentres = {7.2f, 11.2f, 15.2f, 20.2f, 24.2f, 28.2f, 32.2f};
inline constexpr float kSasiPostBoxCentreY = 113.75f;
inline constexpr float kSasiPostBoxWidth = 4.0f;
inline constexpr float kSasiPostBoxHeight = 6.5f;

// The stamp area, from the card's top-left corner.
inline constexpr double kStampLeftMm = 8;
inline constexpr double kStampTopMm = 8;
inline constexpr double kStampWidthMm = 22;
inline constexpr double kStampHeightMm = 26;

inline constexpr double kMmPerPoint = 25.4 / 72.0;

// --- The on-screen card and its window, twips ---

inline constexpr double kTwipsPerPixel = 15;
// The main window as designed: its place before the settings move it, and its size.
inline constexpr double kWindowDesignLeft = 2412;
inline constexpr double kWindowDesignTop = 1320;
inline constexpr double kWindowDesignWidth = 5484;
inline constexpr double kWindowDesignHeight = 5784;

// The picture's seven recipient postcode boxes: left edges, top, width and height.
inline constexpr std::array<double, 7> kPicturePostBoxLefts = {1356, 1692, 2028, 2412, 2748, 3060, 3372};
inline constexpr double kPicturePostBoxTop = 432;
inline constexpr double kPicturePostBoxWidth = 252;
inline constexpr double kPicturePostBoxHeight = 348;

// The picture's seven sender postcode boxes.
inline constexpr std::array<double, 7> kPictureSasiBoxLefts = {204, 348, 492, 684, 828, 972, 1116};
inline constexpr double kPictureSasiBoxTop = 5148;
inline constexpr double kPictureSasiBoxWidth = 156;
inline constexpr double kPictureSasiBoxHeight = 252;

} // namespace varnel
