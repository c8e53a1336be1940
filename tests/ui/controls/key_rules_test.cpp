/*
 * Maps a key and the place of the focus to one action, row by row. Return and Enter press a button
 * only when one has the focus, while plus and minus work anywhere but in the duration field, where
 * they must stay ordinary typing.
 */
#include "key_rules.h"

#include <gtest/gtest.h>

#include "case_name.h"

namespace orvel {
namespace {

struct KeyCase {
    const char* name;
    Key key;
    KeyFocus focus;
    KeyAction action;
};

class KeyRules : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyRules, ActOnlyWhereTheUserExpectsThem) {
    EXPECT_EQ(ActionForKey(GetParam().key, GetParam().focus), GetParam().action);
}

// Each of the first two sets one flag and leaves the other at its default; the last sets neither.
constexpr KeyFocus kButton{.onPushButton = true};
constexpr KeyFocus kField{.inDurationField = true};
constexpr KeyFocus kElsewhere{};

// Key::Other stands for the keys without a rule, here a digit, and gives None wherever it is
// tried.
INSTANTIATE_TEST_SUITE_P(
    Table, KeyRules,
    ::testing::Values(
        KeyCase{"return_on_a_button", Key::Return, kButton, KeyAction::PressFocusedButton},
        KeyCase{"enter_on_a_button", Key::KeypadEnter, kButton, KeyAction::PressFocusedButton},
        KeyCase{"return_in_the_field", Key::Return, kField, KeyAction::None},
        KeyCase{"return_elsewhere", Key::Return, kElsewhere, KeyAction::None},
        KeyCase{"plus_on_a_button", Key::Plus, kButton, KeyAction::OneMinuteMore},
        KeyCase{"plus_elsewhere", Key::Plus, kElsewhere, KeyAction::OneMinuteMore},
        KeyCase{"plus_in_the_field", Key::Plus, kField, KeyAction::None},
        KeyCase{"minus_elsewhere", Key::Minus, kElsewhere, KeyAction::OneMinuteLess},
        KeyCase{"minus_in_the_field", Key::Minus, kField, KeyAction::None},
        KeyCase{"a_digit_on_a_button", Key::Other, kButton, KeyAction::None},
        KeyCase{"a_digit_elsewhere", Key::Other, kElsewhere, KeyAction::None}),
    ::orvel::testing::CaseName{});

}  // namespace
}  // namespace orvel
