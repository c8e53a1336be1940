/*
 * Checks the conversions between clock texts of the form hours.minutes.seconds and counts of
 * seconds, and the arithmetic built on them. Reading is lenient about field widths and about
 * minutes past 59, while writing gives one fixed form, so a text that is read and written again
 * may look different. Hours are not wrapped at a day, because these texts hold elapsed times as
 * well as times of day. Results that would fall below zero or grow too large are held at a limit.
 * The last tests cover the short texts cut from a clock text and the typed duration that becomes a
 * target.
 */
#include "clock_text.h"

#include <gtest/gtest.h>

#include "case_name.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace orvel {
namespace {

struct ReadCase {
    const char* name;
    const char* text;
    // Empty when the text must be refused, which keeps an unreadable text apart from midnight,
    // whose value is 0.
    std::optional<std::int64_t> seconds;
};

class ClockTextRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ClockTextRead, ReadsTheSecondsItNames) {
    EXPECT_EQ(ClockText::Read(GetParam().text), GetParam().seconds);
}

// Fields are weighed, not range-checked: 00.75.00 is 75 * 60 = 4500, and 25.01.01 is 90000 + 60 +
// 1 = 90061. The row with forty digits of hours has the value 1, so a limit must go by the value
// and not by the number of digits.
INSTANTIATE_TEST_SUITE_P(
    Readable, ClockTextRead,
    ::testing::Values(ReadCase{"midnight", "0.00.00", 0},
                      ReadCase{"two_digit_hours", "00.25.00", 1500},
                      ReadCase{"one_digit_fields", "0.5.0", 300},
                      ReadCase{"leading_zero_minutes", "00.05.00", 300},
                      ReadCase{"last_second_of_day", "23.59.59", 86399},
                      ReadCase{"minutes_past_59", "00.75.00", 4500},
                      ReadCase{"three_digit_minutes", "00.007.00", 420},
                      ReadCase{"past_a_day", "25.01.01", 90061},
                      ReadCase{"many_leading_zeros",
                               "0000000000000000000000000000000000000001.00.00", 3600}),
    ::orvel::testing::CaseName{});

// Exactly three fields made of digits are needed; a sign, a space or another separator spoils the
// whole text. The forty nines do not fit in 64 bits, so the reader has to notice the overflow and
// give no value instead of a wrapped one.
INSTANTIATE_TEST_SUITE_P(
    Unreadable, ClockTextRead,
    ::testing::Values(
        ReadCase{"empty", "", std::nullopt}, ReadCase{"placeholder", "OrarioConf", std::nullopt},
        ReadCase{"two_fields", "0.25", std::nullopt},
        ReadCase{"four_fields", "0.25.00.00", std::nullopt},
        ReadCase{"empty_field", "0..00", std::nullopt}, ReadCase{"sign", "-1.00.00", std::nullopt},
        ReadCase{"space", " 0.25.00", std::nullopt}, ReadCase{"colons", "0:25:00", std::nullopt},
        ReadCase{"huge_hours", "9999999999999999999999999999999999999999.00.00", std::nullopt}),
    ::orvel::testing::CaseName{});

struct WriteCase {
    const char* name;
    std::int64_t seconds;
    const char* text;
};

class ClockTextWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(ClockTextWrite, WritesHoursThenTwoDigitMinutesAndSeconds) {
    EXPECT_EQ(ClockText::Write(GetParam().seconds), GetParam().text);
}

// Hours are written without padding and go on past 23, so 86400 is 24.00.00. For 3909 the split is
// 3600 + 5 * 60 + 9, giving 1.05.09. A negative count has no text of its own and is written as
// midnight.
INSTANTIATE_TEST_SUITE_P(Cases, ClockTextWrite,
                         ::testing::Values(WriteCase{"midnight", 0, "0.00.00"},
                                           WriteCase{"twenty_five_minutes", 1500, "0.25.00"},
                                           WriteCase{"hour_five_nine", 3909, "1.05.09"},
                                           WriteCase{"last_second_of_day", 86399, "23.59.59"},
                                           WriteCase{"one_day", 86400, "24.00.00"},
                                           WriteCase{"day_hour_minute_second", 90061, "25.01.01"},
                                           WriteCase{"negative_is_midnight", -5, "0.00.00"}),
                         ::orvel::testing::CaseName{});

TEST(ClockText, EveryTimeOfTwoDaysReadsBackAsWritten) {
    for (std::int64_t seconds = 0; seconds < std::int64_t{2} * 86400; ++seconds) {
        // ASSERT stops at the first mismatch; EXPECT could report up to 172800 of them.
        ASSERT_EQ(ClockText::Read(ClockText::Write(seconds)), seconds);
    }
}

// `minutes` is the difference of the two whole-minute numbers, not `seconds` divided by 60. From
// 0.24.59 to 0.25.00 is one second but one minute, since 24 becomes 25; from 0.25.00 to 0.25.59 is
// 59 seconds and no minute.
struct BetweenCase {
    const char* name;
    const char* from;
    const char* to;
    std::int64_t seconds;
    std::int64_t minutes;
};

class ClockTextBetween : public ::testing::TestWithParam<BetweenCase> {};

