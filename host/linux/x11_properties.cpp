#include "x11_properties.h"

#include <xcb/xcb_icccm.h>

#include <algorithm>
#include <string_view>
#include <tuple>

#include "xcb_owned.h"

namespace orvel {

std::optional<std::vector<std::uint32_t>> Windows(xcb_ewmh_connection_t* ewmh,
                                                  xcb_get_property_cookie_t cookie) {
    xcb_ewmh_get_windows_reply_t reply{};
    if (xcb_ewmh_get_windows_reply(ewmh, cookie, &reply, nullptr) == 0) {
        return std::nullopt;
    }
    std::vector<std::uint32_t> windows(reply.windows, reply.windows + reply.windows_len);
    xcb_ewmh_get_windows_reply_wipe(&reply);
    return windows;
}

xcb_window_t OneWindow(xcb_ewmh_connection_t* ewmh, xcb_get_property_cookie_t cookie) {
    xcb_window_t window = XCB_WINDOW_NONE;
    return xcb_ewmh_get_window_reply(ewmh, cookie, &window, nullptr) != 0
               ? window
               : xcb_window_t{XCB_WINDOW_NONE};
}

bool ListsAnyOf(xcb_ewmh_connection_t* ewmh, xcb_get_property_cookie_t cookie,
                std::span<const std::uint32_t> wanted) {
    xcb_ewmh_get_atoms_reply_t reply{};
    if (xcb_ewmh_get_atoms_reply(ewmh, cookie, &reply, nullptr) == 0) {
        return false;
    }
    const bool any = std::any_of(
        reply.atoms, reply.atoms + reply.atoms_len,
        [wanted](std::uint32_t atom) { return std::ranges::find(wanted, atom) != wanted.end(); });
    xcb_ewmh_get_atoms_reply_wipe(&reply);
    return any;
}

std::string ClassReply(xcb_connection_t* connection, xcb_get_property_cookie_t cookie) {
    XcbOwned<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection, cookie, nullptr));
    if (reply == nullptr) {
        return {};
    }
    // The instance name, a zero, the class name and another zero. The library reads the class
    // from after the first zero up to the next, past the value's end where either is missing:
    // such a value names no class here.
    const std::string_view value(
        static_cast<const char*>(xcb_get_property_value(reply.get())),
        static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
    if (value.size() < 2 || value.back() != '\0' || value.find('\0') == value.size() - 1) {
        return {};
    }
    xcb_icccm_get_wm_class_reply_t names{};
    if (xcb_icccm_get_wm_class_from_reply(&names, reply.get()) == 0) {
        return {};
    }
    // Now the library's to free.
    std::ignore = reply.release();
    std::string windowClass(names.class_name);
    xcb_icccm_get_wm_class_reply_wipe(&names);
    return windowClass;
}

}  // namespace orvel
