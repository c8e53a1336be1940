#pragma once

// The host services on Windows: the time of day carried forward by GetTickCount64, the tone from
// kernel32's Beep, staying on top with SetWindowPos, and the window's own message pump.

#include <windows.h>

#include <functional>
#include <string>

#include "anchored_clock.h"
#include "host_services.h"

namespace orvel {

class Win32HostServices final : public HostServices {
  public:
    // Reads the local time with GetLocalTime, then carries it forward by GetTickCount64.
    Win32HostServices();
    explicit Win32HostServices(AnchoredClock clock);

    // The window to keep on top, and how to bring its controls in line with the fields before the
    // waiting messages are handled.
    void AttachWindow(HWND window, std::function<void()> showFields);

    std::string TimeOfDay() override;
    void Beep(int frequencyHz, int durationMs) override;
    void KeepOnTop() override;
    void PumpEvents() override;

    // Where the window lays its ticks.
    AnchoredClock& Clock() { return clock_; }

  private:
    AnchoredClock clock_;
    HWND window_ = nullptr;
    std::function<void()> showFields_;
};

}  // namespace orvel
