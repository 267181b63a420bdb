#include "settings/sender_lines.h"

#include "settings/settings.h"
#include "text/conversion.h"

namespace varnel {

SenderLines SenderLinesOk(const SenderLines& typed, const Settings& settings) {
    SenderLines out;
    out.PostNo = typed.PostNo;
    for (size_t i = 0; i < typed.Addr.size(); ++i)
        out.Addr[i] = TateHenkan(typed.Addr[i], settings);
    for (size_t i = 0; i < typed.Name.size(); ++i)
        out.Name[i] = TateHenkan(typed.Name[i], settings);
    return out;
}

} // namespace varnel
