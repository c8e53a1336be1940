/*
 * Tests TickAnchoredClock against a wall clock and a tick counter that are plain numbers the test
 * sets. FakeClocks hands the clock two callbacks that return those numbers and record how often
 * and in what order they are read. Each test sets the wall time, builds the clock and only then
 * moves the ticks, because the clock takes its starting point at construction.
 */
#include "tick_anchored_clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "case_name.h"
#include "clock_text.h"

namespace orvel {
namespace {

constexpr std::int64_t kSecond = 1000;
constexpr std::int64_t kMinute = 60 * kSecond;
constexpr std::int64_t kHour = 60 * kMinute;
constexpr std::int64_t kDay = 24 * kHour;
// The tick count at construction: any value, as long as the clock only counts what comes after.
constexpr std::uint64_t kTicksAtStart = 5 * kDay + 3 * kHour + 17 * kMinute + 123;

struct FakeClocks {
    std::int64_t wall = 0;
    std::uint64_t ticks = kTicksAtStart;
    int wallReads = 0;
    int tickReads = 0;
    std::vector<char> order;

    // Both callbacks capture this, so the FakeClocks must outlive the clock and must not move; a
    // change to wall or ticks is seen at the next read.
    TickAnchoredClock Make() {
        return TickAnchoredClock(
            [this] {
                ++wallReads;
                order.push_back('w');
                return wall;
            },
            [this] {
                ++tickReads;
                order.push_back('t');
                return ticks;
            });
    }
};

struct ReadingCase {
    const char* name;
    std::int64_t startOfDay;
    std::uint64_t elapsed;
    const char* text;
};

class TickAnchoredClockReading : public ::testing::TestWithParam<ReadingCase> {};

TEST_P(TickAnchoredClockReading, CarriesTheStartForwardByTheTickCount) {
    FakeClocks clocks;
    clocks.wall = GetParam().startOfDay;
    TickAnchoredClock clock = clocks.Make();
    clocks.ticks += GetParam().elapsed;
    EXPECT_EQ(clock.TimeOfDay(), GetParam().text);
}

// The milliseconds of the start count: 900 plus 100 reaches the next second, 900 plus 99 does not.
// Sums past midnight wrap, so 22:30:00 plus 8:00:15 reads 6.30.15. A year is 31,536,000,000
// milliseconds, more than 32 bits hold, so that row fails if the elapsed ticks are cut short.
INSTANTIATE_TEST_SUITE_P(
    Table, TickAnchoredClockReading,
    ::testing::Values(
        ReadingCase{"at_start", 13 * kHour + 5 * kMinute + 9 * kSecond, 0, "13.05.09"},
        ReadingCase{"midnight", 0, 0, "0.00.00"},
        ReadingCase{"one_digit_hour", 9 * kHour + 8 * kMinute + 7 * kSecond + 250, 0, "9.08.07"},
        ReadingCase{"milliseconds_at_start_kept", 10 * kHour + 900, 100, "10.00.01"},
        ReadingCase{"not_yet_a_second", 10 * kHour + 900, 99, "10.00.00"},
        ReadingCase{"last_second_of_day", 23 * kHour + 59 * kMinute + 59 * kSecond, 999,
                    "23.59.59"},
        ReadingCase{"wraps_at_midnight", 23 * kHour + 59 * kMinute + 59 * kSecond + 500, 500,
                    "0.00.00"},
        ReadingCase{"night_asleep", 22 * kHour + 30 * kMinute, 8 * kHour + 15 * kSecond, "6.30.15"},
        ReadingCase{"days_later", 12 * kHour + 250, 3 * kDay + kSecond, "12.00.01"},
        ReadingCase{"a_year_later", 12 * kHour, 365 * kDay + 2 * kSecond, "12.00.02"}),
    ::orvel::testing::CaseName{});

TEST(TickAnchoredClock, FollowsTheTickCountWhenTheWallClockJumps) {
    FakeClocks clocks;
    clocks.wall = kHour + 59 * kMinute + 58 * kSecond;
    TickAnchoredClock clock = clocks.Make();
    ASSERT_EQ(clock.TimeOfDay(), "1.59.58");

    // Daylight saving begins: the wall clock goes from 2:00 to 3:00.
    clocks.wall = 3 * kHour;
    clocks.ticks += 2 * kSecond;
    EXPECT_EQ(clock.TimeOfDay(), "2.00.00");
    // A time-server correction back by ten minutes.
    clocks.wall = kHour + 50 * kMinute + 3 * kSecond;
    clocks.ticks += 3 * kSecond;
    EXPECT_EQ(clock.TimeOfDay(), "2.00.03");
    // The single read is the one at construction, so neither jump could reach the readings.
    EXPECT_EQ(clocks.wallReads, 1);
}

TEST(TickAnchoredClock, ReadsTheWallClockOnceAndFirst) {
    FakeClocks clocks;
    clocks.wall = 8 * kHour;
    TickAnchoredClock clock = clocks.Make();
    // Read the other way round, the time between the reads would make the clock early.
    ASSERT_EQ(clocks.order, (std::vector<char>{'w', 't'}));
    const int tickReadsAtStart = clocks.tickReads;
    for (int tick = 0; tick < 40; ++tick) {
        clocks.ticks += 50;
        // Twenty steps of 50 make a second: the text stays 8.00.00 through tick 18 and turns to
        // 8.00.01 at tick 19.
        EXPECT_EQ(clock.TimeOfDay(), ClockText::Write(8 * 3600 + (tick + 1) / 20));
    }
    // Counted from after construction, which reads the ticks once itself.
    EXPECT_EQ(clocks.tickReads - tickReadsAtStart, 40);
    EXPECT_EQ(clocks.wallReads, 1);
}

}  // namespace
}  // namespace orvel
