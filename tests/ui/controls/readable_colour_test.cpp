/*
 * Checks how text colours are chosen against what lies behind them. The contrast measure comes
 * first, since ReadableOn's results are judged by it; then the choice of a colour for one fill,
 * the lookup of the shape behind a control, and WindowTextOn, whose results depend on both.
 */
#include "readable_colour.h"

#include <gtest/gtest.h>

#include "case_name.h"
#include "control_table.h"
#include "rgb.h"

namespace orvel {
namespace {

constexpr Rgb kLightCyan{192, 255, 255};
// QPalette::WindowText of GNOME's dark style, as Qt's GTK platform theme reads it.
constexpr Rgb kAdwaitaDarkText{240, 240, 240};
constexpr Rgb kNavy{0, 0, 128};

// The ratio is (lighter + 0.05) / (darker + 0.05) in relative luminance, so the order of the
// colours does not matter and the range runs from 1 to 1.05 / 0.05 = 21.
TEST(ContrastRatio, AsWcagMeasuresIt) {
    EXPECT_DOUBLE_EQ(ContrastRatio(kBlack, kWhite), 21.0);
    EXPECT_DOUBLE_EQ(ContrastRatio(kWhite, kBlack), 21.0);
    EXPECT_DOUBLE_EQ(ContrastRatio(kNeutralGrey, kNeutralGrey), 1.0);
    EXPECT_NEAR(ContrastRatio(kWhite, kRed), 4.00, 0.005);
    EXPECT_NEAR(ContrastRatio(kAdwaitaDarkText, kNeutralGrey), 1.31, 0.005);
    EXPECT_NEAR(ContrastRatio(kAdwaitaDarkText, kLightCyan), 1.03, 0.005);
}

struct ReadableCase {
    const char* name;
    Rgb fill;
    Rgb windowText;
    Rgb drawn;
};

class Readable : public ::testing::TestWithParam<ReadableCase> {};

TEST_P(Readable, KeepsTheWindowTextWhereItStandsOutElseBlackOrWhite) {
    const ReadableCase& row = GetParam();
    const Rgb drawn = ReadableOn(row.fill, row.windowText);
    EXPECT_EQ(drawn, row.drawn);
    // Guards the table too: a row that expects a colour below the threshold fails even if
    // ReadableOn returns that colour.
    EXPECT_GE(ContrastRatio(drawn, row.fill), kReadableContrast);
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, Readable,
    ::testing::Values(ReadableCase{"light_on_grey", kNeutralGrey, kBlack, kBlack},
                      ReadableCase{"light_on_cyan", kLightCyan, kBlack, kBlack},
                      ReadableCase{"light_on_red", kRed, kBlack, kBlack},
                      ReadableCase{"dark_on_grey", kNeutralGrey, kAdwaitaDarkText, kBlack},
                      ReadableCase{"dark_on_cyan", kLightCyan, kAdwaitaDarkText, kBlack},
                      ReadableCase{"high_contrast_on_yellow", kLightYellow, kWhite, kBlack},
                      // White on red stands out by 4.0 only; black by 5.3.
                      ReadableCase{"high_contrast_on_red", kRed, kWhite, kBlack},
                      ReadableCase{"navy_on_cyan", kLightCyan, kNavy, kNavy},
                      ReadableCase{"black_on_navy", kNavy, kBlack, kWhite}),
    ::orvel::testing::CaseName{});

// Compares addresses, so the shape must be the table's own entry and not an equal copy. Null
// stands for a control drawn straight on the window's background.
TEST(ShapeBehind, TheDigitsOnTheFrameAndTheCountdownOnItsBand) {
    EXPECT_EQ(ShapeBehind(Control("Tempo")), &Control("Cornice"));
    EXPECT_EQ(ShapeBehind(Control("CountDown")), &Control("Shape1"));
    for (const char* name : {"Label1", "Label2", "Avvisa"}) {
        EXPECT_EQ(ShapeBehind(Control(name)), nullptr) << name;
    }
}

// The last colour counts for the digits alone: navy turns them white, yet the countdown line gets
// black, although the light text would stand out on navy by about 14. Label2 has no shape behind
// it and keeps the desktop's colour, even beside a grey where that reaches only 1.31.
TEST(WindowTextOn, TheFillBehindDecidesAndTheWindowsBackgroundLeavesItAlone) {
    EXPECT_EQ(WindowTextOn(Control("Tempo"), kAdwaitaDarkText, kNeutralGrey), kBlack);
    EXPECT_EQ(WindowTextOn(Control("Tempo"), kBlack, kNavy), kWhite);
    EXPECT_EQ(WindowTextOn(Control("CountDown"), kAdwaitaDarkText, kNavy), kBlack);
    EXPECT_EQ(WindowTextOn(Control("Label2"), kAdwaitaDarkText, kNeutralGrey), kAdwaitaDarkText);
}

}  // namespace
}  // namespace orvel
