// The pages of a PDF as its page objects count them ("/Type /Page", not the "/Type /Pages" tree).
#pragma once

#include <QByteArray>

namespace varnel::testing {

inline int PageObjects(const QByteArray& pdf) {
    int pages = 0;
    for (qsizetype at = pdf.indexOf("/Type /Page"); at >= 0; at = pdf.indexOf("/Type /Page", at + 1)) {
        if (pdf.mid(at + 11, 1) != "s")
            ++pages;
    }
    return pages;
}

} // namespace varnel::testing
