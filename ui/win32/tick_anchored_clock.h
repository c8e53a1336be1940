#pragma once

// The local time of day, taken from the wall clock once and then carried forward by a tick count
// that never jumps (on Windows GetTickCount64, which also counts while the machine sleeps). A
// daylight-saving change, a hand-set clock or a time-server correction during a run neither adds
// nor removes a second, and a night spent asleep still counts.
//
// Both sources are passed in, so the clock runs without Windows and tests can move it by hand.

#include <cstdint>
#include <functional>
#include <string>

namespace orvel {

class TickAnchoredClock {
  public:
    // Milliseconds since local midnight, read once at construction.
    using LocalTimeSource = std::function<std::int64_t()>;
    // A count of milliseconds, read on every call of TimeOfDay.
    using TickSource = std::function<std::uint64_t()>;

    TickAnchoredClock(const LocalTimeSource& millisecondsSinceMidnight, TickSource ticks);

    // "13.05.09". Called on every tick of the timer: it reads the tick count and builds a new text
    // only when the second has changed.
    const std::string& TimeOfDay();

  private:
    TickSource ticks_;
    std::int64_t startOfDayMs_;
    std::uint64_t startTick_;
    std::int64_t shownSecond_ = -1;
    std::string text_;
};

}  // namespace orvel
