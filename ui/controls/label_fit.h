#pragma once

// How wide a label is drawn: a font that runs a little wider than the one the layout was drawn
// with would cut its last letters off ("minut"), so a label may grow to its right as far as the
// window's edge, and never shrinks below its place in the table.

#include <algorithm>

namespace orvel {

inline int FittedLabelWidth(int placedWidth, int textWidth, int left, int clientWidth) {
    return std::max(placedWidth, std::min(textWidth, clientWidth - left));
}

}  // namespace orvel
