/*
 * Gives the tests a connection of their own to the X server, through which they act on windows and
 * see what the server and the window manager made of it. Requests that only change something are
 * queued and flushed, while those that ask something wait for the reply, which XcbOwned holds.
 * Everything hangs on the one connection and its first screen, so Ok must be true before a window
 * is created or the root is used. A failed reply comes back as an empty or none value and not as a
 * test failure.
 */
#pragma once

// The tests' own X client: it makes windows, reads and sets their properties, plays a pager or a
// window manager with client messages, and collects the events that the X server sends it.

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "xcb_owned.h"

namespace orvel::testing {

// The defaulted comparison covers all four fields, so tests can compare places and sizes in one
// step.
struct Geometry {
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    bool operator==(const Geometry&) const = default;
};

// Lets a failed expectation show readable values: a window of 160 by 140 at 100, 100 prints as
// 160x140+100+100.
inline std::ostream& operator<<(std::ostream& out, const Geometry& g) {
    return out << g.width << "x" << g.height << "+" << g.x << "+" << g.y;
}

struct WindowOptions {
    const char* name = "window";
    bool above = false;
    bool overrideRedirect = false;
    // WM_CLASS's class name, where the window has one.
    const char* windowClass = nullptr;
};

// What the program's own windows carry.
constexpr const char* kOwnClass = "Orvel";

// The test's own X client.
class Client {
  public:
    // With null as the display name, xcb takes it from DISPLAY. xcb_connect returns an object even
    // when it fails, so the destructor disconnects in either case.
    Client() : connection_(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(connection_) != 0) {
            // This marks the test as failed but does not end it; screen_ stays null, and the test
            // has to stop itself by asking Ok.
            ADD_FAILURE() << "no X server: run this through with-desktop.sh";
            return;
        }
        // The screen belongs to the connection's setup data, so it is not freed here and is valid
        // until the disconnect.
        screen_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    }
    ~Client() { xcb_disconnect(connection_); }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    bool Ok() const { return screen_ != nullptr; }
    xcb_connection_t* Connection() const { return connection_; }
    xcb_window_t Root() const { return screen_->root; }

