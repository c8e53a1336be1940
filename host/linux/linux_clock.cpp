#include "linux_clock.h"

#include <chrono>
#include <ctime>

namespace orvel {
namespace {

using std::chrono::nanoseconds;

nanoseconds LocalTimeOfDay() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    // A leap second (tm_sec 60) lands on the next day's first second, which the clock folds back.
    return std::chrono::hours(local.tm_hour) + std::chrono::minutes(local.tm_min) +
           std::chrono::seconds(local.tm_sec) + nanoseconds(now.tv_nsec);
}

nanoseconds BootTime() {
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return std::chrono::seconds(now.tv_sec) + nanoseconds(now.tv_nsec);
}

}  // namespace

AnchoredClock MakeLinuxClock() {
    return {LocalTimeOfDay, BootTime};
}

}  // namespace orvel
