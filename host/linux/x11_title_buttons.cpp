#include "x11_title_buttons.h"

#include <array>
#include <string>

#include "x11_properties.h"

namespace orvel {
namespace {

// The name that the window manager gives itself on its check window.
std::string WindowManagerName(xcb_ewmh_connection_t& ewmh, int screen) {
    const xcb_window_t check =
        OneWindow(&ewmh, xcb_ewmh_get_supporting_wm_check(&ewmh, ewmh.screens[screen]->root));
    if (check == XCB_WINDOW_NONE) {
        return {};
    }
    xcb_ewmh_get_utf8_strings_reply_t name{};
    if (xcb_ewmh_get_wm_name_reply(&ewmh, xcb_ewmh_get_wm_name(&ewmh, check), &name, nullptr) ==
        0) {
        return {};
    }
    std::string text(name.strings, name.strings_len);
    xcb_ewmh_get_utf8_strings_reply_wipe(&name);
    return text;
}

}  // namespace

void AskForCloseButtonOnly(xcb_ewmh_connection_t& ewmh, int screen, std::uint32_t window) {
    if (WindowManagerName(ewmh, screen) != "KWin") {
        return;
    }
    // Normal after it, for whoever does not know utility windows.
    std::array<xcb_atom_t, 2> types{ewmh._NET_WM_WINDOW_TYPE_UTILITY,
                                    ewmh._NET_WM_WINDOW_TYPE_NORMAL};
    xcb_ewmh_set_wm_window_type(&ewmh, window, static_cast<std::uint32_t>(types.size()),
                                types.data());
    xcb_flush(ewmh.connection);
}

}  // namespace orvel