    // The 0 asks the server to make the atom if it does not exist yet, so a new name is no error.
    // Each call is a round trip.
    xcb_atom_t Atom(std::string_view name) {
        const XcbOwned<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
            connection_,
            xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(name.size()), name.data()),
            nullptr));
        return reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }

    // The client picks the id itself, so it can be returned before the server has handled the
    // request. The window is not shown until Map.
    xcb_window_t Create(const WindowOptions& options, std::int16_t x = 100, std::int16_t y = 100) {
        const xcb_window_t window = xcb_generate_id(connection_);
        // The values must stand in the order of their mask bits, lowest first: background,
        // override-redirect, event mask. The event mask makes the window's own mapping, moving and
        // resizing turn up in Events.
        const std::array<std::uint32_t, 3> values{screen_->white_pixel,
                                                  options.overrideRedirect ? 1U : 0U,
                                                  XCB_EVENT_MASK_STRUCTURE_NOTIFY};
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, Root(), x, y, 160, 140, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen_->root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK,
                          values.data());
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME,
                            XCB_ATOM_STRING, 8,
                            static_cast<std::uint32_t>(std::strlen(options.name)), options.name);
        if (options.windowClass != nullptr) {
            // WM_CLASS is two strings, instance and class, each closed by a zero. The size has to
            // come from the string object, as strlen would stop at the first zero: with the class
            // "Orvel" it is 12 bytes.
            std::string both = std::string("orvel") + '\0' + options.windowClass + '\0';
            xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS,
                                XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(both.size()),
                                both.data());
        }
        if (options.above) {
            // As a toolkit sets it before the first map.
            SetList(window, Atom("_NET_WM_STATE"), XCB_ATOM_ATOM, {Atom("_NET_WM_STATE_ABOVE")});
        }
        return window;
    }

    // The flush also sends whatever Create left in the queue.
    void Map(xcb_window_t window) {
        xcb_map_window(connection_, window);
        xcb_flush(connection_);
    }

    // Replaces the whole property. An empty list leaves it in place with no values; it does not
    // delete it.
    void SetList(xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                 const std::vector<std::uint32_t>& values) {
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, property, type, 32,
                            static_cast<std::uint32_t>(values.size()), values.data());
        xcb_flush(connection_);
    }

    void SetText(xcb_window_t window, xcb_atom_t property, xcb_atom_t type, std::string_view text) {
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, property, type, 8,
                            static_cast<std::uint32_t>(text.size()), text.data());
        xcb_flush(connection_);
    }

    // Gives an empty list when the property is missing, when its type is not the one asked for, or
    // when its items are not 32 bits wide.
    std::vector<std::uint32_t> List(xcb_window_t window, std::string_view property,
                                    xcb_atom_t type) {
        const XcbOwned<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            connection_,
            xcb_get_property(connection_, 0, window, Atom(property), type, 0, 1U << 16), nullptr));
        if (reply == nullptr || reply->format != 32) {
            return {};
        }
        const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
        // The length is in bytes, so 12 bytes are 3 values. They are copied into the vector
        // because the reply is freed on return.
        const auto count = static_cast<std::size_t>(xcb_get_property_value_length(reply.get())) / 4;
        return {values, values + count};
    }

    // The window manager keeps this list, so without one that does so it is empty.
    std::vector<xcb_window_t> Stacking() {
        return List(Root(), "_NET_CLIENT_LIST_STACKING", XCB_ATOM_WINDOW);
    }

    xcb_window_t Active() {
        const std::vector<std::uint32_t> active =
            List(Root(), "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW);
        return active.empty() ? xcb_window_t{XCB_WINDOW_NONE} : active.front();
    }

    // Children of the root, bottom to top.
    std::vector<xcb_window_t> Children() {
        // These are direct children only: a window that the manager has put into a frame appears
        // here as that frame, not under its own id.
        const XcbOwned<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(connection_, xcb_query_tree(connection_, Root()), nullptr));
        if (tree == nullptr) {
            return {};
        }
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        return {children, children + xcb_query_tree_children_length(tree.get())};
    }

    xcb_window_t Focus() {
        const XcbOwned<xcb_get_input_focus_reply_t> reply(
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
        return reply != nullptr ? reply->focus : xcb_window_t{XCB_WINDOW_NONE};
    }

    // Where the window is on the screen and how large, frame or not.
    Geometry OnScreen(xcb_window_t window) {
        const XcbOwned<xcb_get_geometry_reply_t> size(
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
        // The position in the geometry reply is relative to the parent, which may be a frame.
        // Translating the window's corner 0, 0 to the root gives the true place on the screen.
        const XcbOwned<xcb_translate_coordinates_reply_t> place(xcb_translate_coordinates_reply(
            connection_, xcb_translate_coordinates(connection_, window, Root(), 0, 0), nullptr));
        // A window that has gone gives all zeros, which a test could take for a real place.
        if (size == nullptr || place == nullptr) {
            return {};
        }
        return {place->dst_x, place->dst_y, size->width, size->height};
    }

    // The message goes to the root with the substructure masks so that the window manager receives
    // it; the window it is about is named only inside the message.
    void SendToRoot(xcb_window_t window, std::string_view type, std::array<std::uint32_t, 5> data) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = Atom(type);
        std::ranges::copy(data, message.data.data32);
        xcb_send_event(connection_, 0, Root(),
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(connection_);
    }

    // Raises and focuses the window as a pager or a click would.
    void Activate(xcb_window_t window) {
        // The leading 2 presents the request as coming from a pager, not from an ordinary
        // application, which a window manager may treat differently.
        SendToRoot(window, "_NET_ACTIVE_WINDOW", {2, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0});
    }

    // The mask replaces the one this client had on the window, so STRUCTURE_NOTIFY from Create is
    // lost unless it is passed again. The checked request waits for the server's verdict, and a
    // refusal gives false.
    bool Select(xcb_window_t window, std::uint32_t mask) {
        const XcbOwned<xcb_generic_error_t> error(xcb_request_check(
            connection_,
            xcb_change_window_attributes_checked(connection_, window, XCB_CW_EVENT_MASK, &mask)));
        return error == nullptr;
    }

    // Every event the X server has sent so far: the round trip makes sure that all of them are in.
    std::vector<XcbOwned<xcb_generic_event_t>> Events() {
        // The answer itself is not used: events sent before it are already in xcb's queue once it
        // arrives, so the loop below can poll without waiting.
        Focus();
        std::vector<XcbOwned<xcb_generic_event_t>> events;
        // Polling gives null once the queue is empty. Errors of unchecked requests come out here
        // too, with a response type of 0.
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            events.emplace_back(event);
        }
        return events;
    }

  private:
    xcb_connection_t* connection_;
    const xcb_screen_t* screen_ = nullptr;
};

}  // namespace orvel::testing
