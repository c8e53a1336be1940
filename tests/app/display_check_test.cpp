#include "display_check.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <ostream>
#include <string>

#include "case_name.h"

namespace orvel {
namespace {

// Sets or clears one variable for the length of a test, and puts back what was there.
class ScopedVariable {
  public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = getenv(name)) {
            old_ = old;
        }
        Set(value);
    }
    ~ScopedVariable() { Set(old_ ? old_->c_str() : nullptr); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

  private:
    void Set(const char* value) {
        if (value != nullptr) {
            setenv(name_, value, 1);
        } else {
            unsetenv(name_);
        }
    }

    const char* name_;
    std::optional<std::string> old_;
};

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
    ScopedVariable chosen("QT_XCB_NO_MITSHM", "0");
    PreferSocketRepaints();
    EXPECT_EQ(Variable("QT_XCB_NO_MITSHM"), "0");
}

struct PlatformCase {
    const char* name;
    const char* platform;
    const char* wayland;
    const char* display;
    std::optional<std::string> chosen;
};

// CTest lists a case by its name rather than by its bytes.
void PrintTo(const PlatformCase& c, std::ostream* out) {
    *out << c.name;
}

class PreferX11 : public ::testing::TestWithParam<PlatformCase> {};

TEST_P(PreferX11, PicksXWaylandOnlyWhereBothAreThere) {
    const PlatformCase& c = GetParam();
    ScopedVariable platform("QT_QPA_PLATFORM", c.platform);
    ScopedVariable wayland("WAYLAND_DISPLAY", c.wayland);
    ScopedVariable display("DISPLAY", c.display);
    PreferX11WhereAvailable();
    EXPECT_EQ(Variable("QT_QPA_PLATFORM"), c.chosen);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PreferX11,
    ::testing::Values(PlatformCase{"both", nullptr, "wayland-0", ":7", "xcb"},
                      PlatformCase{"wayland_only", nullptr, "wayland-0", nullptr, std::nullopt},
                      PlatformCase{"x_only", nullptr, nullptr, ":7", std::nullopt},
                      PlatformCase{"users_choice", "wayland", "wayland-0", ":7", "wayland"}),
    orvel::testing::CaseName());

TEST(MissingDisplay, SaysSoInOneLineWithoutDisplay) {
    ScopedVariable platform("QT_QPA_PLATFORM", nullptr);
    ScopedVariable wayland("WAYLAND_DISPLAY", nullptr);
    ScopedVariable display("DISPLAY", nullptr);
    const std::optional<std::string> missing = MissingDisplay();
    ASSERT_TRUE(missing.has_value());
    EXPECT_EQ(missing->find('\n'), std::string::npos);
    EXPECT_NE(missing->find("DISPLAY"), std::string::npos);
}

TEST(MissingDisplay, LeavesANamedDisplayToQtsOwnConnection) {
    ScopedVariable platform("QT_QPA_PLATFORM", nullptr);
    ScopedVariable wayland("WAYLAND_DISPLAY", nullptr);
    ScopedVariable display("DISPLAY", "/nonexistent/orvel-test-socket:0");
    EXPECT_EQ(MissingDisplay(), std::nullopt);
}

struct ReachCase {
    const char* name;
    const char* platform;
    const char* display;
    // What the line says, or nothing for no line.
    std::optional<std::string> says;
};

void PrintTo(const ReachCase& c, std::ostream* out) {
    *out << c.name;
}

class UnreachableDisplayTest : public ::testing::TestWithParam<ReachCase> {};

TEST_P(UnreachableDisplayTest, SaysWhyInOneLine) {
    const ReachCase& c = GetParam();
    ScopedVariable platform("QT_QPA_PLATFORM", c.platform);
    ScopedVariable wayland("WAYLAND_DISPLAY", nullptr);
    ScopedVariable display("DISPLAY", c.display);
    const std::optional<std::string> unreachable = UnreachableDisplay();
    ASSERT_EQ(unreachable.has_value(), c.says.has_value());
    if (unreachable) {
        EXPECT_NE(unreachable->find(*c.says), std::string::npos) << *unreachable;
        EXPECT_EQ(unreachable->find('\n'), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, UnreachableDisplayTest,
    ::testing::Values(
        // An absolute socket path that no X server listens on.
        ReachCase{"no_server", nullptr, "/nonexistent/orvel-test-socket:0",
                  "cannot reach the X display /nonexistent/orvel-test-socket:0"},
        ReachCase{"none_named", nullptr, nullptr, "DISPLAY is not set"},
        ReachCase{"x_chosen_none_named", "xcb", nullptr, "DISPLAY is not set"},
        ReachCase{"other_platform", "offscreen", "/nonexistent/orvel-test-socket:0", std::nullopt}),
    orvel::testing::CaseName());

}  // namespace
}  // namespace orvel
