#include "placement.h"

#include <algorithm>

namespace orvel {
namespace {

// The start of a span of that length, moved as little as it takes to lie within [low, high).
LONG WithinSpan(LONG start, LONG length, LONG low, LONG high) {
    return std::max(low, std::min(start, high - length));
}

}  // namespace

RECT PlaceOnWorkArea(const RECT& window, const RECT& chosenWorkArea, const RECT& pointersWorkArea) {
    const LONG width = window.right - window.left;
    const LONG height = window.bottom - window.top;
    LONG left = window.left;
    LONG top = window.top;
    if (!EqualRect(&chosenWorkArea, &pointersWorkArea)) {
        left += pointersWorkArea.left - chosenWorkArea.left;
        top += pointersWorkArea.top - chosenWorkArea.top;
    }
    left = WithinSpan(left, width, pointersWorkArea.left, pointersWorkArea.right);
    top = WithinSpan(top, height, pointersWorkArea.top, pointersWorkArea.bottom);
    return {left, top, left + width, top + height};
}

}  // namespace orvel
