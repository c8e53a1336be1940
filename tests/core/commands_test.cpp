/*
 * Drives the form's button and duration handlers directly and compares the fields they write. Each
 * test starts from a freshly loaded form on a fake clock at 10.00.00, and time passes only when a
 * test moves that clock and fires a tick. The fields are the form's state as well as its display,
 * so some tests write an elapsed time or a running flag into them instead of counting up to it.
 */
#include <gtest/gtest.h>

#include "case_name.h"

#include <string>

#include "form_fixture.h"

namespace orvel::testing {
namespace {

using Commands = FormTest;

TEST_F(Commands, StartChangesOnlyTheButtonsAndTheTimersState) {
    // Differs from the time at which the form was loaded, so the reference checked below can only
    // have been taken at the click.
    host.SetTime("13.45.07");
    fields.CountDownCaption = kUnwrittenCountDown;
    form.StartStopClick();
    EXPECT_EQ(fields.StartStopCaption, "STOP");
    EXPECT_FALSE(fields.ResetEnabled);
    EXPECT_EQ(fields.CheckStartStopValue, 1);
    EXPECT_EQ(fields.OrarioConfrontoText, "13.45.07");
    EXPECT_EQ(fields.TempoCaption, "00:00");
    EXPECT_EQ(fields.CountDownCaption, kUnwrittenCountDown);
    EXPECT_EQ(fields.CorniceBackColor, kNeutralGrey);
}

TEST_F(Commands, StopKeepsTheCountAndEnablesReset) {
    Start();
    // One tick after seven seconds counts all seven, so the count follows the clock and not the
    // number of ticks.
    AdvanceAndTick(7);
    form.StartStopClick();
    EXPECT_EQ(fields.StartStopCaption, "START");
    EXPECT_TRUE(fields.ResetEnabled);
    EXPECT_EQ(fields.CheckStartStopValue, 0);
    EXPECT_EQ(fields.OrvelCompletoText, "0.00.07");
    EXPECT_EQ(fields.CorniceBackColor, kLightYellow);
}

// A flag of 2 is treated as stopped: the click starts the count and sets the flag to 1.
TEST_F(Commands, OnlyExactlyOneMeansRunning) {
    fields.CheckStartStopValue = 2;
    form.StartStopClick();
    EXPECT_EQ(fields.CheckStartStopValue, 1);
    EXPECT_EQ(fields.StartStopCaption, "STOP");
}

TEST_F(Commands, ResetReturnsEverythingToZeroButTheFlagAndTheDuration) {
    // With a duration of zero the counted seconds lie past the target, so the displays have moved
    // before Reset has to bring them back.
    TypeDuration("0");
    Start();
    AdvanceAndTick(1);
    AdvanceAndTick(1);
    Stop();
    const std::string reference = fields.OrarioConfrontoText;
    fields.CountDownCaption = kUnwrittenCountDown;
    form.ResetClick();
    EXPECT_EQ(fields.OrvelCompletoText, "0.00.00");
    EXPECT_EQ(fields.TempoCaption, "00:00");
    EXPECT_EQ(fields.TempoForeColor, kBlack);
    EXPECT_EQ(fields.CorniceBackColor, kNeutralGrey);
    // A countdown of exactly zero has a space where the sign would be.
    EXPECT_EQ(fields.CountDownCaption, " 00:00");
    EXPECT_EQ(fields.DurataText, "0");
    EXPECT_EQ(fields.CheckStartStopValue, 0);
    EXPECT_EQ(fields.OrarioConfrontoText, reference);
}

// The loaded duration is 25 minutes, so the first press leaves 24 to go. The frame stays grey, as
// the button moves the time without recolouring.
TEST_F(Commands, ThreeMinutesMoreFromAFreshStart) {
    // Each press rewrites the countdown line.
    for (const char* countDown : {"-24:00", "-23:00"}) {
        form.AddMinClick();
        EXPECT_EQ(fields.CountDownCaption, countDown);
    }
    form.AddMinClick();
    EXPECT_EQ(fields.OrvelCompletoText, "0.03.00");
    EXPECT_EQ(fields.TempoCaption, "03:00");
    EXPECT_EQ(fields.CountDownCaption, "-22:00");
    EXPECT_EQ(fields.CorniceBackColor, kNeutralGrey);
}

struct MinuteCase {
    const char* name;
    const char* elapsed;
    const char* duration;
    const char* afterPlus;
    const char* afterMinus;
};

class MinuteCommands : public FormTest, public ::testing::WithParamInterface<MinuteCase> {};

TEST_P(MinuteCommands, PlusStopsAtTheTargetAndMinusAtTheHour) {
    fields.DurataText = GetParam().duration;
    fields.OrvelCompletoText = GetParam().elapsed;
    form.AddMinClick();
    EXPECT_EQ(fields.OrvelCompletoText, GetParam().afterPlus);
    // Puts the starting time back, so that minus is measured from the same point as plus.
    fields.OrvelCompletoText = GetParam().elapsed;
    form.DecMinClick();
    EXPECT_EQ(fields.OrvelCompletoText, GetParam().afterMinus);
}

// Plus looks only at the time before the press: 0.24.30 is short of 25 minutes and goes on to
// 0.25.30, while 0.25.00 stays. Minus does nothing while the minutes part is zero, so 1.00.10 does
// not fall back into the hour before, but 1.10.00 becomes 1.09.00.
INSTANTIATE_TEST_SUITE_P(
    Cases, MinuteCommands,
    ::testing::Values(MinuteCase{"half_a_minute_before", "0.24.30", "25", "0.25.30", "0.23.30"},
                      MinuteCase{"at_the_target", "0.25.00", "25", "0.25.00", "0.24.00"},
                      MinuteCase{"past_the_target", "0.25.30", "25", "0.25.30", "0.24.30"},
                      MinuteCase{"first_minute", "0.00.45", "25", "0.01.45", "0.00.45"},
                      MinuteCase{"first_minute_of_an_hour", "1.00.10", "25", "1.00.10", "1.00.10"},
                      MinuteCase{"duration_zero", "0.00.00", "0", "0.00.00", "0.00.00"},
                      MinuteCase{"long_duration", "1.10.00", "90", "1.11.00", "1.09.00"}),
    ::orvel::testing::CaseName{});

TEST_F(Commands, PlusJustBeforeTheTargetGoesPastIt) {
    fields.OrvelCompletoText = "0.24.30";
    form.AddMinClick();
    EXPECT_EQ(fields.TempoCaption, "25:30");
    EXPECT_EQ(fields.CountDownCaption, "+00:30");
}

// 125 seconds are 2:05, and a minute less is 1:05, which is 23:55 short of 25 minutes. The yellow
// is left from the tick.
TEST_F(Commands, MinusMovesTheDisplaysButNotTheColours) {
    Start();
    AdvanceAndTick(125);
    form.DecMinClick();
    EXPECT_EQ(fields.OrvelCompletoText, "0.01.05");
    EXPECT_EQ(fields.TempoCaption, "01:05");
    EXPECT_EQ(fields.CountDownCaption, "-23:55");
    EXPECT_EQ(fields.CorniceBackColor, kLightYellow);
}

TEST_F(Commands, ARunningCountGoesOnFromTheMovedTime) {
    Start();
    AdvanceAndTick(10);
    form.AddMinClick();
    AdvanceAndTick(1);
    // Ten seconds counted, sixty added and one more counted make 71, which is 1:11.
    EXPECT_EQ(fields.OrvelCompletoText, "0.01.11");
}

struct TypedDuration {
    const char* name;
    std::string typed;
    const char* kept;
    const char* countDown;
};

class DurationCheck : public FormTest, public ::testing::WithParamInterface<TypedDuration> {};

TEST_P(DurationCheck, KeepsNumbersUpTo99AndReplacesTheRestWithZero) {
    // Shows that the handler rewrites the countdown even where it keeps the typed text.
    fields.CountDownCaption = kUnwrittenCountDown;
    fields.DurataText = GetParam().typed;
    form.DurataChange();
    EXPECT_EQ(fields.DurataText, GetParam().kept);
    EXPECT_EQ(fields.CountDownCaption, GetParam().countDown);
}

// Nothing has been counted yet, so the countdown is the whole duration with a minus sign. "007"
// stays as typed but counts as 7, and "257" becomes 0 instead of being cut to two digits. Forty
// digits would overflow a 64-bit integer, so the text must be refused without relying on such a
// conversion.
INSTANTIATE_TEST_SUITE_P(Cases, DurationCheck,
                         ::testing::Values(TypedDuration{"longest", "99", "99", "-99:00"},
                                           TypedDuration{"leading_zeros", "007", "007", "-07:00"},
                                           TypedDuration{"zero", "0", "0", " 00:00"},
                                           TypedDuration{"third_digit", "257", "0", " 00:00"},
                                           TypedDuration{"emptied", "", "0", " 00:00"},
                                           TypedDuration{"letters", "abc", "0", " 00:00"},
                                           TypedDuration{"negative", "-5", "0", " 00:00"},
                                           TypedDuration{"fraction", "2.5", "0", " 00:00"},
                                           TypedDuration{"forty_digits", std::string(40, '7'), "0",
                                                         " 00:00"}),
                         ::orvel::testing::CaseName{});

// Typing a duration of 0 puts the target behind the count at once, yet the frame stays yellow
// until the next tick turns it white.
TEST_F(Commands, ANewDurationShowsInTheColoursOnlyAtTheNextCountedSecond) {
    Start();
    AdvanceAndTick(1);
    TypeDuration("0");
    EXPECT_EQ(fields.CorniceBackColor, kLightYellow);
    AdvanceAndTick(1);
    EXPECT_EQ(fields.CorniceBackColor, kWhite);
}

// The second press has to undo the first, and the width is checked at the end because only the
// height may change.
TEST_F(Commands, ViewToggleSwitchesHeightAndCaption) {
    form.PiuClick();
    EXPECT_EQ(fields.PiuCaption, "5");
    EXPECT_EQ(fields.WindowHeight, 2900);
    form.PiuClick();
    EXPECT_EQ(fields.PiuCaption, "6");
    EXPECT_EQ(fields.WindowHeight, 2050);
    EXPECT_EQ(fields.WindowWidth, 2265);
}

}  // namespace
}  // namespace orvel::testing
