/*
 * Each message passes up to three stages and stops at the first that takes it: the window's own
 * key handling, dialog navigation, ordinary dispatch.
 */
#include "message_loop.h"

namespace orvel {

void DispatchForWindow(HWND window, MSG& message) {
    const bool key = message.message == WM_KEYDOWN || message.message == WM_CHAR;
    if (key && IsWindow(window) && (message.hwnd == window || IsChild(window, message.hwnd)) &&
        SendMessageW(window, kOfferKeyMessage, 0, reinterpret_cast<LPARAM>(&message)) != 0) {
        return;
    }
    // Handling the offered key may have destroyed the window, so its handle is tested again.
    if (IsWindow(window) && IsDialogMessageW(window, &message)) {
        return;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

int RunMessageLoop(HWND window) {
    MSG message;
    for (;;) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) {
            return static_cast<int>(message.wParam);
        }
        // An error leaves no message to dispatch.
        if (got == -1) {
            return 1;
        }
        DispatchForWindow(window, message);
    }
}

}  // namespace orvel