TEST_P(ClockTextBetween, CountsSecondsAndMinuteBoundaries) {
    EXPECT_EQ(ClockText::SecondsBetween(GetParam().from, GetParam().to), GetParam().seconds);
    EXPECT_EQ(ClockText::MinutesBetween(GetParam().from, GetParam().to), GetParam().minutes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClockTextBetween,
    ::testing::Values(BetweenCase{"start_to_target", "0.00.00", "00.25.00", 1500, 25},
                      BetweenCase{"one_past_target", "0.25.01", "00.25.00", -1, 0},
                      BetweenCase{"boundary_in_one_second", "0.24.59", "0.25.00", 1, 1},
                      BetweenCase{"no_boundary_in_59_seconds", "0.25.00", "0.25.59", 59, 0},
                      BetweenCase{"backwards_across_boundaries", "1.00.00", "00.25.00", -2100, -35},
                      BetweenCase{"backwards_within_a_minute", "0.00.30", "0.00.10", -20, 0},
                      BetweenCase{"unreadable_counts_as_midnight", "OrarioConf", "0.00.10", 10, 0}),
    ::orvel::testing::CaseName{});

// A step below zero stops at 0.00.00. The result is written afresh, so 00.5.00 plus a minute comes
// back as 0.06.00.
TEST(ClockText, AddMovesByWholeSecondsAndMinutes) {
    EXPECT_EQ(ClockText::AddSeconds("0.59.59", 1), "1.00.00");
    EXPECT_EQ(ClockText::AddSeconds("23.59.59", 1), "24.00.00");
    EXPECT_EQ(ClockText::AddSeconds("0.00.05", -10), "0.00.00");
    EXPECT_EQ(ClockText::AddMinutes("0.00.30", 1), "0.01.30");
    EXPECT_EQ(ClockText::AddMinutes("0.01.30", -1), "0.00.30");
    EXPECT_EQ(ClockText::AddMinutes("00.5.00", 1), "0.06.00");
}

// Adding the 3600 seconds of 1.00.00 to the largest count would overflow, and so would turning
// that many minutes into seconds. The sum must therefore be limited before it is formed. The
// minutes case asks just for a readable result above zero, with `value_or(0)` making an unreadable
// one fail.
TEST(ClockText, AddingHugeAmountsNeitherOverflowsNorWraps) {
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    EXPECT_EQ(ClockText::Read(ClockText::AddSeconds("1.00.00", kMax)), ClockText::kLongestSeconds);
    EXPECT_EQ(ClockText::Read(ClockText::Write(kMax)), ClockText::kLongestSeconds);
    EXPECT_EQ(ClockText::AddSeconds("1.00.00", kMin), "0.00.00");
    EXPECT_GT(ClockText::Read(ClockText::AddMinutes("1.00.00", kMax)).value_or(0), 0);
    EXPECT_EQ(ClockText::AddMinutes("1.00.00", kMin), "0.00.00");
}

TEST(ClockText, MinuteOfHourIsTheMinuteField) {
    EXPECT_EQ(ClockText::MinuteOfHour("1.05.00"), 5);
    EXPECT_EQ(ClockText::MinuteOfHour("0.00.59"), 0);
    EXPECT_EQ(ClockText::MinuteOfHour("0.59.59"), 59);
    EXPECT_EQ(ClockText::MinuteOfHour("25.01.01"), 1);
}

// The cut goes by characters, so the hours fall away and 1.00.00 shows as 00:00. A text shorter
// than five characters is taken whole, with its dots still turned into colons.
TEST(ClockText, MinutesSecondsTakesTheLastFiveCharacters) {
    EXPECT_EQ(ClockText::MinutesSeconds("0.25.00"), "25:00");
    EXPECT_EQ(ClockText::MinutesSeconds("10.02.03"), "02:03");
    EXPECT_EQ(ClockText::MinutesSeconds(ClockText::AddSeconds("0.59.59", 1)), "00:00");
    EXPECT_EQ(ClockText::MinutesSeconds("25.01.01"), "01:01");
    EXPECT_EQ(ClockText::MinutesSeconds("1.2"), "1:2");
}

// The typed text goes between "00." and ".00" as it stands, so 90 becomes 00.90.00. This relies on
// Read accepting minutes past 59: 90 * 60 = 5400.
TEST(ClockText, TargetTextCopiesTheDurationUnchanged) {
    EXPECT_EQ(ClockText::TargetText("25"), "00.25.00");
    EXPECT_EQ(ClockText::TargetText("5"), "00.5.00");
    EXPECT_EQ(ClockText::TargetText("05"), "00.05.00");
    EXPECT_EQ(ClockText::TargetText("0"), "00.0.00");
    EXPECT_EQ(ClockText::SecondsBetween("0.00.00", ClockText::TargetText("0")), 0);
    EXPECT_EQ(ClockText::SecondsBetween("0.00.00", ClockText::TargetText("90")), 5400);
}

TEST(ClockText, DurationMinutesReadsTheDurationText) {
    EXPECT_EQ(ClockText::DurationMinutes("25"), 25);
    EXPECT_EQ(ClockText::DurationMinutes("007"), 7);
    EXPECT_EQ(ClockText::DurationMinutes("0"), 0);
    EXPECT_EQ(ClockText::DurationMinutes("99"), 99);
    EXPECT_EQ(ClockText::DurationMinutes("abc"), 0);
    // Too large a number is held at 32767 and not wrapped.
    EXPECT_EQ(ClockText::DurationMinutes("40000"), 32767);
}

}  // namespace
}  // namespace orvel
