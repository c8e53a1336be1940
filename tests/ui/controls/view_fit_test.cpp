#include "view_fit.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "case_name.h"
#include "orvel_form.h"

namespace orvel {
namespace {

struct FrameCase {
    const char* name;
    int dotsPerInch;
    // Left, top, right, bottom, as the window manager or Windows draws them; nothing when unknown.
    std::optional<FrameMargins> frame;
    PixelSize compact;
    PixelSize expanded;
};

class ClientSize : public ::testing::TestWithParam<FrameCase> {};

// The outer size holds wherever the frame leaves room for the view, and grows by just what the view
// needs where it does not.
TEST_P(ClientSize, HoldsTheWholeViewAndKeepsTheOuterSizeWhereItCan) {
    const FrameCase& row = GetParam();
    EXPECT_EQ(ClientSizeFor(kWindowWidthTwips, kCompactHeightTwips, row.dotsPerInch, row.frame),
              row.compact);
    EXPECT_EQ(ClientSizeFor(kWindowWidthTwips, kExpandedHeightTwips, row.dotsPerInch, row.frame),
              row.expanded);
}

// The compact view needs 146 x 106 pixels at 96 dpi (the button row ends at 105), the expanded
// one 146 x 154 (the beep switch ends at 153); the outer size is 151 x 137 and 151 x 193.
INSTANTIATE_TEST_SUITE_P(
    Frames, ClientSize,
    ::testing::Values(
        FrameCase{"openbox", 96, FrameMargins{1, 20, 1, 1}, {149, 116}, {149, 172}},
        FrameCase{"no_frame_drawn", 96, FrameMargins{0, 0, 0, 0}, {151, 137}, {151, 193}},
        FrameCase{"mutter", 96, FrameMargins{0, 37, 0, 0}, {151, 106}, {151, 156}},
        FrameCase{"kwin_breeze", 96, FrameMargins{0, 41, 0, 0}, {151, 106}, {151, 154}},
        FrameCase{"xfwm4", 96, FrameMargins{5, 29, 5, 5}, {146, 106}, {146, 159}},
        FrameCase{"unknown", 96, std::nullopt, {151, 106}, {151, 154}},
        FrameCase{"windows_fixed_frame", 96, FrameMargins{3, 26, 3, 3}, {146, 108}, {146, 164}},
        FrameCase{"windows_padded_border", 96, FrameMargins{7, 30, 7, 7}, {146, 106}, {146, 156}},
        // At 150 % the view needs 219 x 159 of an outer 227 x 205 (twips round per edge).
        FrameCase{"windows_at_144_dpi", 144, FrameMargins{11, 45, 11, 11}, {219, 159}, {219, 234}}),
    ::orvel::testing::CaseName{});

TEST(ViewNeeds, TheCompactViewLeavesOutTheDurationRowAndTheBeepSwitch) {
    for (const char* name : {"Label1", "Durata", "Label2", "Avvisa"}) {
        EXPECT_FALSE(ShownInView(Control(name), kCompactHeightTwips)) << name;
        EXPECT_TRUE(ShownInView(Control(name), kExpandedHeightTwips)) << name;
    }
    for (const char* name :
         {"Tempo", "CountDown", "AddMin", "DecMin", "Reset", "Piu", "StartStop"}) {
        EXPECT_TRUE(ShownInView(Control(name), kCompactHeightTwips)) << name;
    }
}

}  // namespace
}  // namespace orvel
