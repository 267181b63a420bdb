/*
 * Readies typed sender lines for their vertical columns, each by itself, while the postcode passes
 * through unchanged.
 */
#include "settings/sender_lines.h"

#include "settings/settings.h"
#include "text/conversion.h"

namespace varnel {

std::u32string SenderLineOk(const std::u32string& typed, const Settings& settings) {
    // Any KanaZen but "Y", empty included, leaves half-width katakana unwidened.
    return TateHenkan(HanToZen(typed, settings.KanaZen == U"Y"), settings);
}

SenderLines SenderLinesOk(const SenderLines& typed, const Settings& settings) {
    SenderLines out;
    out.PostNo = typed.PostNo;
    for (size_t i = 0; i < typed.Addr.size(); ++i)
        out.Addr[i] = SenderLineOk(typed.Addr[i], settings);
    for (size_t i = 0; i < typed.Name.size(); ++i)
        out.Name[i] = SenderLineOk(typed.Name[i], settings);
    return out;
}

} // namespace varnel
