/*
 * Computes the time of day as a starting reading plus the boot clock's advance, wrapped at 24
 * hours. TimeOfDay and UntilNextSecond both go through SinceMidnight, which stores its result in
 * lastReading_. UntilNextSecondAtLastReading works from that stored value alone, so one of the
 * other two has to run first for its answer to mean anything.
 */
#include "boot_anchored_clock.h"

#include <time.h>

#include <utility>

#include "clock_text.h"

namespace orvel {
namespace {

using std::chrono::nanoseconds;

constexpr nanoseconds kDay = std::chrono::hours(24);
constexpr std::int64_t kNanosPerSecond = 1'000'000'000;

nanoseconds Read(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return std::chrono::seconds(now.tv_sec) + nanoseconds(now.tv_nsec);
}

nanoseconds LocalTimeOfDay() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    // A leap second (tm_sec 60) lands on the next day's first second; the modulo folds it back.
    const auto seconds = std::chrono::hours(local.tm_hour) + std::chrono::minutes(local.tm_min) +
                         std::chrono::seconds(local.tm_sec);
    return (seconds + nanoseconds(now.tv_nsec)) % kDay;
}

nanoseconds BootTime() {
    return Read(CLOCK_BOOTTIME);
}

}  // namespace

BootAnchoredClock::BootAnchoredClock() : BootAnchoredClock(LocalTimeOfDay, BootTime) {}

BootAnchoredClock::BootAnchoredClock(const Source& localTimeOfDay, Source bootTime)
    : bootTime_(std::move(bootTime)) {
    // Wall clock first: the microseconds between the two reads then make the clock late, never
    // early, so no second is shown before the wall clock has reached it.
    startOfDay_ = localTimeOfDay();
    startBoot_ = bootTime_();
}

nanoseconds BootAnchoredClock::SinceMidnight() {
    const nanoseconds sinceMidnight = (startOfDay_ + (bootTime_() - startBoot_)) % kDay;
    // The remainder keeps the sign of the dividend, so a negative sum is lifted by a day into [0,
    // 24 h).
    lastReading_ = sinceMidnight < nanoseconds::zero() ? sinceMidnight + kDay : sinceMidnight;
    return lastReading_;
}

const std::string& BootAnchoredClock::TimeOfDay() {
    const std::int64_t second = SinceMidnight().count() / kNanosPerSecond;
    // shownSecond_ starts at -1, which no reading yields, so the first call builds the text.
    if (second != shownSecond_) {
        shownSecond_ = second;
        text_ = ClockText::Write(second);
    }
    return text_;
}

nanoseconds BootAnchoredClock::UntilNextSecond() {
    SinceMidnight();
    return UntilNextSecondAtLastReading();
}

nanoseconds BootAnchoredClock::UntilNextSecondAtLastReading() const {
    // With 250 ms of the second gone this gives 750 ms; exactly on a second it gives a full 1 s,
    // not 0.
    return nanoseconds(kNanosPerSecond - lastReading_.count() % kNanosPerSecond);
}

std::chrono::milliseconds DelayToNextBoundary(nanoseconds untilNextSecond,
                                              std::chrono::milliseconds period,
                                              nanoseconds margin) {
    // With 730 ms left, a 50 ms period and a 200 µs margin: 730 % 50 = 30, and 30.2 rounds up to
    // 31 ms.
    const nanoseconds untilBoundary = untilNextSecond % period;
    return std::chrono::ceil<std::chrono::milliseconds>(untilBoundary + margin);
}

nanoseconds SinceLastBoundary(nanoseconds untilNextSecond, std::chrono::milliseconds period) {
    // With 730 ms left and a 50 ms period the boundary was 50 - 30 = 20 ms ago; the outer modulo
    // turns a full period into 0.
    return (period - untilNextSecond % period) % period;
}

}  // namespace orvel
