#pragma once

// Where the controls go once some have grown to hold their text as it is drawn: a font that draws
// wider than the one the layout was made with would otherwise cut a label's last letter off, or
// push it under the control to its right. A grown control keeps its left edge; a control that it
// would now cover, to its right in the same row, moves right by just that, and so on along the
// row. Every other control keeps its place in the table.

#include <span>
#include <vector>

#include "control_table.h"
#include "pixel_place.h"

namespace orvel {

// The place in pixels at a density, each edge rounded on its own.
PixelPlace PlaceAt(const TwipsRect& rect, int dotsPerInch);

// The places of the table's controls, in the table's order. neededWidths holds, in the same order,
// the width each control needs to show its text whole, 0 where its place will do; none becomes
// narrower than its place.
std::vector<PixelPlace> GrownPlaces(int dotsPerInch, std::span<const int> neededWidths);

}  // namespace orvel
