#pragma once

// The host services on Windows: the time of day carried forward by GetTickCount64, the tone from
// kernel32's Beep on a thread of its own and staying on top with SetWindowPos. Nothing here
// touches what the window shows.

#include <windows.h>

#include <optional>
#include <string>

#include "anchored_clock.h"
#include "host_services.h"
#include "stay_on_top.h"
#include "tone_thread.h"

namespace orvel {

class Win32HostServices final : public HostServices {
  public:
    // Reads the local time with GetLocalTime, then carries it forward by GetTickCount64.
    Win32HostServices();
    explicit Win32HostServices(AnchoredClock clock);

    // The window to keep on top, from now on whenever another window comes to the front. On the
    // thread that runs the window, where the system announces the new foreground windows.
    void AttachWindow(HWND window);

    std::string TimeOfDay() override;
    // Returns at once: the tone plays on a thread of its own.
    void Beep(int frequencyHz, int durationMs) override;
    // One look at the windows above ours, and a restack only where one of them shows: for the
    // windows that come above ours unannounced.
    void KeepOnTop() override;
    // Nothing holds the window's thread, so nothing can be waiting that the message loop will not
    // handle as soon as the tick returns.
    void PumpEvents() override {}

    // Where the window lays its ticks.
    AnchoredClock& Clock() { return clock_; }

  private:
    AnchoredClock clock_;
    HWND window_ = nullptr;
    std::optional<ForegroundWatch> foregroundWatch_;
    ToneThread tone_;
};

}  // namespace orvel
