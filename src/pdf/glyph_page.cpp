#include "pdf/glyph_page.h"

#include <cmath>

namespace varnel {

// Numbers of four digits before the point are printed with one digit fewer after it, which loses the last
// digit of an odd 64th.
bool SamePrintedRounding(double a, double b) {
    const auto sixtyFourths = [](double v) { return static_cast<long long>(v * 64); };
    const auto digits = [](double v) { return std::abs(v) < 1000 ? (std::abs(v) < 100 ? 2 : 3) : 4; };
    return (sixtyFourths(a) - sixtyFourths(b)) % 2 == 0 && digits(a) == digits(b);
}

double CutToSixtyFourths(double v) {
    return static_cast<double>(static_cast<long long>(v * 64)) / 64;
}

} // namespace varnel
