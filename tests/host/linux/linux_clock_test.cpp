#include "linux_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>

#include "clock_text.h"

namespace orvel {
namespace {

using namespace std::chrono_literals;

// The real clocks, under a zone that is not UTC, so that a clock taking UTC for local time or
// losing the zone's offset fails.
TEST(LinuxClock, StartsFromTheLocalTimeOfDay) {
    const char* const savedZone = std::getenv("TZ");
    const std::string saved = savedZone != nullptr ? savedZone : "";
    // POSIX sign convention: five hours east of UTC.
    setenv("TZ", "ORV-5", 1);
    tzset();

    const auto before = std::chrono::system_clock::now();
    AnchoredClock clock = MakeLinuxClock();
    const std::string text = clock.TimeOfDay();
    const auto after = std::chrono::system_clock::now();

    if (savedZone != nullptr) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();

    const auto localSecond = [](std::chrono::system_clock::time_point at) {
        const auto sinceEpoch =
            std::chrono::duration_cast<std::chrono::seconds>(at.time_since_epoch());
        return ClockText::Write((sinceEpoch.count() + std::int64_t{5} * 3600) % 86400);
    };
    EXPECT_TRUE(text == localSecond(before) || text == localSecond(after))
        << text << " is not between " << localSecond(before) << " and " << localSecond(after);
    EXPECT_GT(clock.UntilNextSecond(), 0ns);
    EXPECT_LE(clock.UntilNextSecond(), 1s);
}

}  // namespace
}  // namespace orvel
