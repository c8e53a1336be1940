#pragma once

// How wide a control must be to show all that it draws. Measured on the control's own drawing, not
// on the font's advance widths: GetTextExtentPoint32 and DrawText's DT_CALCRECT agree with each
// other but not with the glyphs that Wine draws, which run up to a few pixels past the sum of the
// advances at 120 and 144 dpi, so a label sized to its extent still loses its last letter. A check
// box also draws its box and a gap before the text, whose sizes depend on the theme and the
// density.

#include <windows.h>

namespace orvel {

// The narrowest width from placedWidth on at which the control, drawing itself (WM_PRINTCLIENT)
// on the background colour, shows as many pixels of ink as it does at twice that width. The
// control is left at the last width tried: the caller places it.
int DrawnWidth(HWND control, int placedWidth, int height, COLORREF background);

}  // namespace orvel
