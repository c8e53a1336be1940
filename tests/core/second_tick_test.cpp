/*
 * Follows the timer handler from one tick to the next on a fake clock. While the form runs, a tick
 * compares the time of day with the stored reference, adds the difference to the elapsed text,
 * then renews the reference, the displays and the colours. A tick that finds no new second changes
 * none of these, yet still lets waiting events run and keeps the window on top. The colours follow
 * the elapsed minutes: yellow before the duration is reached, then white and red in turn.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "form_fixture.h"

namespace orvel::testing {
namespace {

using SecondTick = FormTest;

TEST_F(SecondTick, OneCountedSecondMovesEveryDisplay) {
    Start();
    AdvanceAndTick(1);
    EXPECT_EQ(fields.OrvelCompletoText, "0.00.01");
    EXPECT_EQ(fields.TempoCaption, "00:01");
    EXPECT_EQ(fields.CountDownCaption, "-24:59");
    EXPECT_EQ(fields.OrarioConfrontoText, "10.00.01");
    EXPECT_EQ(fields.CorniceBackColor, kLightYellow);
    EXPECT_EQ(fields.TempoForeColor, kBlack);
}

// The fake time stands still here, so the 19 ticks all fall in the second of the start. The counts
// of 19 show one call of each kind per tick.
TEST_F(SecondTick, TicksWithinTheSameSecondReadTheClockAndChangeNothing) {
    Start();
    fields.CountDownCaption = kUnwrittenCountDown;
    const FormFields before = fields;
    host.timeOfDayCalls = 0;
    for (int i = 0; i < 19; ++i) {
        form.Timer1Timer();
    }
    EXPECT_EQ(fields.OrvelCompletoText, before.OrvelCompletoText);
    EXPECT_EQ(fields.TempoCaption, before.TempoCaption);
    EXPECT_EQ(fields.CorniceBackColor, before.CorniceBackColor);
    EXPECT_EQ(host.timeOfDayCalls, 19);
    EXPECT_EQ(host.pumpEventsCalls, 19);
    EXPECT_EQ(host.keepOnTopCalls, 19);
    EXPECT_EQ(fields.CountDownCaption, kUnwrittenCountDown);
}

// The gap is measured and not assumed to be one second, so a single tick after three seconds adds
// all three.
TEST_F(SecondTick, LateTicksLoseNoTime) {
    Start();
    AdvanceAndTick(3);
    EXPECT_EQ(fields.OrvelCompletoText, "0.00.03");
    EXPECT_EQ(fields.TempoCaption, "00:03");
    EXPECT_EQ(fields.CountDownCaption, "-24:57");
}

// The second start takes a new reference time. With the old one kept, the 100 seconds spent
// stopped would be added to the count.
TEST_F(SecondTick, OnlyTheRunningStretchesAreCounted) {
    Start();
    AdvanceAndTick(10);
    Stop();
    AdvanceAndTick(100);
    EXPECT_EQ(fields.OrvelCompletoText, "0.00.10");
    Start();
    AdvanceAndTick(5);
    EXPECT_EQ(fields.OrvelCompletoText, "0.00.15");
    EXPECT_EQ(fields.TempoCaption, "00:15");
}

TEST_F(SecondTick, WhileStoppedOnlyEventsAndStackingHappen) {
    host.timeOfDayCalls = 0;
    const FormFields before = fields;
    AdvanceAndTick(5);
    AdvanceAndTick(5);
    EXPECT_EQ(host.timeOfDayCalls, 0);
    EXPECT_EQ(fields.OrvelCompletoText, before.OrvelCompletoText);
    EXPECT_EQ(fields.TempoCaption, "00:00");
    EXPECT_EQ(fields.TempoForeColor, kWindowTextColor);
    EXPECT_EQ(fields.CorniceBackColor, kNeutralGrey);
    EXPECT_EQ(host.pumpEventsCalls, 2);
    EXPECT_EQ(host.keepOnTopCalls, 2);
}

// The hook runs inside the tick, at the moment waiting events are let through. By then the elapsed
// text and the countdown must both be updated, or an event handler would see a half-counted
// second.
TEST_F(SecondTick, WaitingEventsSeeTheWholeCountedSecond) {
    Start();
    std::string elapsedSeen;
    std::string countDownSeen;
    host.onPumpEvents = [&] {
        elapsedSeen = fields.OrvelCompletoText;
        countDownSeen = fields.CountDownCaption;
    };
    AdvanceAndTick(1);
    EXPECT_EQ(elapsedSeen, "0.00.01");
    EXPECT_EQ(countDownSeen, "-24:59");
}

struct Phase {
    Rgb frame;
    Rgb digits;
    // A running total, so it rises on the red phases and stays level on the white ones.
    std::size_t beepsSoFar;
};

TEST_F(SecondTick, DurationZeroFlashesWhiteThenRedWithABeepOnEveryRed) {
    TypeDuration("0");
    Start();
    const std::vector<Phase> expected = {
        {kWhite, kRed, 0}, {kRed, kWhite, 1}, {kWhite, kRed, 1}, {kRed, kWhite, 2}};
    for (const Phase& phase : expected) {
        AdvanceAndTick(1);
        EXPECT_EQ(fields.CorniceBackColor, phase.frame);
        EXPECT_EQ(fields.TempoForeColor, phase.digits);
        EXPECT_EQ(host.beeps.size(), phase.beepsSoFar);
    }
    for (const RecordedBeep& beep : host.beeps) {
        EXPECT_EQ(beep, (RecordedBeep{800, 200}));
    }
}

// Red comes on the second and fourth tick, the same rhythm as with the beep on, so switching the
// sound off must not disturb the flashing.
TEST_F(SecondTick, WithTheBeepOffTheFrameFlashesSilently) {
    TypeDuration("0");
    fields.AvvisaValue = 0;
    Start();
    AdvanceAndTick(1);
    AdvanceAndTick(1);
    EXPECT_EQ(fields.CorniceBackColor, kRed);
    AdvanceAndTick(1);
    AdvanceAndTick(1);
    EXPECT_EQ(fields.CorniceBackColor, kRed);
    EXPECT_TRUE(host.beeps.empty());
}

// Coming from yellow, the first flash is white, so no beep sounds at the very second the target is
// reached.
TEST_F(SecondTick, ReachingTheDurationFromCountingGoesToWhiteFirst) {
    fields.OrvelCompletoText = "0.24.58";
    Start();
    AdvanceAndTick(1);
    EXPECT_EQ(fields.CorniceBackColor, kLightYellow);
    AdvanceAndTick(1);
    EXPECT_EQ(fields.OrvelCompletoText, "0.25.00");
    EXPECT_EQ(fields.CountDownCaption, " 00:00");
    EXPECT_EQ(fields.CorniceBackColor, kWhite);
    EXPECT_EQ(fields.TempoForeColor, kRed);
    EXPECT_TRUE(host.beeps.empty());
}

// For a duration below sixty the frame looks at the minute within the hour: at 0.59.59 it is 59,
// past 25, but at 1.00.00 it is 0 and the frame turns yellow again. The countdown line uses the
// whole time, 60 - 25 = 35 minutes past.
TEST_F(SecondTick, PastAFullHourTheFrameCountsAgainWhileTheLineKeepsItsPlus) {
    fields.OrvelCompletoText = "0.59.58";
    Start();
    AdvanceAndTick(1);
    EXPECT_EQ(fields.CorniceBackColor, kWhite);
    AdvanceAndTick(1);
    EXPECT_EQ(fields.OrvelCompletoText, "1.00.00");
    EXPECT_EQ(fields.TempoCaption, "00:00");
    EXPECT_EQ(fields.CountDownCaption, "+35:00");
    EXPECT_EQ(fields.CorniceBackColor, kLightYellow);
    EXPECT_EQ(fields.TempoForeColor, kBlack);
}

// A minute within the hour never gets beyond 59, so a duration of 90 could not be reached that
// way. At 1.00.00 the whole count is 60, below 90, and the frame is yellow; at 1.30.00 it turns
// white.
TEST_F(SecondTick, DurationsFromSixtyOnAreHeldAgainstTheWholeElapsedMinutes) {
    TypeDuration("90");
    fields.OrvelCompletoText = "0.59.59";
    Start();
    AdvanceAndTick(1);
    EXPECT_EQ(fields.CorniceBackColor, kLightYellow);
    EXPECT_EQ(fields.CountDownCaption, "-30:00");
    fields.OrvelCompletoText = "1.29.59";
    AdvanceAndTick(1);
    EXPECT_EQ(fields.CorniceBackColor, kWhite);
    EXPECT_EQ(fields.CountDownCaption, " 00:00");
    AdvanceAndTick(1);
    EXPECT_EQ(fields.CorniceBackColor, kRed);
    EXPECT_EQ(host.beeps.size(), 1U);
}

TEST_F(SecondTick, AcrossMidnightTheSecondsThatReallyPassedAreCounted) {
    host.SetTime("23.59.58");
    Start();
    AdvanceAndTick(1);
    EXPECT_EQ(fields.OrvelCompletoText, "0.00.01");
    AdvanceAndTick(1);
    EXPECT_EQ(fields.OrarioConfrontoText, "0.00.00");
    EXPECT_EQ(fields.OrvelCompletoText, "0.00.02");
    AdvanceAndTick(4);
    EXPECT_EQ(fields.OrvelCompletoText, "0.00.06");
}

// From 23.59.58 to 0.00.03 the plain difference is 3 - 86398 = -86395 seconds; one day more makes
// it the 5 that passed.
TEST_F(SecondTick, ALateTickAcrossMidnightCountsTheWholeGap) {
    host.SetTime("23.59.58");
    Start();
    AdvanceAndTick(5);
    EXPECT_EQ(fields.OrarioConfrontoText, "0.00.03");
    EXPECT_EQ(fields.OrvelCompletoText, "0.00.05");
}

// The elapsed text does not wrap at a day: 86400 + 3661 = 90061 seconds is 25.01.01. That is 1501
// minutes, 1476 past the target, of which the line shows the last two digits, 76.
TEST_F(SecondTick, MoreThanADayElapsedKeepsMinutesAndSecondsRight) {
    fields.OrvelCompletoText = "23.59.59";
    Start();
    AdvanceAndTick(1);
    EXPECT_EQ(fields.OrvelCompletoText, "24.00.00");
    EXPECT_EQ(fields.TempoCaption, "00:00");
    AdvanceAndTick(3661);
    EXPECT_EQ(fields.OrvelCompletoText, "25.01.01");
    EXPECT_EQ(fields.TempoCaption, "01:01");
    EXPECT_EQ(fields.CountDownCaption, "+76:01");
    EXPECT_EQ(fields.CorniceBackColor, kLightYellow);
}

}  // namespace
}  // namespace orvel::testing
