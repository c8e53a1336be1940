/*
 * Checks which typed durations are kept: plain ASCII digits with a value from 0 to 99. The
 * accepted and the refused texts form two suites, so a failure shows at once which way the rule
 * slipped.
 */
#include "duration_check.h"

#include <gtest/gtest.h>

#include "case_name.h"

#include <string>

namespace orvel {
namespace {

struct DurationCase {
    const char* name;
    // A std::string and not a C string, so that a row can hold a NUL inside its text. As a C
    // string, "2\0" would end after the 2 and be accepted.
    std::string text;
};

class AcceptedDuration : public ::testing::TestWithParam<DurationCase> {};
class RejectedDuration : public ::testing::TestWithParam<DurationCase> {};

TEST_P(AcceptedDuration, IsKeptAsTyped) {
    EXPECT_TRUE(IsAcceptedDuration(GetParam().text));
}
TEST_P(RejectedDuration, IsReplaced) {
    EXPECT_FALSE(IsAcceptedDuration(GetParam().text));
}

// The limit is on the value, not the length: 38 zeros followed by 99 make forty characters and
// still pass.
INSTANTIATE_TEST_SUITE_P(
    Cases, AcceptedDuration,
    ::testing::Values(DurationCase{"zero", "0"}, DurationCase{"seven", "7"},
                      DurationCase{"leading_zeros", "007"}, DurationCase{"default", "25"},
                      DurationCase{"longest", "99"},
                      DurationCase{"forty_digits_of_zeros_then_99", std::string(38, '0') + "99"}),
    ::orvel::testing::CaseName{});

// No trimming takes place, so a space or a newline next to 25 is enough to refuse it.
INSTANTIATE_TEST_SUITE_P(
    Cases, RejectedDuration,
    ::testing::Values(DurationCase{"empty", ""}, DurationCase{"letters", "abc"},
                      DurationCase{"digits_then_letter", "25a"}, DurationCase{"minus", "-1"},
                      DurationCase{"plus", "+5"}, DurationCase{"decimal_point", "2.5"},
                      DurationCase{"decimal_comma", "2,5"}, DurationCase{"leading_space", " 25"},
                      DurationCase{"trailing_space", "25 "}, DurationCase{"hundred", "100"},
                      DurationCase{"third_digit", "257"},
                      DurationCase{"forty_digits", std::string(40, '9')},
                      DurationCase{"arabic_indic_digits", "\xD9\xA2\xD9\xA5"},
                      DurationCase{"fullwidth_digits", "\xEF\xBC\x92\xEF\xBC\x95"},
                      DurationCase{"newline", "25\n"}, DurationCase{"nul", std::string("2\0", 2)}),
    ::orvel::testing::CaseName{});

}  // namespace
}  // namespace orvel
