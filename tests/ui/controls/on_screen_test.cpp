// Where a window goes after the screens change, given the available areas of those that are left:
// one screen that shrinks as a laptop leaves its large monitor, and two side by side, the right one
// smaller and with a panel along its top.

#include "on_screen.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "case_name.h"

namespace orvel {
namespace {

// Left, top, width and height, so the right and bottom edges are sums: a 151 x 137 window fits
// here with its left at most 800 - 151 = 649 and its top at most 600 - 137 = 463.
constexpr PixelPlace kShrunk{0, 0, 800, 600};
constexpr PixelPlace kPrimary{0, 0, 1920, 1040};
// Begins where kPrimary ends, at 1920, with its top 32 pixels lower. It reaches to 3200 and 1024,
// so the same window goes no further than 3049, 887.
constexpr PixelPlace kRight{1920, 32, 1280, 992};
// Negative coordinates: this area ends at 0, where kPrimary begins, and starts 200 pixels above
// it.
constexpr PixelPlace kLeftAbove{-1280, -200, 1280, 1024};

struct OnScreenCase {
    const char* name;
    PixelPlace window;
    std::vector<PixelPlace> areas;
    // The new top left corner, or nullopt when the window is to stay, either because it already
    // lies inside one area or because there are no areas.
    std::optional<PixelPoint> placed;
};

class PlaceOnScreenTest : public ::testing::TestWithParam<OnScreenCase> {};

TEST_P(PlaceOnScreenTest, MovesTheLeastIntoTheNearestArea) {
    const OnScreenCase& row = GetParam();
    EXPECT_EQ(PlaceOnScreen(row.window, row.areas), row.placed);
}

// Two rows show the choices best. At 1900 the window straddles the seam: kRight is 20 pixels away
// and kPrimary 131 (back to 1769), so it goes to 1920. The 1000 x 700 window fits nowhere in 800 x
// 600; lining up its far edges would put it at -200, -100, but the top left corner takes
// precedence and it lands on 0, 0.
INSTANTIATE_TEST_SUITE_P(
    Screens, PlaceOnScreenTest,
    ::testing::Values(
        OnScreenCase{"wholly_inside_stays", {26, 26, 151, 137}, {kShrunk}, std::nullopt},
        OnScreenCase{"touching_the_corner_stays", {649, 463, 151, 137}, {kShrunk}, std::nullopt},
        OnScreenCase{"beyond_a_shrunk_screen_comes_to_its_corner",
                     {900, 650, 151, 137},
                     {kShrunk},
                     PixelPoint{649, 463}},
        OnScreenCase{"half_off_the_bottom_moves_up_only",
                     {300, 550, 151, 137},
                     {kShrunk},
                     PixelPoint{300, 463}},
        OnScreenCase{"off_the_top_left_moves_down_and_right",
                     {-40, -10, 151, 137},
                     {kShrunk},
                     PixelPoint{0, 0}},
        OnScreenCase{"larger_than_the_area_its_top_left_inside",
                     {100, 100, 1000, 700},
                     {kShrunk},
                     PixelPoint{0, 0}},
        OnScreenCase{
            "on_one_of_two_stays", {2000, 500, 151, 137}, {kPrimary, kRight}, std::nullopt},
        OnScreenCase{"across_the_seam_goes_to_the_nearer_side",
                     {1900, 500, 151, 137},
                     {kPrimary, kRight},
                     PixelPoint{1920, 500}},
        OnScreenCase{"under_the_right_ones_panel_comes_below_it",
                     {2500, 10, 151, 137},
                     {kPrimary, kRight},
                     PixelPoint{2500, 32}},
        OnScreenCase{"on_a_monitor_that_went_to_the_nearest_left",
                     {3300, 900, 151, 137},
                     {kPrimary, kRight},
                     PixelPoint{3049, 887}},
        OnScreenCase{"above_everything_into_the_one_up_and_to_the_left",
                     {-600, -400, 151, 137},
                     {kPrimary, kLeftAbove},
                     PixelPoint{-600, -200}},
        OnScreenCase{"no_screens_no_move", {900, 650, 151, 137}, {}, std::nullopt}),
    ::orvel::testing::CaseName{});

}  // namespace
}  // namespace orvel
