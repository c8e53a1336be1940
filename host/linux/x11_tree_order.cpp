#include "x11_tree_order.h"

#include <xcb/xcb.h>

#include <algorithm>

#include "xcb_owned.h"

namespace orvel {

std::optional<TreeStanding> ReadTreeStanding(xcb_connection_t* connection, std::uint32_t root,
                                             std::uint32_t window) {
    // Children of the root, bottom to top.
    const XcbOwned<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr));
    if (tree == nullptr) {
        return std::nullopt;
    }
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const auto count = static_cast<std::size_t>(xcb_query_tree_children_length(tree.get()));
    const xcb_window_t* const end = children + count;
    TreeStanding standing;
    standing.order.assign(children, end);

    // Our window, or the frame that holds it under a window manager that keeps no stacking list.
    xcb_window_t topLevel = window;
    const xcb_window_t* ours = std::find(children, end, topLevel);
    while (ours == end) {
        const XcbOwned<xcb_query_tree_reply_t> up(
            xcb_query_tree_reply(connection, xcb_query_tree(connection, topLevel), nullptr));
        if (up == nullptr || up->parent == XCB_WINDOW_NONE) {
            return std::nullopt;
        }
        if (up->parent == root) {
            // Reparented since the tree above was read; the next event brings another look.
            return std::nullopt;
        }
        topLevel = up->parent;
        ours = std::find(children, end, topLevel);
    }

    std::vector<xcb_get_window_attributes_cookie_t> cookies;
    cookies.reserve(static_cast<std::size_t>(end - ours));
    for (const xcb_window_t* above = ours; above != end; ++above) {
        cookies.push_back(xcb_get_window_attributes(connection, *above));
    }
    bool ownViewable = false;
    for (std::size_t i = 0; i < cookies.size(); ++i) {
        const XcbOwned<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(connection, cookies[i], nullptr));
        const bool viewable =
            attributes != nullptr && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        if (i == 0) {
            ownViewable = viewable;
            continue;
        }
        // Menus and tooltips (override-redirect) are left above; input-only windows are invisible.
        if (viewable && attributes->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT &&
            attributes->override_redirect == 0) {
            standing.covering.push_back(ours[i]);
        }
    }
    if (!ownViewable) {
        return std::nullopt;
    }
    return standing;
}

std::uint32_t TopLevelAncestor(xcb_connection_t* connection, std::uint32_t root,
                               std::uint32_t window) {
    for (int depth = 0; depth < 8; ++depth) {
        const XcbOwned<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
        if (tree == nullptr || tree->parent == root || tree->parent == XCB_WINDOW_NONE) {
            break;
        }
        window = tree->parent;
    }
    return window;
}

}  // namespace orvel
