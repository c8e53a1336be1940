/*
 * Runs AnswerWithoutWindow over a table of argument lists: a request for help or the version must
 * give text, and the other rows must give nothing, which is when the window opens. Each row holds
 * the arguments after the program's name and the beginning of the answer it expects.
 */
#include "command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "case_name.h"

namespace orvel {
namespace {

struct ArgumentsCase {
    const char* name;
    std::vector<const char*> arguments;
    // What the answer begins with, or nothing where the window opens.
    std::optional<std::string> answer;
};

class CommandLine : public ::testing::TestWithParam<ArgumentsCase> {};

TEST_P(CommandLine, AnswersHelpAndVersionAndLeavesTheRestToTheWindow) {
    // The program's name comes first, as in a real argv, so the row after_qt_options passes a
    // count of 4.
    std::vector<const char*> argv{"orvel"};
    argv.insert(argv.end(), GetParam().arguments.begin(), GetParam().arguments.end());
    const std::optional<std::string> answer =
        AnswerWithoutWindow(static_cast<int>(argv.size()), argv.data(), "1.2.3");
    const std::optional<std::string>& expected = GetParam().answer;
    ASSERT_EQ(answer.has_value(), expected.has_value());
    if (answer && expected) {
        // Searching backwards from position 0 can match only at the very start, so "Usage: orvel"
        // accepts a help text of any length that begins with it.
        EXPECT_EQ(answer->rfind(*expected, 0), 0U) << *answer;
        EXPECT_EQ(answer->back(), '\n');
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, CommandLine,
    ::testing::Values(ArgumentsCase{"nothing", {}, std::nullopt},
                      ArgumentsCase{"help", {"--help"}, "Usage: orvel"},
                      ArgumentsCase{"short_help", {"-h"}, "Usage: orvel"},
                      ArgumentsCase{"version", {"--version"}, "orvel 1.2.3\n"},
                      ArgumentsCase{
                          "after_qt_options", {"-platform", "xcb", "--version"}, "orvel 1.2.3\n"},
                      ArgumentsCase{"qt_options", {"-platform", "offscreen"}, std::nullopt},
                      ArgumentsCase{"unknown", {"--fullscreen", "extra"}, std::nullopt}),
    ::orvel::testing::CaseName{});

}  // namespace
}  // namespace orvel
