#include "linux_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <string>

#include "clock_text.h"
#include "scoped_variable.h"

namespace orvel {
namespace {

using namespace std::chrono_literals;

// The real clocks, under a zone that is not UTC, so that a clock taking UTC for local time or
// losing the zone's offset fails.
TEST(LinuxClock, StartsFromTheLocalTimeOfDay) {
    {
        // POSIX sign convention: five hours east of UTC.
        const testing::ScopedVariable zone("TZ", "ORV-5");
        tzset();

        const auto before = std::chrono::system_clock::now();
        AnchoredClock clock = MakeLinuxClock();
        const std::string text = clock.TimeOfDay();
        const auto after = std::chrono::system_clock::now();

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
    // The zone that the other tests run in, now that the variable is back.
    tzset();
}

}  // namespace
}  // namespace orvel
