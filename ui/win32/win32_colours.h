#pragma once

// The logic's colours as GDI takes them, and the system colour that the window's background is.

#include <windows.h>

#include "rgb.h"

namespace orvel {

constexpr COLORREF ToColorRef(Rgb rgb) {
    return static_cast<COLORREF>(rgb.red) | (static_cast<COLORREF>(rgb.green) << 8) |
           (static_cast<COLORREF>(rgb.blue) << 16);
}

inline COLORREF ActiveBorder() {
    return GetSysColor(COLOR_ACTIVEBORDER);
}

inline HBRUSH ActiveBorderBrush() {
    return GetSysColorBrush(COLOR_ACTIVEBORDER);
}

}  // namespace orvel
