#pragma once

// The local time of day, read from the wall clock once and then carried forward by a monotonic
// count that never jumps: a daylight-saving change, a hand-set clock or a network time step during
// a run neither adds nor removes a second. Each platform passes in its sources (on Linux the boot
// clock, on Windows the tick count, both of which go on counting while the machine sleeps), so the
// clock runs without either and tests move it by hand.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace orvel {

class AnchoredClock {
  public:
    using Source = std::function<std::chrono::nanoseconds()>;

    // timeOfDay (since local midnight) is read once, here, and before the first monotonic reading:
    // the moment between the two then makes the clock late, never early, so no second is shown
    // before the wall clock has reached it. monotonic is read on every call below.
    AnchoredClock(const Source& timeOfDay, Source monotonic);

    // "13.05.09". Called on every tick: a new text is built only when the second has changed.
    const std::string& TimeOfDay();
    // How long until the next whole second, in (0, 1 s]: where the ticks are laid.
    std::chrono::nanoseconds UntilNextSecond();

  private:
    std::chrono::nanoseconds SinceMidnight();

    Source monotonic_;
    std::chrono::nanoseconds startOfDay_;
    std::chrono::nanoseconds startCount_;
    std::int64_t shownSecond_ = -1;
    std::string text_;
};

}  // namespace orvel
