#include "control_commands.h"

#include <gtest/gtest.h>

#include "control_table.h"

namespace orvel {
namespace {

// A control renamed in the table must not lose its handler without a word: a button the user can
// press and that does nothing, or a duration that is never checked.
TEST(ControlCommands, EveryButtonAndTheDurationFieldRunAHandlerAndNothingElseDoes) {
    for (const ControlSpec& control : Controls()) {
        const bool userCommand =
            control.kind == ControlKind::PushButton || control.kind == ControlKind::TextField;
        EXPECT_EQ(CommandFor(control) != nullptr, userCommand) << control.name;
    }
}

}  // namespace
}  // namespace orvel
