#pragma once

// The host services on Windows: the time of day carried forward by GetTickCount64, the tone from
// kernel32's Beep and staying on top with SetWindowPos. The window's messages are the window's
// own to handle; nothing here touches what it shows.

#include <windows.h>

#include <string>

#include "anchored_clock.h"
#include "host_services.h"

namespace orvel {

class Win32HostServices final : public HostServices {
  public:
    // Reads the local time with GetLocalTime, then carries it forward by GetTickCount64.
    Win32HostServices();
    explicit Win32HostServices(AnchoredClock clock);

    // The window to keep on top.
    void AttachWindow(HWND window) { window_ = window; }

    std::string TimeOfDay() override;
    // Holds the thread for the tone's length.
    void Beep(int frequencyHz, int durationMs) override;
    void KeepOnTop() override;
    // The window pumps its own messages, which it alone knows how to dispatch.
    void PumpEvents() override {}

    // Where the window lays its ticks.
    AnchoredClock& Clock() { return clock_; }

  private:
    AnchoredClock clock_;
    HWND window_ = nullptr;
};

}  // namespace orvel
