/*
 * Leaves a window alone if one area holds it whole, and otherwise finds the area that needs the
 * shortest move to bring it inside.
 */
#include "on_screen.h"

#include <algorithm>
#include <cstdint>

namespace orvel {
namespace {

// The low edge wins when the window is longer than the span: start 50, length 300 in 0 to 200
// gives -100, then 0, so the top or left stays visible.
int WithinSpan(int start, int length, int low, int high) {
    return std::max(low, std::min(start, high - length));
}

bool Inside(const PixelPlace& window, const PixelPlace& area) {
    return window.left >= area.left && window.top >= area.top && window.Right() <= area.Right() &&
           window.Bottom() <= area.Bottom();
}

}  // namespace

PixelPoint MovedInside(const PixelPlace& window, const PixelPlace& area) {
    return {WithinSpan(window.left, window.width, area.left, area.Right()),
            WithinSpan(window.top, window.height, area.top, area.Bottom())};
}

std::optional<PixelPoint> PlaceOnScreen(const PixelPlace& window,
                                        std::span<const PixelPlace> areas) {
    if (areas.empty() || std::ranges::any_of(areas, [&window](const PixelPlace& area) {
            return Inside(window, area);
        })) {
        return std::nullopt;
    }
    const auto moveOf = [&window](const PixelPlace& area) {
        const PixelPoint to = MovedInside(window, area);
        const std::int64_t dx = to.x - window.left;
        const std::int64_t dy = to.y - window.top;
        return dx * dx + dy * dy;
    };
    // The early return above has ruled out an empty list, so there is an element to dereference;
    // on a tie the first area wins.
    const PixelPlace& nearest = *std::ranges::min_element(
        areas,
        [&moveOf](const PixelPlace& a, const PixelPlace& b) { return moveOf(a) < moveOf(b); });
    return MovedInside(window, nearest);
}

}  // namespace orvel
