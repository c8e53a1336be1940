#pragma once

// How far a text stands out from the fill it is drawn on, read from the pixels of a patch of the
// fill as a person sees them: the fill is the colour most of them have, the text the colour that
// stands out most among those that fill a stroke, since the edges of a glyph are blends of the two.

#include <span>

#include "rgb.h"

namespace orvel::testing {

// 1 where the patch shows no text at all.
double TextContrast(std::span<const Rgb> patch);

}  // namespace orvel::testing
