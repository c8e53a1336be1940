#pragma once

// The core and the control table hold UTF-8 text; Qt wants QString.

#include <QString>
#include <string_view>

namespace orvel {

inline QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace orvel
