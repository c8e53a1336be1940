#pragma once

// The logic's colours as GDI takes them, and the system colours that the window's background and
// its labels' texts are.

#include <windows.h>

#include <cstdint>

#include "rgb.h"

namespace orvel {

constexpr COLORREF ToColorRef(Rgb rgb) {
    return static_cast<COLORREF>(rgb.red) | (static_cast<COLORREF>(rgb.green) << 8) |
           (static_cast<COLORREF>(rgb.blue) << 16);
}

constexpr Rgb ToRgb(COLORREF colour) {
    return {static_cast<std::uint8_t>(colour & 0xFF),
            static_cast<std::uint8_t>((colour >> 8) & 0xFF),
            static_cast<std::uint8_t>((colour >> 16) & 0xFF)};
}

// The window's background: the table's active-border colour, or in high-contrast mode the face
// colour that Windows' own dialogs and their controls take, which a scheme sets its text colour
// off against.
constexpr int BackgroundColourIndex(bool highContrast) {
    return highContrast ? COLOR_3DFACE : COLOR_ACTIVEBORDER;
}

// Whether the user has turned Windows' high-contrast mode on.
inline bool HighContrastOn() {
    HIGHCONTRASTW highContrast{};
    highContrast.cbSize = sizeof(highContrast);
    return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(highContrast), &highContrast, 0) !=
               FALSE &&
           (highContrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

}  // namespace orvel
