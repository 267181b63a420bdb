// The sender input window without its window: the lines it takes from the settings dialog's sender boxes and
// what OK writes back into them, already converted for vertical writing.
#pragma once

#include <array>
#include <string>

namespace varnel {

struct Settings;

struct SenderLines {
    std::u32string PostNo;
    std::array<std::u32string, 3> Addr; // address 1 to 3
    std::array<std::u32string, 2> Name; // name 1 and 2

    bool operator==(const SenderLines&) const = default;
};

// A sender line as typed made ready for its vertical column: half-width characters widened ("1-1-3" prints
// as １｜１｜３, not with a horizontal bar), then TateHenkan with the conversions of `settings`.
std::u32string SenderLineOk(const std::u32string& typed, const Settings& settings);

// OK: each address and name line through SenderLineOk with the stored conversion settings; the postcode goes
// back as typed, as it is never printed in a vertical column.
SenderLines SenderLinesOk(const SenderLines& typed, const Settings& settings);

} // namespace varnel
