#pragma once

// The program's message loop. It offers keyboard messages to the window, then passes them through
// its dialog navigation, so that Tab and Shift+Tab move between the controls in the control table's
// order.

#include <windows.h>

namespace orvel {

// Offered to the window, with a pointer to the MSG in lParam, before the dialog navigation sees a
// key: the window answers nonzero when it has acted on the key, which then goes no further.
inline constexpr UINT kOfferKeyMessage = WM_APP + 1;

void DispatchForWindow(HWND window, MSG& message);

// Runs until the program is asked to quit; returns the exit code that came with the request.
int RunMessageLoop(HWND window);

}  // namespace orvel
