/*
 * Drives the clock with two hand-set time sources to show that it takes the wall time once, at
 * construction, and from then on adds only what the boot clock has counted. Table rows fix the
 * text and the wait to the next second, and further tests count the reads made of each source. The
 * tick functions are checked apart, on plain durations and without a clock. The last test uses the
 * real clocks, and changes the process's time zone while it does.
 */
#include "boot_anchored_clock.h"

#include <gtest/gtest.h>
#include <time.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "case_name.h"
#include "clock_text.h"

namespace orvel {
namespace {

using namespace std::chrono_literals;
using std::chrono::nanoseconds;

// Uptime at construction: any value, as long as the clock only counts what comes after it.
constexpr nanoseconds kBootAtStart = 5 * 24h + 3h + 17min + 123456789ns;

// The sources of a clock under test. A test moves time by changing wall and boot after the clock
// is made, and the counters tell which source a call has read.
struct FakeClocks {
    nanoseconds wall{};
    nanoseconds boot = kBootAtStart;
    int wallReads = 0;
    int bootReads = 0;

    // The two lambdas hold a pointer to this object, so it must outlive the clock and stay where
    // it is. Changes made to the fields later reach the clock through them.
    BootAnchoredClock Make() {
        return BootAnchoredClock(
            [this] {
                ++wallReads;
                return wall;
            },
            [this] {
                ++bootReads;
                return boot;
            });
    }
};

// The wait runs from just above zero to one second: on a whole second it is 1s, never 0ns.
struct ReadingCase {
    const char* name;
    nanoseconds startOfDay;
    nanoseconds elapsed;
    const char* text;
    nanoseconds untilNextSecond;
};

class BootAnchoredClockReading : public ::testing::TestWithParam<ReadingCase> {};

TEST_P(BootAnchoredClockReading, CarriesTheStartForwardByTheBootClock) {
    FakeClocks clocks;
    clocks.wall = GetParam().startOfDay;
    BootAnchoredClock clock = clocks.Make();
    clocks.boot += GetParam().elapsed;
    EXPECT_EQ(clock.TimeOfDay(), GetParam().text);
    EXPECT_EQ(clock.UntilNextSecond(), GetParam().untilNextSecond);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BootAnchoredClockReading,
    ::testing::Values(ReadingCase{"at_start", 13h + 5min + 9s, 0ns, "13.05.09", 1s},
                      ReadingCase{"midnight", 0ns, 0ns, "0.00.00", 1s},
                      ReadingCase{"one_digit_hour", 9h + 8min + 7s + 250ms, 0ns, "9.08.07", 750ms},
                      ReadingCase{"fraction_at_start_kept", 10h + 900ms, 100ms, "10.00.01", 1s},
                      ReadingCase{"fraction_not_yet_a_second", 10h + 900ms, 99ms, "10.00.00", 1ms},
                      ReadingCase{"one_nanosecond_short", 10h, 1s - 1ns, "10.00.00", 1ns},
                      ReadingCase{"last_second_of_day", 23h + 59min + 59s, 999ms, "23.59.59", 1ms},
                      ReadingCase{"wraps_at_midnight", 23h + 59min + 59s + 500ms, 500ms, "0.00.00",
                                  1s},
                      ReadingCase{"night_in_suspend", 22h + 30min, 8h + 15s, "6.30.15", 1s},
                      ReadingCase{"days_later", 12h + 250ms, 3 * 24h + 1s, "12.00.01", 750ms}),
    ::orvel::testing::CaseName{});

TEST(BootAnchoredClock, FollowsTheBootClockWhenTheWallClockJumps) {
    FakeClocks clocks;
    clocks.wall = 1h + 59min + 58s;
    BootAnchoredClock clock = clocks.Make();
    ASSERT_EQ(clock.TimeOfDay(), "1.59.58");

    // Daylight saving begins: the wall clock goes from 2:00 to 3:00.
    clocks.wall = 3h;
    // Two seconds after 1:59:58 is 2.00.00, although the wall source now says 3:00.
    clocks.boot += 2s;
    EXPECT_EQ(clock.TimeOfDay(), "2.00.00");
    // A network time step back by ten minutes.
    clocks.wall = 1h + 50min + 3s;
    clocks.boot += 3s;
    EXPECT_EQ(clock.TimeOfDay(), "2.00.03");
    EXPECT_EQ(clocks.wallReads, 1);
}

TEST(BootAnchoredClock, ReadsOnlyTheBootClockOnEachCall) {
    FakeClocks clocks;
    clocks.wall = 8h;
    BootAnchoredClock clock = clocks.Make();
    // Taken after construction, so that the reads made there don't count towards the forty.
    const int bootReadsAtStart = clocks.bootReads;
    for (int tick = 0; tick < 40; ++tick) {
        clocks.boot += 50ms;
        const std::string& text = clock.TimeOfDay();
        // Twenty steps of 50ms make a second: the division gives 0 up to tick 18, 1 from tick 19
        // and 2 at tick 39.
        EXPECT_EQ(text, ClockText::Write(8 * 3600 + (tick + 1) / 20));
    }
    EXPECT_EQ(clocks.bootReads - bootReadsAtStart, 40);
    EXPECT_EQ(clocks.wallReads, 1);
}

TEST(BootAnchoredClock, TheLastReadingServesThePhaseWithoutAnotherRead) {
    FakeClocks clocks;
    clocks.wall = 8h + 300ms;
    BootAnchoredClock clock = clocks.Make();
    clocks.boot += 20ms;
    // Called only for the reading it leaves behind, at 320ms into the second.
    clock.TimeOfDay();
    const int bootReads = clocks.bootReads;
    // The boot clock moves on, but the phase is the one of the reading.
    clocks.boot += 7ms;
    EXPECT_EQ(clock.UntilNextSecondAtLastReading(), 680ms);
    EXPECT_EQ(clocks.bootReads, bootReads);
    // This call reads the boot clock again, at 327ms, and its reading becomes the last one, which
    // the next line relies on.
    EXPECT_EQ(clock.UntilNextSecond(), 673ms);
    EXPECT_EQ(clock.UntilNextSecondAtLastReading(), 673ms);
}

struct PhaseCase {
    const char* name;
    nanoseconds untilNextSecond;
    // Of the tick that reads the clock at that moment.
    nanoseconds lateness;
    // Of the next tick, with a margin of 200 us.
    std::chrono::milliseconds delay;
};

class TickPhase : public ::testing::TestWithParam<PhaseCase> {};

// A second holds exactly twenty periods, so each whole second is also a boundary and the time left
// in the second is enough to find the phase.
constexpr std::chrono::milliseconds kPeriod = 50ms;
constexpr nanoseconds kMargin = 200us;

TEST_P(TickPhase, LaysTheNextTickJustAfterABoundary) {
    const PhaseCase& row = GetParam();
    // With 325ms left, the next boundary is 25ms away and the last one 25ms back. The delay is
    // those 25ms plus the margin, 25.2ms, rounded up to 26ms.
    EXPECT_EQ(SinceLastBoundary(row.untilNextSecond, kPeriod), row.lateness);
    const std::chrono::milliseconds delay =
        DelayToNextBoundary(row.untilNextSecond, kPeriod, kMargin);
    EXPECT_EQ(delay, row.delay);
    // Wherever the timer starts, its tick falls after a boundary, by the margin and less than a
    // millisecond more.
    const nanoseconds landsAfterBoundary =
        SinceLastBoundary(row.untilNextSecond - delay + 1s, kPeriod);
    // The second added above keeps the argument positive where the delay is longer than the time
    // left, as with 30ms and 31ms, and does not shift the phase. Rounding up adds less than a
    // millisecond, hence the strict upper bound.
    EXPECT_GE(landsAfterBoundary, kMargin);
    EXPECT_LT(landsAfterBoundary, kMargin + 1ms);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TickPhase,
    ::testing::Values(PhaseCase{"on_a_whole_second", 1s, 0ns, 1ms},
                      PhaseCase{"on_a_boundary_within_the_second", 350ms, 0ns, 1ms},
                      PhaseCase{"just_after_a_boundary", 350ms - 1us, 1us, 51ms},
                      PhaseCase{"just_before_a_boundary", 350ms + 100us, 50ms - 100us, 1ms},
                      PhaseCase{"margin_crosses_a_millisecond", 350ms + 900us, 49100us, 2ms},
                      PhaseCase{"mid_period", 325ms, 25ms, 26ms},
                      PhaseCase{"last_boundary_of_the_second", 30ms, 20ms, 31ms},
                      PhaseCase{"a_nanosecond_before_the_second", 1ns, 50ms - 1ns, 1ms}),
    ::orvel::testing::CaseName{});

// The real clocks, under a zone that is not UTC, so that a clock taking UTC for local time or
// losing the zone's offset fails.
TEST(BootAnchoredClock, StartsFromTheLocalTimeOfDay) {
    const char* const savedZone = std::getenv("TZ");
    // Copied because setenv may overwrite or free the string that getenv points to. After that the
    // pointer only tells whether the variable was set at all.
    const std::string saved = savedZone != nullptr ? savedZone : "";
    // POSIX sign convention: five hours east of UTC.
    setenv("TZ", "ORV-5", 1);
    tzset();

    // The clock must be made after tzset, as construction fixes the local time it starts from.
    const auto before = std::chrono::system_clock::now();
    BootAnchoredClock clock;
    const std::string text = clock.TimeOfDay();
    const auto after = std::chrono::system_clock::now();

    // An unset variable and an empty one are different states, so each is put back in its own way.
    if (savedZone != nullptr) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();

    // Adds the offset by arithmetic, without asking the C library, so it still holds after the
    // zone has been put back.
    const auto localSecond = [](std::chrono::system_clock::time_point at) {
        const auto sinceEpoch =
            std::chrono::duration_cast<std::chrono::seconds>(at.time_since_epoch());
        return ClockText::Write((sinceEpoch.count() + 5 * 3600) % 86400);
    };
    // The second may turn while the clock is made and read, so the text may match either end.
    EXPECT_TRUE(text == localSecond(before) || text == localSecond(after))
        << text << " is not between " << localSecond(before) << " and " << localSecond(after);
    EXPECT_GT(clock.UntilNextSecond(), 0ns);
    EXPECT_LE(clock.UntilNextSecond(), 1s);
}

}  // namespace
}  // namespace orvel
