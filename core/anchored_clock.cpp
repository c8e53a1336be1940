/*
 * Carries a time of day forward by adding the monotonic time passed since construction to the
 * reading taken then. SinceMidnight wraps that sum into one day, and both the text and the wait
 * for the next second derive from it.
 */
#include "anchored_clock.h"

#include <utility>

#include "clock_text.h"

namespace orvel {
namespace {

using std::chrono::nanoseconds;

constexpr nanoseconds kDay = std::chrono::hours(24);

// Into [0, 1 day), for any count: a run may last for years.
nanoseconds WithinTheDay(nanoseconds time) {
    const nanoseconds within = time % kDay;
    return within < nanoseconds::zero() ? within + kDay : within;
}

}  // namespace

// Members are initialised in the header's order, so monotonic_ must stay declared ahead of
// startCount_, which calls it.
AnchoredClock::AnchoredClock(const Source& timeOfDay, Source monotonic)
    : monotonic_(std::move(monotonic)),
      startOfDay_(WithinTheDay(timeOfDay())),
      startCount_(monotonic_()) {}

nanoseconds AnchoredClock::SinceMidnight() {
    // Wrapping the elapsed count first keeps the sum under two days; 23:59:50 plus 20 seconds
    // gives 00:00:10.
    return WithinTheDay(startOfDay_ + WithinTheDay(monotonic_() - startCount_));
}

const std::string& AnchoredClock::TimeOfDay() {
    const std::int64_t second = std::chrono::floor<std::chrono::seconds>(SinceMidnight()).count();
    // The initial -1 matches no second, so the first call always builds the text.
    if (second != shownSecond_) {
        shownSecond_ = second;
        text_ = ClockText::Write(second);
    }
    return text_;
}

nanoseconds AnchoredClock::UntilNextSecond() {
    return std::chrono::seconds(1) - SinceMidnight() % std::chrono::seconds(1);
}

}  // namespace orvel
