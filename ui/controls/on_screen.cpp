#include "on_screen.h"

#include <algorithm>
#include <cstdint>

namespace orvel {
namespace {

int WithinSpan(int start, int length, int low, int high) {
    return std::max(low, std::min(start, high - length));
}

bool Inside(const PixelRect& window, const PixelRect& area) {
    return window.left >= area.left && window.top >= area.top &&
           window.left + window.width <= area.left + area.width &&
           window.top + window.height <= area.top + area.height;
}

}  // namespace

PixelPoint MovedInside(const PixelRect& window, const PixelRect& area) {
    return {WithinSpan(window.left, window.width, area.left, area.left + area.width),
            WithinSpan(window.top, window.height, area.top, area.top + area.height)};
}

std::optional<PixelPoint> PlaceOnScreen(const PixelRect& window, std::span<const PixelRect> areas) {
    if (areas.empty() || std::ranges::any_of(areas, [&window](const PixelRect& area) {
            return Inside(window, area);
        })) {
        return std::nullopt;
    }
    const auto moveOf = [&window](const PixelRect& area) {
        const PixelPoint to = MovedInside(window, area);
        const std::int64_t dx = to.x - window.left;
        const std::int64_t dy = to.y - window.top;
        return dx * dx + dy * dy;
    };
    const PixelRect& nearest = *std::ranges::min_element(
        areas, [&moveOf](const PixelRect& a, const PixelRect& b) { return moveOf(a) < moveOf(b); });
    return MovedInside(window, nearest);
}

}  // namespace orvel
