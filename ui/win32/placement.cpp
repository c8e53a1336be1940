/*
 * Shifts a window's rectangle by the distance between two work areas' top-left corners, then has
 * MovedInside correct the position; the width and height come out unchanged.
 */
#include "placement.h"

namespace orvel {

PixelPlace ToPixelPlace(const RECT& rect) {
    return {static_cast<int>(rect.left), static_cast<int>(rect.top),
            static_cast<int>(rect.right - rect.left), static_cast<int>(rect.bottom - rect.top)};
}

RECT PlaceOnWorkArea(const RECT& window, const RECT& chosenWorkArea, const RECT& pointersWorkArea) {
    const LONG width = window.right - window.left;
    const LONG height = window.bottom - window.top;
    LONG left = window.left;
    LONG top = window.top;
    if (!EqualRect(&chosenWorkArea, &pointersWorkArea)) {
        // A left of 100 on a work area starting at 0 becomes 2020 on one starting at 1920.
        left += pointersWorkArea.left - chosenWorkArea.left;
        top += pointersWorkArea.top - chosenWorkArea.top;
    }
    const PixelPoint inside = MovedInside(ToPixelPlace({left, top, left + width, top + height}),
                                          ToPixelPlace(pointersWorkArea));
    return {inside.x, inside.y, inside.x + width, inside.y + height};
}

}  // namespace orvel
