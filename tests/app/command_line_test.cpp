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
    bool help = false;
    bool version = false;
    // A part of the one line, or nothing where the command line is sound.
    std::optional<std::string> mistake = std::nullopt;
    std::optional<std::string> platform = std::nullopt;
    std::optional<std::string> display = std::nullopt;
};

class CommandLineTest : public ::testing::TestWithParam<ArgumentsCase> {};

TEST_P(CommandLineTest, TakesItsOwnAndQtsOptionsAndNamesAnyOther) {
    const ArgumentsCase& c = GetParam();
    std::vector<const char*> argv{"orvel"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    const CommandLine line = ReadCommandLine(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(line.help, c.help);
    EXPECT_EQ(line.version, c.version);
    EXPECT_EQ(line.platform, c.platform);
    EXPECT_EQ(line.display, c.display);
    ASSERT_EQ(line.mistake.has_value(), c.mistake.has_value()) << line.mistake.value_or("");
    if (line.mistake && c.mistake) {
        EXPECT_NE(line.mistake->find(*c.mistake), std::string::npos) << *line.mistake;
        EXPECT_EQ(line.mistake->rfind("orvel: ", 0), 0U);
        EXPECT_NE(line.mistake->find("orvel --help"), std::string::npos);
        EXPECT_EQ(line.mistake->find('\n'), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineTest,
    ::testing::Values(
        ArgumentsCase{.name = "nothing", .arguments = {}},
        ArgumentsCase{.name = "help", .arguments = {"--help"}, .help = true},
        ArgumentsCase{.name = "short_help", .arguments = {"-h"}, .help = true},
        ArgumentsCase{.name = "version", .arguments = {"--version"}, .version = true},
        ArgumentsCase{.name = "after_qt_options",
                      .arguments = {"-platform", "xcb", "--version"},
                      .version = true,
                      .platform = "xcb"},
        ArgumentsCase{.name = "platform_and_display",
                      .arguments = {"-platform", "offscreen", "--display", ":3"},
                      .platform = "offscreen",
                      .display = ":3"},
        ArgumentsCase{.name = "qt_options",
                      .arguments = {"-style", "Fusion", "-reverse", "--qwindowtitle", "Orvel",
                                    "-stylesheet=a.qss", "-qmljsdebugger=port:1234", "-name",
                                    "orvel", "-nograb", "-geometry", "+10+10"}},
        ArgumentsCase{.name = "unknown_option",
                      .arguments = {"--versoin"},
                      .mistake = "unknown argument \"--versoin\""},
        ArgumentsCase{.name = "unknown_word",
                      .arguments = {"extra"},
                      .mistake = "unknown argument \"extra\""},
        ArgumentsCase{.name = "unknown_beside_help",
                      .arguments = {"--help", "--bogus"},
                      .help = true,
                      .mistake = "unknown argument \"--bogus\""},
        ArgumentsCase{.name = "value_of_a_qt_option_is_no_option",
                      .arguments = {"-style", "--help"}},
        ArgumentsCase{.name = "qt_option_without_its_value",
                      .arguments = {"-platform"},
                      .mistake = "-platform needs a value"},
        ArgumentsCase{.name = "empty_value_after_equals",
                      .arguments = {"-style="},
                      .mistake = "unknown argument \"-style=\""},
        ArgumentsCase{
            .name = "lone_dash", .arguments = {"-"}, .mistake = "unknown argument \"-\""}),
    ::orvel::testing::CaseName{});

}  // namespace
}  // namespace orvel
