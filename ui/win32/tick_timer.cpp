#include "tick_timer.h"

#include <utility>

#include "tick_schedule.h"

namespace orvel {

TickTimer::TickTimer(HWND window, UINT_PTR id, UntilNextSecond untilNextSecond)
    : window_(window), id_(id), untilNextSecond_(std::move(untilNextSecond)) {}

TickTimer::~TickTimer() {
    if (armed_) {
        KillTimer(window_, id_);
    }
}

void TickTimer::Rearm(bool running) {
    armed_ = NextTickIn(running, running ? untilNextSecond_() : std::chrono::nanoseconds::zero());
    if (!armed_) {
        KillTimer(window_, id_);
        return;
    }
    // SetTimer on a timer that is armed replaces it, so that a timer that Windows repeats fires
    // once for each time it is armed. Windows fires it in steps of its clock's tick, 10 to 16 ms:
    // the tick comes up to that much after the second.
    SetTimer(window_, id_, static_cast<UINT>(armed_->count()), nullptr);
}

}  // namespace orvel
