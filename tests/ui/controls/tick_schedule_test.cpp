#include "tick_schedule.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "case_name.h"

namespace orvel {
namespace {

using namespace std::chrono_literals;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;

TEST(NextTick, NoneWhileStopped) {
    EXPECT_EQ(NextTickIn(false, 300ms), std::nullopt);
    EXPECT_EQ(NextTickIn(false, 1s), std::nullopt);
}

struct RunCase {
    const char* name;
    // Where in its second the clock stands when the count starts.
    nanoseconds startInSecond;
    // How late every timer fires: an event loop's own delay, or a busy machine.
    nanoseconds lateness;
};

class NextTickWhileCounting : public ::testing::TestWithParam<RunCase> {};

// A clock moved by hand through a minute of counting, the window's timer firing when it was asked
// to plus the row's lateness: exactly one tick falls in each second, and it comes after the second
// has begun, no later than the margin, the timers' rounding to a millisecond and the lateness.
TEST_P(NextTickWhileCounting, OneTickASecondJustAfterIt) {
    const RunCase& row = GetParam();
    nanoseconds now = 1000s + row.startInSecond;
    const auto untilNextSecond = [&now] { return 1s - now % 1s; };
    std::vector<nanoseconds> ticks;
    while (now < 1060s) {
        const auto wait = NextTickIn(true, untilNextSecond());
        if (!wait) {
            FAIL() << "no tick is due while counting";
        }
        now += *wait + row.lateness;
        ticks.push_back(now);
    }
    ASSERT_EQ(ticks.size(), 60U);
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        const nanoseconds second = 1001s + std::chrono::seconds(i);
        EXPECT_GE(ticks[i], second) << "tick " << i;
        EXPECT_LE(ticks[i], second + kTickMargin + 1ms + row.lateness) << "tick " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Starts, NextTickWhileCounting,
                         ::testing::Values(RunCase{"FromTheSecondItself", 0ns, 0ns},
                                           RunCase{"FromMidSecond", 437'123'456ns, 0ns},
                                           RunCase{"FromJustBeforeTheSecond", 999'999'999ns, 0ns},
                                           RunCase{"WithTimersAMillisecondLate", 250ms, 1ms},
                                           RunCase{"WithTimersFortyMillisecondsLate", 250ms, 40ms}),
                         testing::CaseName{});

struct WaitCase {
    const char* name;
    nanoseconds untilNextSecond;
    milliseconds wait;
};

class NextTickWait : public ::testing::TestWithParam<WaitCase> {};

// However the clock reads, the wait is at most a second and its margin, so a machine that wakes
// from sleep finds its next tick within the second; a tick that came before its second (a timer
// that fires early, or a clock that reads a hair behind) asks for just after that same second,
// not for a second later.
TEST_P(NextTickWait, JustAfterTheNextSecond) {
    EXPECT_EQ(NextTickIn(true, GetParam().untilNextSecond), GetParam().wait);
}

INSTANTIATE_TEST_SUITE_P(Clocks, NextTickWait,
                         ::testing::Values(WaitCase{"AWholeSecondAway", 1s, milliseconds(1001)},
                                           WaitCase{"OnTheSecond", 0ns, milliseconds(1)},
                                           WaitCase{"EarlyBy300Microseconds", 300us,
                                                    milliseconds(1)},
                                           WaitCase{"EarlyByANanosecond", 1ns, milliseconds(1)}),
                         testing::CaseName{});

}  // namespace
}  // namespace orvel
