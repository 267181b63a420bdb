// Text between the core and Qt in the window tests: Qt text of the core's text, and a file name of a path.
#pragma once

#include <QFile>
#include <QString>

#include <string>
#include <string_view>

namespace varnel::testing {

inline QString Q(std::u32string_view text) {
    return QString::fromStdU32String(std::u32string(text));
}

inline std::string Path(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

} // namespace varnel::testing
