#pragma once

// Timer1 on Windows as a one-shot timer, laid where the next tick can change what the window
// shows: none while the count is stopped, just after the clock's next second while it counts.
// The window re-arms it after each tick and after each command, either of which may have started
// or stopped the count.

#include <windows.h>

#include <chrono>
#include <functional>
#include <optional>

namespace orvel {

class TickTimer {
  public:
    using UntilNextSecond = std::function<std::chrono::nanoseconds()>;

    // The timer is off until first armed. untilNextSecond is read from the clock the ticks read.
    TickTimer(HWND window, UINT_PTR id, UntilNextSecond untilNextSecond);
    ~TickTimer();
    TickTimer(const TickTimer&) = delete;
    TickTimer& operator=(const TickTimer&) = delete;

    void Rearm(bool running);
    // How long the timer was last armed for; nothing while it is off.
    std::optional<std::chrono::milliseconds> Armed() const { return armed_; }

  private:
    HWND window_;
    UINT_PTR id_;
    UntilNextSecond untilNextSecond_;
    std::optional<std::chrono::milliseconds> armed_;
};

}  // namespace orvel
