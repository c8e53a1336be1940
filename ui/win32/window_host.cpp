#include "window_host.h"

#include "message_loop.h"
#include "win32_window.h"

namespace orvel {

void WindowHost::Beep(int frequencyHz, int durationMs) {
    // Windows' tone holds the thread: paint first, so that the frame turns red as the tone starts.
    if (window_.IsOpen()) {
        window_.ShowFields();
        UpdateWindow(window_.Handle());
    }
    host_.Beep(frequencyHz, durationMs);
}

void WindowHost::PumpEvents() {
    if (!window_.IsOpen()) {
        return;
    }
    window_.ShowFields();
    host_.PumpEvents();
    PumpWaitingMessages(window_.Handle());
}

}  // namespace orvel
