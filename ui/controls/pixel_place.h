#pragma once

// A rectangle in device pixels: a control's place in the window, the window's on the screen, or a
// screen's available area.

namespace orvel {

struct PixelPlace {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    int Right() const { return left + width; }
    int Bottom() const { return top + height; }
    friend constexpr bool operator==(const PixelPlace&, const PixelPlace&) = default;
};

}  // namespace orvel
