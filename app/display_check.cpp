#include "display_check.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <string_view>

namespace orvel {
namespace {

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// Whether Qt will connect to an X server: X is chosen, or nothing is and there is no Wayland.
bool TalksToX() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const std::string_view chosen = platform != nullptr ? platform : "";
    if (!chosen.empty()) {
        return chosen == "xcb";
    }
    return !IsSet("WAYLAND_DISPLAY");
}

}  // namespace

void PreferX11WhereAvailable() {
    if (!IsSet("QT_QPA_PLATFORM") && IsSet("WAYLAND_DISPLAY") && IsSet("DISPLAY")) {
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    }
}

void PreferSocketRepaints() {
    if (std::getenv("QT_XCB_NO_MITSHM") == nullptr) {
        setenv("QT_XCB_NO_MITSHM", "1", 1);
    }
}

std::optional<std::string> MissingDisplay() {
    if (!TalksToX()) {
        return std::nullopt;
    }
    if (!IsSet("DISPLAY")) {
        return "orvel: there is no display to open the window on (DISPLAY is not set)";
    }
    return std::nullopt;
}

std::optional<std::string> UnreachableDisplay() {
    if (const auto missing = MissingDisplay(); missing || !TalksToX()) {
        return missing;
    }
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool reached = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    if (!reached) {
        return std::string("orvel: cannot reach the X display ") + std::getenv("DISPLAY");
    }
    return std::nullopt;
}

}  // namespace orvel
