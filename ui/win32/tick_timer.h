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
    // Runs the tick unless one is running already, and says whether it ran: messages handled
    // inside a tick may include Timer1's next WM_TIMER, which must not start a second tick inside
    // the first.
    template <class Tick>
    bool RunOnce(const Tick& tick);
    // How long the timer was last armed for; nothing while it is off.
    std::optional<std::chrono::milliseconds> Armed() const { return armed_; }

  private:
    HWND window_;
    UINT_PTR id_;
    UntilNextSecond untilNextSecond_;
    std::optional<std::chrono::milliseconds> armed_;
    bool inTick_ = false;
};

template <class Tick>
bool TickTimer::RunOnce(const Tick& tick) {
    if (inTick_) {
        return false;
    }
    inTick_ = true;
    try {
        tick();
    } catch (...) {
        inTick_ = false;
        throw;
    }
    inTick_ = false;
    return true;
}

}  // namespace orvel
