#include "x11_competitors.h"

#include <xcb/xcb_icccm.h>

#include <algorithm>
#include <array>
#include <iterator>

#include "x11_properties.h"

namespace orvel {

std::vector<std::uint32_t> X11Competitors::Among(xcb_ewmh_connection_t* ewmh, std::uint32_t ours,
                                                 const std::vector<std::uint32_t>& windows) {
    if (windows.empty()) {
        return {};
    }
    // Windows that come and go above the others by design, or that the window manager keeps above
    // every application window whatever it is asked: fighting them would only hide a menu or
    // repeat a refused request on every change.
    const std::array tolerated{ewmh->_NET_WM_WINDOW_TYPE_DOCK,
                               ewmh->_NET_WM_WINDOW_TYPE_NOTIFICATION,
                               ewmh->_NET_WM_WINDOW_TYPE_TOOLTIP,
                               ewmh->_NET_WM_WINDOW_TYPE_POPUP_MENU,
                               ewmh->_NET_WM_WINDOW_TYPE_DROPDOWN_MENU,
                               ewmh->_NET_WM_WINDOW_TYPE_COMBO,
                               ewmh->_NET_WM_WINDOW_TYPE_DND};
    // All requests first, then all replies: one round trip for the lot.
    std::optional<xcb_get_property_cookie_t> ownClassCookie;
    if (!ownClass_ || ownClass_->empty()) {
        ownClassCookie = xcb_icccm_get_wm_class(ewmh->connection, ours);
    }
    struct Asked {
        std::uint32_t window;
        xcb_get_property_cookie_t type;
        xcb_get_property_cookie_t windowClass;
    };
    std::vector<Asked> asked;
    for (const std::uint32_t window : windows) {
        if (!competes_.contains(window)) {
            asked.push_back({window, xcb_ewmh_get_wm_window_type(ewmh, window),
                             xcb_icccm_get_wm_class(ewmh->connection, window)});
        }
    }
    if (ownClassCookie) {
        ownClass_ = ClassReply(ewmh->connection, *ownClassCookie);
    }
    // Every reply is collected, so that none is left queued.
    std::unordered_map<std::uint32_t, bool> unsettled;
    for (const Asked& window : asked) {
        const bool toleratedType = ListsAnyOf(ewmh, window.type, tolerated);
        const std::string windowClass = ClassReply(ewmh->connection, window.windowClass);
        // Another window of this program: between the two the order is left as it is, or they
        // would put each other back on top on every look, without end.
        const bool sibling = !ownClass_->empty() && windowClass == *ownClass_;
        const bool competes = !toleratedType && !sibling;
        // Until both classes are known, the window is asked about again at the next look.
        if (!ownClass_->empty() && !windowClass.empty()) {
            competes_.emplace(window.window, competes);
        } else {
            unsettled.emplace(window.window, competes);
        }
    }
    std::vector<std::uint32_t> competitors;
    std::ranges::copy_if(windows, std::back_inserter(competitors), [&](std::uint32_t window) {
        const auto known = competes_.find(window);
        return known != competes_.end() ? known->second : unsettled.at(window);
    });
    return competitors;
}

void X11Competitors::KeepOnly(const std::vector<std::uint32_t>& listed) {
    std::erase_if(competes_, [&listed](const auto& known) {
        return std::ranges::find(listed, known.first) == listed.end();
    });
}

}  // namespace orvel
