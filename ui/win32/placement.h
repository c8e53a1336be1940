#pragma once

// Where a new window opens: where Windows' default put it, unless that is another monitor than
// the one the user is pointing at; and the rectangles of the system in the terms of the rules that
// both windows share.

#include <windows.h>

#include "on_screen.h"

namespace orvel {

// A rectangle of the system's in the shared rules' terms.
PixelPlace ToPixelPlace(const RECT& rect);

// The window's place, in screen pixels, given the work area of the monitor that Windows chose
// and of the one under the pointer: moved onto the pointer's work area at the same offset from
// its corner where the two differ, then kept wholly inside it (its top-left corner first, where
// the window is larger than the work area).
RECT PlaceOnWorkArea(const RECT& window, const RECT& chosenWorkArea, const RECT& pointersWorkArea);

}  // namespace orvel
