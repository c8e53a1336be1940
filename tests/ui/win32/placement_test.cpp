// Where a new window opens, given the work areas of the monitor Windows chose and of the one under
// the pointer. Three monitors side by side: the primary one, one to its right with a taskbar
// below, one to its left and higher up.

#include "placement.h"

#include <gtest/gtest.h>

#include "case_name.h"

namespace orvel {
namespace {

// Screen coordinates, right and bottom edges exclusive. The right work area is 1280 by 984,
// smaller than the primary one, so an offset valid on the primary can overshoot it; the left one
// has negative coordinates on both axes.
constexpr RECT kPrimary{0, 0, 1920, 1040};
constexpr RECT kRight{1920, 0, 3200, 984};
constexpr RECT kLeft{-1280, -200, 0, 824};

struct PlacementCase {
    const char* name;
    RECT window;
    // The window's offset is measured from this rectangle's top left corner.
    RECT chosen;
    // The same offset is applied from this rectangle's corner, and its edges limit the result.
    RECT pointers;
    // In every row this has the width and height of the window: placing moves it and never resizes
    // it.
    RECT placed;
};

class PlaceOnWorkAreaTest : public ::testing::TestWithParam<PlacementCase> {};

// RECT has no equality operator, so each edge is compared, which also shows which one is off.
TEST_P(PlaceOnWorkAreaTest, KeepsTheDefaultOnThePointersMonitorWhollyInside) {
    const PlacementCase& row = GetParam();
    const RECT placed = PlaceOnWorkArea(row.window, row.chosen, row.pointers);
    EXPECT_EQ(placed.left, row.placed.left);
    EXPECT_EQ(placed.top, row.placed.top);
    EXPECT_EQ(placed.right, row.placed.right);
    EXPECT_EQ(placed.bottom, row.placed.bottom);
}

// The offset row: 1700 from the primary's left edge becomes 1920 + 1700 = 3620, too far right for
// a window 152 wide, so left is 3200 - 152 = 3048; likewise top is 984 - 137 = 847. In the last
// row 2000 by 1200 cannot fit, so the top left corner wins and the far edges stick out.
INSTANTIATE_TEST_SUITE_P(
    Monitors, PlaceOnWorkAreaTest,
    ::testing::Values(PlacementCase{"default_on_the_pointers_monitor_stays",
                                    {26, 26, 178, 163},
                                    kPrimary,
                                    kPrimary,
                                    {26, 26, 178, 163}},
                      PlacementCase{"past_the_bottom_right_corner_moves_just_inside",
                                    {1850, 1000, 2002, 1137},
                                    kPrimary,
                                    kPrimary,
                                    {1768, 903, 1920, 1040}},
                      PlacementCase{"other_monitor_same_offset_from_its_corner",
                                    {26, 26, 178, 163},
                                    kPrimary,
                                    kRight,
                                    {1946, 26, 2098, 163}},
                      PlacementCase{"other_monitor_up_and_to_the_left",
                                    {26, 26, 178, 163},
                                    kPrimary,
                                    kLeft,
                                    {-1254, -174, -1102, -37}},
                      PlacementCase{"offset_beyond_a_smaller_work_area_kept_inside",
                                    {1700, 950, 1852, 1087},
                                    kPrimary,
                                    kRight,
                                    {3048, 847, 3200, 984}},
                      PlacementCase{"larger_than_the_work_area_at_its_top_left_corner",
                                    {100, 100, 2100, 1300},
                                    kPrimary,
                                    kPrimary,
                                    {0, 0, 2000, 1200}}),
    ::orvel::testing::CaseName{});

}  // namespace
}  // namespace orvel
