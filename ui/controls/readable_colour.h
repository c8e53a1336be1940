#pragma once

// Text that stays readable on the window's fixed fills whatever colours the desktop chose: a dark
// theme or a high-contrast scheme makes the window-text colour light, and the fills stay light.
// Contrast is measured as WCAG 2 measures it, on the relative luminance of each colour.

#include "control_table.h"
#include "rgb.h"

namespace orvel {

// WCAG 2's level AA for text.
inline constexpr double kReadableContrast = 4.5;

// 0 for black to 1 for white, from the linearised sRGB channels.
double RelativeLuminance(Rgb colour);
// From 1 (the same luminance) to 21 (black on white), whichever of the two is lighter.
double ContrastRatio(Rgb a, Rgb b);

// The window-text colour where it stands out from the fill by kReadableContrast, else black or
// white, whichever stands out more.
Rgb ReadableOn(Rgb fill, Rgb windowText);

// The shape of the table that lies behind the middle of the control, where a centred text is
// drawn; nullptr where the control lies on the window's background.
const ControlSpec* ShapeBehind(const ControlSpec& control);

// The colour of a text that the table draws in the window-text colour: readable on the fill of the
// shape behind it (logicsFill for a shape whose colour the logic sets), and the window-text colour
// itself on the window's background, which the desktop chose with it.
Rgb WindowTextOn(const ControlSpec& control, Rgb windowText, Rgb logicsFill);

}  // namespace orvel
