#pragma once

// The stacking order as the X server itself keeps it, among the root window's children: what there
// is to go by where no window manager keeps a stacking list.

#include <cstdint>
#include <optional>
#include <vector>

struct xcb_connection_t;

namespace orvel {

struct TreeStanding {
    // The root's children, bottom to top.
    std::vector<std::uint32_t> order;
    // Those above our window, or above the frame that holds it, that are on screen and that the
    // window manager did not leave to themselves: bottom to top.
    std::vector<std::uint32_t> covering;
};

// Nothing while the window, or what holds it, is not among the root's children or not viewable.
std::optional<TreeStanding> ReadTreeStanding(xcb_connection_t* connection, std::uint32_t root,
                                             std::uint32_t window);

// The root's child that holds the window, however often a window manager has wrapped it: what it
// restacks.
std::uint32_t TopLevelAncestor(xcb_connection_t* connection, std::uint32_t root,
                               std::uint32_t window);

}  // namespace orvel
