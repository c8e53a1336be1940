#include "tick_anchored_clock.h"

#include <utility>

#include "clock_text.h"

namespace orvel {
namespace {

constexpr std::int64_t kMillisecondsPerSecond = 1000;
constexpr std::int64_t kSecondsPerDay = 86400;
constexpr std::int64_t kMillisecondsPerDay = kSecondsPerDay * kMillisecondsPerSecond;

}  // namespace

TickAnchoredClock::TickAnchoredClock(const LocalTimeSource& millisecondsSinceMidnight,
                                     TickSource ticks)
    : ticks_(std::move(ticks)) {
    // Wall clock first: the time between the two reads then makes the clock late, never early, so
    // no second is shown before the wall clock has reached it.
    const std::int64_t startOfDay = millisecondsSinceMidnight() % kMillisecondsPerDay;
    startOfDayMs_ = startOfDay < 0 ? startOfDay + kMillisecondsPerDay : startOfDay;
    startTick_ = ticks_();
}

const std::string& TickAnchoredClock::TimeOfDay() {
    // Whole days are dropped before the sum, so that no run is too long to count.
    const std::uint64_t elapsed = ticks_() - startTick_;
    const auto elapsedToday =
        static_cast<std::int64_t>(elapsed % static_cast<std::uint64_t>(kMillisecondsPerDay));
    const std::int64_t sinceMidnight = (startOfDayMs_ + elapsedToday) % kMillisecondsPerDay;
    const std::int64_t second = sinceMidnight / kMillisecondsPerSecond;
    if (second != shownSecond_) {
        shownSecond_ = second;
        text_ = ClockText::Write(second);
    }
    return text_;
}

}  // namespace orvel
