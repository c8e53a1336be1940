/*
 * Compares the single range that ChangedSpan finds between two captions with a table of expected
 * ranges. Each row pairs an old and a new caption, and the one parameterised test body runs once
 * per row, so a new case needs only a new row.
 */
#include "changed_span.h"

#include <gtest/gtest.h>

#include <optional>

#include "case_name.h"

namespace orvel {
namespace {

struct SpanCase {
    const char* name;
    const char* before;
    const char* after;
    // Start and length, in bytes, from the first difference to the last: "24:59" to "25:00"
    // differs at 1, 3 and 4, which gives {1, 4}. Equal texts give a span of length 0, while
    // nullopt means that no span can be told.
    std::optional<CharSpan> span;
};

class ChangedSpanOf : public ::testing::TestWithParam<SpanCase> {};

TEST_P(ChangedSpanOf, CoversEveryCharacterThatDiffersAndNoMore) {
    const SpanCase& row = GetParam();
    EXPECT_EQ(ChangedSpan(row.before, row.after), row.span);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ChangedSpanOf,
    ::testing::Values(SpanCase{"UsualSecond", "24:58", "24:59", CharSpan{4, 1}},
                      SpanCase{"TensOfSeconds", "00:09", "00:10", CharSpan{3, 2}},
                      SpanCase{"NewMinute", "24:59", "25:00", CharSpan{1, 4}},
                      // The colon between stays, and so the span runs through it.
                      SpanCase{"TenMinutes", "09:59", "10:00", CharSpan{0, 5}},
                      SpanCase{"SignOnly", "-00:00", " 00:00", CharSpan{0, 1}},
                      SpanCase{"SignAndLastDigit", " 00:00", "+00:01", CharSpan{0, 6}},
                      SpanCase{"Same", "12:34", "12:34", CharSpan{0, 0}},
                      SpanCase{"BothEmpty", "", "", CharSpan{0, 0}},
                      SpanCase{"Longer", "99:59", "100:00", std::nullopt},
                      SpanCase{"Shorter", "+00:01", "00:01", std::nullopt},
                      // "è" is two bytes, as long as the two characters it replaces.
                      SpanCase{"CharacterOfTwoBytes", "Tempo ab", "Tempo \xc3\xa8", std::nullopt}),
    testing::CaseName{});

}  // namespace
}  // namespace orvel
