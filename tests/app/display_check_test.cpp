/*
 * Checks how the program settles on a platform to open its window on, and what it says when it
 * cannot open one. The table-driven part hands ChooseDisplay made-up settings, with plain strings
 * for the variables and lambdas for the probes, so its rows do not depend on the machine. The
 * other tests change real environment variables and call ReadDisplaySetting, whose result holds
 * both strings and probes to call. They keep the variables in place until the probes have run.
 */
#include "display_check.h"

#include <gtest/gtest.h>
#include <cstdlib>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "case_name.h"
#include "scoped_variable.h"

namespace orvel {
namespace {

using testing::ScopedVariable;

// Copies the value out, because the pointer from getenv may go stale when the environment changes.
// An unset variable gives nullopt, which stays distinct from one set to an empty text.
std::optional<std::string> Variable(const char* name) {
    const char* value = getenv(name);
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

TEST(PreferSocketRepaints, TurnsSharedMemoryOffWhenNobodyChose) {
    ScopedVariable unset("QT_XCB_NO_MITSHM", nullptr);
    PreferSocketRepaints();
    EXPECT_EQ(Variable("QT_XCB_NO_MITSHM"), "1");
}

TEST(PreferSocketRepaints, KeepsTheUsersChoice) {
    // "0" asks for the opposite of what PreferSocketRepaints would set, so the test passes only if
    // a variable that is already there is left alone, whatever its value.
    ScopedVariable chosen("QT_XCB_NO_MITSHM", "0");
    PreferSocketRepaints();
    EXPECT_EQ(Variable("QT_XCB_NO_MITSHM"), "0");
}

// One row of inputs for ChooseDisplay and the outcome expected of it. An empty text in chosen, x
// or wayland stands for a variable that is not set.
struct ChoiceCase {
    const char* name;
    const char* chosen;
    const char* x;
    const char* wayland;
    bool xReachable;
    bool waylandReachable;
    bool pluginInstalled;
    // The platform that ChooseDisplay picks by itself. It is empty on failure, but also where the
    // user's own choice stands, so a row with both this and says empty means that the window opens
    // as the user chose.
    std::optional<std::string> platform;
    // A part of the one line, or nothing where the window opens.
    std::optional<std::string> says;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ChoiceCase. Without it a failure would print the row as raw bytes.
void PrintTo(const ChoiceCase& c, std::ostream* out) {
    *out << c.name;
}

class ChooseDisplayTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ChooseDisplayTest, OpensWhereItCanOrSaysWhyInOneLine) {
    const ChoiceCase& c = GetParam();
    // The lambdas hold a reference to the row, which outlives the test body. The platform list is
    // the same for every row and includes wayland even where pluginInstalled is false, so the rows
    // about a missing Wayland plugin rest on that probe and not on the list.
    const DisplaySetting setting{
        c.chosen,
        c.x,
        c.wayland,
        [&] { return c.xReachable; },
        [&] { return c.waylandReachable; },
        [&] { return c.pluginInstalled; },
        [] { return std::vector<std::string>{"offscreen", "wayland", "xcb"}; }};
    const DisplayChoice choice = ChooseDisplay(setting);
    EXPECT_EQ(choice.platform, c.platform);
    // Stops here on a mismatch and prints the unexpected message, if there is one. After this line
    // the failure and the expected text are either both present or both absent.
    ASSERT_EQ(choice.failure.has_value(), c.says.has_value()) << choice.failure.value_or("");
    if (choice.failure && c.says) {
        EXPECT_NE(choice.failure->find(*c.says), std::string::npos) << *choice.failure;
        EXPECT_EQ(choice.failure->find('\n'), std::string::npos);
        // With a start position of 0, rfind can match only at the very beginning, so this checks
        // the prefix.
        EXPECT_EQ(choice.failure->rfind("orvel: ", 0), 0U);
    }
}

// X wins when both displays answer ("both" gives xcb), and Wayland is taken when X is set but does
// not answer ("xwayland_gone"). A chosen platform is matched without regard to case or to the
// options after its colon, and in a list separated by semicolons one known name is enough:
// "nosuch;offscreen" passes, while "nosuch:x=1;other" fails and is quoted whole.
INSTANTIATE_TEST_SUITE_P(
    Table, ChooseDisplayTest,
    ::testing::Values(
        ChoiceCase{"x_only", "", ":3", "", true, false, false, "xcb", std::nullopt},
        ChoiceCase{"x_unreachable", "", ":3", "", false, false, false, std::nullopt,
                   "cannot reach the X display :3"},
        ChoiceCase{"both", "", ":3", "wayland-0", true, true, true, "xcb", std::nullopt},
        ChoiceCase{"wayland_only", "", "", "wayland-0", false, true, true, "wayland", std::nullopt},
        ChoiceCase{"xwayland_gone", "", ":3", "wayland-0", false, true, true, "wayland",
                   std::nullopt},
        ChoiceCase{"no_wayland_plugin", "", "", "wayland-0", false, true, false, std::nullopt,
                   "install the package qt6-wayland"},
        ChoiceCase{"no_wayland_plugin_nor_x", "", ":3", "wayland-0", false, true, false,
                   std::nullopt, "install the package qt6-wayland"},
        ChoiceCase{"stale_wayland", "", "", "wayland-9", false, false, true, std::nullopt,
                   "cannot reach the Wayland display wayland-9"},
        ChoiceCase{"stale_wayland_nor_x", "", ":3", "wayland-9", false, false, true, std::nullopt,
                   "cannot reach the Wayland display wayland-9 nor the X display :3"},
        ChoiceCase{"nothing", "", "", "", false, false, false, std::nullopt,
                   "neither DISPLAY nor WAYLAND_DISPLAY is set"},
        ChoiceCase{"chose_wayland", "wayland", ":3", "wayland-0", true, true, true, std::nullopt,
                   std::nullopt},
        ChoiceCase{"chose_wayland_without_plugin", "wayland", ":3", "wayland-0", true, true, false,
                   std::nullopt, "install the package qt6-wayland"},
        ChoiceCase{"chose_wayland_without_it", "wayland", ":3", "", true, false, true, std::nullopt,
                   "WAYLAND_DISPLAY is not set"},
        ChoiceCase{"chose_x_without_it", "xcb", "", "wayland-0", false, true, true, std::nullopt,
                   "DISPLAY is not set"},
        ChoiceCase{"chose_x_beside_wayland", "xcb", ":3", "wayland-0", true, true, true,
                   std::nullopt, std::nullopt},
        ChoiceCase{"chose_x_unreachable", "xcb", ":3", "wayland-0", false, true, true, std::nullopt,
                   "cannot reach the X display :3"},
        ChoiceCase{"chose_offscreen", "offscreen", "", "", false, false, false, std::nullopt,
                   std::nullopt},
        ChoiceCase{"chose_a_platform_in_another_case", "OffScreen", "", "", false, false, false,
                   std::nullopt, std::nullopt},
        ChoiceCase{"chose_a_platform_with_its_options", "offscreen:fontengine=freetype", "", "",
                   false, false, false, std::nullopt, std::nullopt},
        ChoiceCase{"chose_a_missing_platform", "nosuch", ":3", "", true, false, false, std::nullopt,
                   "Qt has no platform \"nosuch\" to open the window on; it has offscreen, "
                   "wayland, xcb"},
        ChoiceCase{"chose_missing_platforms_then_one_there", "nosuch;offscreen", "", "", false,
                   false, false, std::nullopt, std::nullopt},
        ChoiceCase{"chose_only_missing_platforms", "nosuch:x=1;other", ":3", "", true, false, false,
                   std::nullopt, "Qt has no platform \"nosuch:x=1;other\""}),
    orvel::testing::CaseName());

// The probes of the real environment: a socket that nothing listens on is no display.
TEST(ReadDisplaySetting, FindsNoCompositorOnAStaleSocket) {
    // A relative WAYLAND_DISPLAY is looked up in this directory, so a missing directory makes sure
    // that no running compositor can answer.
    ScopedVariable runtime("XDG_RUNTIME_DIR", "/nonexistent");
    ScopedVariable wayland("WAYLAND_DISPLAY", "wayland-gone");
    ScopedVariable platform("QT_QPA_PLATFORM", nullptr);
    const DisplaySetting setting = ReadDisplaySetting();
    EXPECT_EQ(setting.waylandDisplay, "wayland-gone");
    EXPECT_FALSE(setting.waylandReachable());
}

TEST(ReadDisplaySetting, FindsNoXServerOnAStaleSocket) {
    // An absolute socket path that no X server listens on.
    ScopedVariable display("DISPLAY", "/nonexistent/orvel-test-socket:0");
    ScopedVariable platform("QT_QPA_PLATFORM", nullptr);
    const DisplaySetting setting = ReadDisplaySetting();
    EXPECT_EQ(setting.xDisplay, "/nonexistent/orvel-test-socket:0");
    EXPECT_FALSE(setting.xReachable());
}

// Debian's Qt brings its plugins for X, for no display at all and for a framebuffer.
TEST(ReadDisplaySetting, NamesQtsPlatformsByTheirPlugins) {
    const std::vector<std::string> installed = ReadDisplaySetting().installedPlatforms();
    for (const char* platform : {"xcb", "offscreen", "minimal", "linuxfb"}) {
        EXPECT_NE(std::ranges::find(installed, platform), installed.end()) << platform;
    }
}

TEST(ReadDisplaySetting, FindsTheWaylandPluginWhereQtLooksForIt) {
    // The process id keeps test runs that go on at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("orvel-plugins-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "platforms");
    // An empty file is enough, since the probe is expected to go by the file's presence and not to
    // load it.
    std::ofstream(folder / "platforms" / "libqwayland-generic.so") << "";
    {
        // The folder comes second, after one that does not exist, so the probe has to split the
        // list at the colon and carry on past a missing entry.
        ScopedVariable extra("QT_PLUGIN_PATH", ("/nonexistent:" + folder.string()).c_str());
        EXPECT_TRUE(ReadDisplaySetting().waylandPluginInstalled());
    }
    // The check above is an EXPECT, so a failure there still reaches this removal.
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace orvel
