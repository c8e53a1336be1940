#include "alert_announcement.h"

#include <gtest/gtest.h>

#include "case_name.h"
#include "form_fields.h"
#include "rgb.h"

namespace orvel {
namespace {

struct AlertCase {
    const char* name;
    Rgb shownFrame;
    Rgb frameNow;
    AlertChange change;
};

class AlertAnnouncement : public ::testing::TestWithParam<AlertCase> {};

TEST_P(AlertAnnouncement, FollowsTheFramesPhase) {
    const AlertCase& row = GetParam();
    FormFields shown(kBlack);
    shown.CorniceBackColor = row.shownFrame;
    FormFields now(kBlack);
    now.CorniceBackColor = row.frameNow;
    EXPECT_EQ(AlertChangeBetween(shown, now), row.change);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AlertAnnouncement,
    ::testing::Values(
        // The first counted second past the target turns the frame white, whatever came before.
        AlertCase{"begins_from_counting", kLightYellow, kWhite, AlertChange::Begins},
        AlertCase{"begins_from_neutral", kNeutralGrey, kWhite, AlertChange::Begins},
        // The flashing itself is one alert: heard once, not at each turn.
        AlertCase{"goes_on_to_red", kWhite, kRed, AlertChange::None},
        AlertCase{"goes_on_to_white", kRed, kWhite, AlertChange::None},
        // Reset, and the next hour's minutes below the duration, end it.
        AlertCase{"ends_at_reset", kRed, kNeutralGrey, AlertChange::Ends},
        AlertCase{"ends_in_the_next_hour", kWhite, kLightYellow, AlertChange::Ends},
        AlertCase{"counting", kLightYellow, kLightYellow, AlertChange::None},
        AlertCase{"starts_counting", kNeutralGrey, kLightYellow, AlertChange::None},
        AlertCase{"reset_while_counting", kLightYellow, kNeutralGrey, AlertChange::None}),
    ::orvel::testing::CaseName{});

}  // namespace
}  // namespace orvel
