#pragma once

// The program's message loop and the pump that the timer runs inside its tick. Both offer keyboard
// messages to the window, then pass them through its dialog navigation, so that Tab and Shift+Tab
// move between the controls in the control table's order.

#include <windows.h>

namespace orvel {

// Offered to the window, with a pointer to the MSG in lParam, before the dialog navigation sees a
// key: the window answers nonzero when it has acted on the key, which then goes no further.
inline constexpr UINT kOfferKeyMessage = WM_APP + 1;

void DispatchForWindow(HWND window, MSG& message);

// Handles the messages that are waiting, then returns. It stops early when the program has been
// asked to quit (the request is posted again, for the main loop to see) or when the window has been
// destroyed by one of the messages.
void PumpWaitingMessages(HWND window);

// Runs until the program is asked to quit; returns the exit code that came with the request.
int RunMessageLoop(HWND window);

}  // namespace orvel
