#pragma once

// The two system colours the window uses, taken from the desktop's palette.

#include <QColor>
#include <QPalette>

#include "rgb.h"

namespace orvel {

struct SystemColours {
    QColor activeBorder;
    QColor windowText;

    static SystemColours FromPalette(const QPalette& palette) {
        return {palette.color(QPalette::Window), palette.color(QPalette::WindowText)};
    }
};

inline QColor ToQColor(Rgb rgb) {
    return {rgb.red, rgb.green, rgb.blue};
}

inline Rgb ToRgb(const QColor& color) {
    return {static_cast<std::uint8_t>(color.red()), static_cast<std::uint8_t>(color.green()),
            static_cast<std::uint8_t>(color.blue())};
}

}  // namespace orvel
