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
    // be laid in phase with the second.
    std::chrono::nanoseconds UntilNextSecond();

  private:
    std::chrono::nanoseconds SinceMidnight();

    Source bootTime_;
    std::chrono::nanoseconds startOfDay_;
    std::chrono::nanoseconds startBoot_;
    std::int64_t shownSecond_ = -1;
    std::string text_;
};

}  // namespace orvel
