// Timer1 on the window: off while the count is stopped, and while it counts armed for just after
// the clock's next second, again after each tick and each command. The clock is moved by hand and
// the ticks are run by the test where the timer would fire.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <vector>

#include "case_name.h"
#include "clock_text.h"
#include "tick_schedule.h"
#include "window_fixture.h"

namespace orvel {
namespace {

using namespace std::chrono_literals;
using std::chrono::nanoseconds;

class Timer1Test : public Win32WindowTest {
  protected:
    // The fake host reads whole seconds; the window's clock reads the same time, finer.
    void MoveClockTo(nanoseconds sinceMidnight) {
        now = sinceMidnight;
        host.SetTime(ClockText::Write(std::chrono::floor<std::chrono::seconds>(now).count()));
        untilNextSecond = 1s - now % 1s;
    }
    // Whether Windows holds Timer1 for the window, as KillTimer, which fails on a timer that is
    // not there, finds it; the timer is gone afterwards.
    bool WindowsHoldsTimer1() const { return KillTimer(Handle(), Win32Window::kTimer1Id) != FALSE; }

    nanoseconds now{};
};

struct StoppedCase {
    const char* name;
    std::vector<const char*> clicks;
};

class Timer1WhileStopped : public Timer1Test, public ::testing::WithParamInterface<StoppedCase> {};

// Nothing on screen can change until a command: no timer wakes the window.
TEST_P(Timer1WhileStopped, IsOff) {
    for (const char* name : GetParam().clicks) {
        Click(name);
    }
    ASSERT_EQ(Fields().CheckStartStopValue, 0);
    EXPECT_EQ(window->NextTick(), std::nullopt);
    EXPECT_FALSE(WindowsHoldsTimer1());
}

INSTANTIATE_TEST_SUITE_P(Commands, Timer1WhileStopped,
                         ::testing::Values(StoppedCase{"from_the_start", {}},
                                           StoppedCase{"after_the_minute_buttons_and_reset",
                                                       {"AddMin", "DecMin", "Reset"}},
                                           StoppedCase{"after_the_view_toggle", {"Piu"}},
                                           StoppedCase{"after_start_and_stop",
                                                       {"StartStop", "StartStop"}}),
                         ::orvel::testing::CaseName{});

struct CountingCase {
    const char* name;
    // Where in its second the clock stands at START.
    nanoseconds startInSecond;
    // How late Windows fires the timer: up to a step of its clock's tick.
    nanoseconds lateness;
};

class Timer1WhileCounting : public Timer1Test,
                            public ::testing::WithParamInterface<CountingCase> {};

// A minute of counting, each tick run where the timer was armed to fire: every tick lands just
// after a new second and counts exactly that one, from the first second after START on.
TEST_P(Timer1WhileCounting, OneTickEachSecondJustAfterIt) {
    const CountingCase& row = GetParam();
    MoveClockTo(10h + row.startInSecond);
    Click("StartStop");
    ASSERT_EQ(Text("StartStop"), "STOP");
    for (int second = 1; second <= 60; ++second) {
        const std::optional<std::chrono::milliseconds> wait = window->NextTick();
        ASSERT_TRUE(wait.has_value()) << "second " << second;
        MoveClockTo(now + wait.value_or(0ms) + row.lateness);
        EXPECT_LE(now % 1s, kTickMargin + 1ms + row.lateness) << "second " << second;
        window->Timer1Timer();
        ASSERT_EQ(Fields().OrvelCompletoText, ClockText::Write(second));
        EXPECT_EQ(host.keepOnTopCalls, second);
    }
    EXPECT_TRUE(WindowsHoldsTimer1());
    Click("StartStop");
    EXPECT_EQ(window->NextTick(), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Starts, Timer1WhileCounting,
    ::testing::Values(CountingCase{"mid_second", 437'123'456ns, 0ns},
                      CountingCase{"just_before_the_second", 999'900'000ns, 0ns},
                      CountingCase{"with_the_timer_a_clock_step_late", 250ms, 16ms}),
    ::orvel::testing::CaseName{});

// Windows fires the timer from the message loop, and each tick arms it again.
TEST_F(Timer1Test, FiresFromTheMessageLoopAgainAndAgain) {
    untilNextSecond = 20ms;
    Click("StartStop");
    const ULONGLONG deadline = GetTickCount64() + 5000;
    while (host.keepOnTopCalls < 3 && GetTickCount64() < deadline) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
        HandleWaitingMessages(Handle());
    }
    EXPECT_GE(host.keepOnTopCalls, 3);
}

}  // namespace
}  // namespace orvel
