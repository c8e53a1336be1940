/*
 * Drives AnchoredClock with two fake sources, one for the wall time of day and one for a monotonic
 * count, so no test waits for real time. A test sets the wall time, builds the clock, moves the
 * count on and compares the text with the starting time plus the distance moved. The order
 * matters: the clock takes its starting pair while it is built, so a wall time set later must have
 * no effect. The fakes also log their reads, which lets the last tests check how often and in what
 * order they happen.
 */
#include "anchored_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "case_name.h"
#include "clock_text.h"

namespace orvel {
namespace {

using namespace std::chrono_literals;
using std::chrono::nanoseconds;

// The monotonic count at construction: any value, as long as the clock only counts what comes
// after it.
constexpr nanoseconds kCountAtStart = 5 * 24h + 3h + 17min + 123456789ns;

// The lambdas made by Make hold a pointer to this object, so it must stay in place and outlive the
// clock. That link is also what lets a test change `count` after the clock is built.
struct FakeSources {
    nanoseconds wall{};
    nanoseconds count = kCountAtStart;
    int wallReads = 0;
    int countReads = 0;
    std::vector<char> order;

    AnchoredClock Make() {
        return {[this] {
                    ++wallReads;
                    order.push_back('w');
                    return wall;
                },
                [this] {
                    ++countReads;
                    order.push_back('m');
                    return count;
                }};
    }
};

struct ReadingCase {
    const char* name;
    nanoseconds startOfDay;
    nanoseconds elapsed;
    const char* text;
    // Lies above zero and at most one second: on an exact boundary a full second is still to come,
    // so the rows expect 1s and not 0.
    nanoseconds untilNextSecond;
};

class AnchoredClockReading : public ::testing::TestWithParam<ReadingCase> {};

TEST_P(AnchoredClockReading, CarriesTheStartForwardByTheMonotonicCount) {
    FakeSources sources;
    sources.wall = GetParam().startOfDay;
    AnchoredClock clock = sources.Make();
    sources.count += GetParam().elapsed;
    EXPECT_EQ(clock.TimeOfDay(), GetParam().text);
    EXPECT_EQ(clock.UntilNextSecond(), GetParam().untilNextSecond);
}

// The fraction of a second at the start counts too: 10:00:00.900 plus 100ms is exactly 10.00.01,
// while 99ms leaves 1ms to go. Whole days drop out: 22:30 plus 8h 15s is 30:30:15, which reads
// 6.30.15. A start of -1s has to wrap upwards to 23.59.59, which a plain remainder of a negative
// number would not give.
INSTANTIATE_TEST_SUITE_P(
    Table, AnchoredClockReading,
    ::testing::Values(ReadingCase{"at_start", 13h + 5min + 9s, 0ns, "13.05.09", 1s},
                      ReadingCase{"midnight", 0ns, 0ns, "0.00.00", 1s},
                      ReadingCase{"one_digit_hour", 9h + 8min + 7s + 250ms, 0ns, "9.08.07", 750ms},
                      ReadingCase{"fraction_at_start_kept", 10h + 900ms, 100ms, "10.00.01", 1s},
                      ReadingCase{"fraction_not_yet_a_second", 10h + 900ms, 99ms, "10.00.00", 1ms},
                      ReadingCase{"one_nanosecond_short", 10h, 1s - 1ns, "10.00.00", 1ns},
                      ReadingCase{"last_second_of_day", 23h + 59min + 59s, 999ms, "23.59.59", 1ms},
                      ReadingCase{"wraps_at_midnight", 23h + 59min + 59s + 500ms, 500ms, "0.00.00",
                                  1s},
                      ReadingCase{"night_asleep", 22h + 30min, 8h + 15s, "6.30.15", 1s},
                      ReadingCase{"days_later", 12h + 250ms, 3 * 24h + 1s, "12.00.01", 750ms},
                      ReadingCase{"a_year_later", 12h, 365 * 24h + 2s, "12.00.02", 1s},
                      // A source that gives the time of day past midnight, or before it.
                      ReadingCase{"wall_past_a_day", 24h + 7s, 0ns, "0.00.07", 1s},
                      ReadingCase{"wall_before_midnight", -1s, 0ns, "23.59.59", 1s}),
    ::orvel::testing::CaseName{});

TEST(AnchoredClock, FollowsTheMonotonicCountWhenTheWallClockJumps) {
    FakeSources sources;
    sources.wall = 1h + 59min + 58s;
    AnchoredClock clock = sources.Make();
    ASSERT_EQ(clock.TimeOfDay(), "1.59.58");

    // Daylight saving begins: the wall clock goes from 2:00 to 3:00.
    sources.wall = 3h;
    sources.count += 2s;
    EXPECT_EQ(clock.TimeOfDay(), "2.00.00");
    // A network time step back by ten minutes.
    sources.wall = 1h + 50min + 3s;
    sources.count += 3s;
    EXPECT_EQ(clock.TimeOfDay(), "2.00.03");
    EXPECT_EQ(sources.wallReads, 1);
}

TEST(AnchoredClock, ReadsTheWallClockOnceAndFirst) {
    FakeSources sources;
    sources.wall = 8h;
    AnchoredClock clock = sources.Make();
    // Read the other way round, the moment between the reads would make the clock early.
    ASSERT_EQ(sources.order, (std::vector<char>{'w', 'm'}));
    const int countReadsAtStart = sources.countReads;
    for (int tick = 0; tick < 40; ++tick) {
        // Twenty steps of 50ms make a second, so the text first changes at tick 19, where (19 + 1)
        // / 20 becomes 1.
        sources.count += 50ms;
        EXPECT_EQ(clock.TimeOfDay(), ClockText::Write(8 * 3600 + (tick + 1) / 20));
    }
    EXPECT_EQ(sources.countReads - countReadsAtStart, 40);
    EXPECT_EQ(sources.wallReads, 1);
}

}  // namespace
}  // namespace orvel
