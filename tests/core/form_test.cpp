/*
 * Checks the fields of a new window, what loading the form changes in them, and the exact shades
 * behind the named colours. These tests build their own fields, because the shared fixture loads
 * the form before a test body runs.
 */
#include <gtest/gtest.h>

#include "form_fixture.h"

namespace orvel::testing {
namespace {

TEST(FormFieldsTest, AFreshWindowHoldsTheStartingValues) {
    const FormFields fields{kWindowTextColor};
    EXPECT_EQ(fields.OrvelCompletoText, "0.00.00");
    EXPECT_EQ(fields.OrarioConfrontoText, "OrarioConf");
    EXPECT_EQ(fields.CheckStartStopValue, 0);
    EXPECT_EQ(fields.DurataText, "25");
    EXPECT_EQ(fields.AvvisaValue, 1);
    EXPECT_EQ(fields.TempoCaption, "00:00");
    EXPECT_EQ(fields.TempoForeColor, kWindowTextColor);
    EXPECT_EQ(fields.CountDownCaption, "00:00");
    EXPECT_EQ(fields.StartStopCaption, "START");
    EXPECT_TRUE(fields.ResetEnabled);
    EXPECT_EQ(fields.PiuCaption, "6");
}

TEST(FormLoadTest, SizesTheCompactViewAndWritesTheFirstCountdownLine) {
    FakeHost host;
    FormFields fields{kWindowTextColor};
    // Starts from another colour, so the grey checked below must have been written by FormLoad.
    fields.CorniceBackColor = kRed;
    OrvelForm form{fields, host};
    form.FormLoad();
    EXPECT_EQ(fields.WindowWidth, 2265);
    EXPECT_EQ(fields.WindowHeight, 2050);
    EXPECT_EQ(fields.CorniceBackColor, kNeutralGrey);
    EXPECT_EQ(fields.CountDownCaption, "-25:00");
    EXPECT_EQ(fields.TempoCaption, "00:00");
    EXPECT_EQ(fields.TempoForeColor, kWindowTextColor);
    // Loading must not read the clock; the reference time is first needed when the count starts.
    EXPECT_EQ(host.timeOfDayCalls, 0);
}

// The form tests name the colours, so only this one sees a wrong shade.
TEST(ColourTest, TheNamedColoursAreTheWindowsShades) {
    EXPECT_EQ(kNeutralGrey, (Rgb{214, 211, 206}));
    EXPECT_EQ(kWhite, (Rgb{255, 255, 255}));
    EXPECT_EQ(kLightYellow, (Rgb{255, 255, 205}));
    EXPECT_EQ(kRed, (Rgb{255, 0, 0}));
}

}  // namespace
}  // namespace orvel::testing
