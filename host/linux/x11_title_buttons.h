#pragma once

// Asks for a title bar with only a close button where the window manager lets a window say so by
// its type alone. Most window managers leave out minimise and maximise for a window whose Motif
// hints offer neither, as Qt sets them; KWin reads no Motif hints for that, and draws a minimise
// button on every normal window, but none on a utility window.

#include <xcb/xcb_ewmh.h>

#include <cstdint>

namespace orvel {

// Call before the window is first mapped: a window manager reads the type only then. Another
// window manager's windows keep their type, since a utility window leaves some taskbars and
// window switchers. screen: the number of the screen whose root the window manager runs on.
void AskForCloseButtonOnly(xcb_ewmh_connection_t& ewmh, int screen, std::uint32_t window);

}  // namespace orvel
