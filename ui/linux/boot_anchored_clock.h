#pragma once

// The local time of day, taken from the wall clock once and then carried forward by the boot
// clock. The boot clock never jumps and keeps counting while the machine is suspended, so a
// daylight-saving change, a hand-set clock or a network time step during a run neither adds nor
// removes a second, and a night spent suspended still counts.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace orvel {

class BootAnchoredClock {
  public:
    using Source = std::function<std::chrono::nanoseconds()>;

    // Reads the local time of day and CLOCK_BOOTTIME.
    BootAnchoredClock();
    // localTimeOfDay (nanoseconds since local midnight) is read once, here; bootTime on every call.
    BootAnchoredClock(const Source& localTimeOfDay, Source bootTime);

    // "13.05.09". Called on every tick: it reads the boot clock and builds a new text only when the
    // second has changed.
    const std::string& TimeOfDay();

    // How long until the time of day reaches its next whole second, so that a periodic timer can
    // be laid in phase with the second. In (0, 1 s].
    std::chrono::nanoseconds UntilNextSecond();
    // The same as of the last reading, by either call above: a tick that has read the time of day
    // learns its phase without a second reading.
    std::chrono::nanoseconds UntilNextSecondAtLastReading() const;

  private:
    std::chrono::nanoseconds SinceMidnight();

    Source bootTime_;
    std::chrono::nanoseconds startOfDay_;
    std::chrono::nanoseconds startBoot_;
    std::chrono::nanoseconds lastReading_{};
    std::int64_t shownSecond_ = -1;
    std::string text_;
};

// How long a timer of the given period should wait, from a moment that is untilNextSecond before a
// whole second, for its next tick to fall just after one of the period's boundaries within the
// second: margin after it, rounded up to the timer's whole milliseconds, so never before it. A
// periodic timer started then ticks at the same phase of every second, and the tick that first
// sees a new second comes right after that second has begun.
std::chrono::milliseconds DelayToNextBoundary(std::chrono::nanoseconds untilNextSecond,
                                              std::chrono::milliseconds period,
                                              std::chrono::nanoseconds margin);

// How long ago the last of the period's boundaries within the second was, at a moment that is
// untilNextSecond before a whole second: the lateness of a tick that was meant to fall on it.
std::chrono::nanoseconds SinceLastBoundary(std::chrono::nanoseconds untilNextSecond,
                                           std::chrono::milliseconds period);

}  // namespace orvel
