/*
 * Checks the countdown line, which shows how far the elapsed time is from the target: a minus sign
 * before it, a blank exactly on it and a plus sign after it. The sign always takes one character,
 * so the line keeps its width.
 */
#include "countdown_line.h"

#include <gtest/gtest.h>

#include "case_name.h"

#include <string>

namespace orvel {
namespace {

struct CountDownCase {
    const char* name;
    const char* elapsed;
    const char* duration;
    const char* line;
};

class CountDownLine : public ::testing::TestWithParam<CountDownCase> {};

TEST_P(CountDownLine, ShowsTheSignedDistanceToTheTarget) {
    EXPECT_EQ(CountDownText(GetParam().elapsed, GetParam().duration), GetParam().line);
}

// Minutes keep their last two digits and are not folded into hours: 3.00.00 against 25 is 155
// minutes past, shown as +55:00, and 24.00.01 is 1415 minutes and a second, shown as +15:01.
INSTANTIATE_TEST_SUITE_P(
    Cases, CountDownLine,
    ::testing::Values(CountDownCase{"fresh_start", "0.00.00", "25", "-25:00"},
                      CountDownCase{"at_the_target", "0.25.00", "25", " 00:00"},
                      CountDownCase{"one_second_past", "0.25.01", "25", "+00:01"},
                      CountDownCase{"duration_zero", "0.00.00", "0", " 00:00"},
                      CountDownCase{"minutes_keep_two_digits", "3.00.00", "25", "+55:00"},
                      CountDownCase{"seconds_keep_two_digits", "0.23.59", "25", "-01:01"},
                      CountDownCase{"three_past", "0.28.07", "25", "+03:07"},
                      CountDownCase{"one_digit_duration", "0.04.00", "5", "-01:00"},
                      CountDownCase{"leading_zero_duration", "0.04.00", "05", "-01:00"},
                      CountDownCase{"long_duration", "0.00.00", "99", "-99:00"},
                      CountDownCase{"long_duration_reached", "1.30.00", "90", " 00:00"},
                      CountDownCase{"past_a_day", "24.00.01", "25", "+15:01"}),
    ::orvel::testing::CaseName{});

}  // namespace
}  // namespace orvel
