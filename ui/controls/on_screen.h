#pragma once

// Where a window goes that lies no longer wholly inside the screens, after a monitor has gone or a
// screen has shrunk: by the least move, wholly inside the available area (the part that panels and
// taskbars leave) of the nearest screen. Both windows feed it the screens' areas and their own
// outer rectangle, frame included, in the same pixels.

#include <optional>
#include <span>

#include "pixel_place.h"

namespace orvel {

struct PixelPoint {
    int x = 0;
    int y = 0;

    friend constexpr bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

// The rectangle moved as little as it takes to lie within the area; where it is larger than the
// area, its top-left corner comes inside first, so that the title bar can be reached.
PixelPoint MovedInside(const PixelPlace& window, const PixelPlace& area);

// The window's new top-left corner, or nothing where it already lies wholly inside one of the
// areas, or there are none. Of several areas, the one that takes the least move.
std::optional<PixelPoint> PlaceOnScreen(const PixelPlace& window,
                                        std::span<const PixelPlace> areas);

}  // namespace orvel
