#include "x11_stacking.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "ewmh_connection.h"
#include "x11_lost.h"
#include "x11_properties.h"
#include "x11_tree_order.h"

namespace orvel {
namespace {

// Long enough for a window manager to act on a request, short enough to tell the user soon.
constexpr std::chrono::seconds kRestackGrace{1};
// A window manager that focuses the window it restacks does so as it restacks it; the user's own
// click on the window this soon after another window came above it is all but unheard of.
constexpr std::chrono::milliseconds kFocusTakenWithin{500};

}  // namespace

X11Stacking::X11Stacking(std::uint32_t window, RootProperties rootProperties)
    : window_(window), rootProperties_(rootProperties) {
    int screenNumber = 0;
    connection_ = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection_) != 0) {
        xcb_disconnect(connection_);
        connection_ = nullptr;
        std::fputs("orvel: cannot reach the X server, the window will not stay on top\n", stderr);
        return;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    for (; screen_ < screenNumber && screens.rem > 1; ++screen_) {
        xcb_screen_next(&screens);
    }
    root_ = screens.data->root;

    // Selected before anything is read, so that no change can fall between a read and its event.
    ListenToTheRoot(false);
    // Our own window's state, which a window manager may mark as demanding attention, and its
    // move into a frame of a window manager's, or out of it.
    const std::uint32_t ownMask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, window_, XCB_CW_EVENT_MASK, &ownMask);
    atoms_ = std::make_unique<EwmhConnection>(connection_);
    ewmh_ = atoms_->Get();
    if (ewmh_ == nullptr) {
        return;
    }
    WatchWindowManager();
    // The window may have been framed before we listened for it.
    WatchFrame();
}

void X11Stacking::ListenToTheRoot(bool managed) {
    if (wm_.rootListenedFor == managed) {
        return;
    }
    wm_.rootListenedFor = managed;
    // With a window manager its stacking list tells every change of the order, and each restack
    // of every top-level window would wake each of these programs for nothing; without one, those
    // restacks are all there is. Substructure notify, never redirect: that one belongs to the
    // window manager.
    std::uint32_t mask = XCB_EVENT_MASK_NO_EVENT;
    if (rootProperties_ == RootProperties::kListenedTo) {
        mask |= XCB_EVENT_MASK_PROPERTY_CHANGE;
    }
    if (!managed) {
        mask |= XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    }
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
}

void X11Stacking::WatchFrame() {
    frame_ = TopLevelAncestor(connection_, root_, window_);
    if (frame_ != window_) {
        // Its restacks, which show that the window manager has carried out a request.
        const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, frame_, XCB_CW_EVENT_MASK, &mask);
    }
}

X11Stacking::~X11Stacking() {
    if (connection_ != nullptr) {
        xcb_disconnect(connection_);
    }
}

int X11Stacking::FileDescriptor() const {
    return connection_ != nullptr ? xcb_get_file_descriptor(connection_) : -1;
}

bool X11Stacking::Broken() {
    if (connection_ == nullptr || broken_) {
        return true;
    }
    // The atoms are missing only where the connection broke while they were asked for.
    if (xcb_connection_has_error(connection_) == 0 && ewmh_ != nullptr) {
        return false;
    }
    // Kept until destruction, so that a notifier still watching the socket never sees its number
    // handed to another file.
    broken_ = true;
    lost_ = true;
    // The toolkit's own connection to the same server is gone too: there is no window left.
    SayXServerLost();
    return true;
}

void X11Stacking::HandleEvents() {
    if (Broken()) {
        return;
    }
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        TakeEvent(static_cast<std::uint8_t>(event->response_type & 0x7f), event);
        std::free(event);
    }
    // The round trips of a look read whatever came meanwhile into the library's queue, which the
    // socket no longer announces: it is taken in, and looked at, before returning.
    do {
        Look();
    } while (TakeQueuedEvents());
    Broken();
}

bool X11Stacking::TakeQueuedEvents() {
    if (Broken()) {
        return false;
    }
    bool any = false;
    while (xcb_generic_event_t* event = xcb_poll_for_queued_event(connection_)) {
        TakeEvent(static_cast<std::uint8_t>(event->response_type & 0x7f), event);
        std::free(event);
        any = true;
    }
    return any;
}

std::optional<std::chrono::steady_clock::time_point> X11Stacking::LookAgainAt() const {
    if (!wm_.unconfirmedSince) {
        return std::nullopt;
    }
    return *wm_.unconfirmedSince + kRestackGrace;
}

void X11Stacking::WindowManagerChanged() {
    // Its ways with our requests, the windows it listed and how the root is listened to for it
    // hold nothing for the next one.
    wm_ = {};
    wmChanged_ = true;
    changed_ = true;
}

void X11Stacking::WatchWindowManager() {
    wm_.check = XCB_WINDOW_NONE;
    const xcb_window_t check = OneWindow(ewmh_, xcb_ewmh_get_supporting_wm_check(ewmh_, root_));
    if (check == XCB_WINDOW_NONE) {
        return;
    }
    // Selected before its own property is read, so that its end cannot fall between the two. A
    // window already gone answers with an error, which the event loop passes over.
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, check, XCB_CW_EVENT_MASK, &mask);
    const xcb_window_t own = OneWindow(ewmh_, xcb_ewmh_get_supporting_wm_check(ewmh_, check));
    if (own == check) {
        wm_.check = check;
    }
}

void X11Stacking::TakeEvent(std::uint8_t type, const void* event) {
    switch (type) {
        case XCB_PROPERTY_NOTIFY: {
            const auto* property = static_cast<const xcb_property_notify_event_t*>(event);
            if (property->window == window_ && property->atom == ewmh_->_NET_WM_STATE) {
                ownStateChanged_ = true;
            }
            if (property->window == root_) {
                TakeRootPropertyChange(property->atom);
            }
            break;
        }
        case XCB_CONFIGURE_NOTIFY: {
            // The X server restacking our frame proves that a restack was carried out, even when
            // another window rises again before the next look and the order reads as before. Not
            // a window manager's own account of our window's place, which it may send after every
            // request, carried out or not.
            const auto* configure = static_cast<const xcb_configure_notify_event_t*>(event);
            const bool sent = (configure->response_type & 0x80) != 0;
            if (wm_.unconfirmedSince && configure->window == frame_ && !sent) {
                wm_.restackCarriedOut = true;
                // The order that a look found ours below in may have come over another connection
                // after this restack, before this event: looked at again.
                if (wm_.belowSinceAsked) {
                    changed_ = true;
                }
            }
            if (!wm_.managed) {
                changed_ = true;
            }
            break;
        }
        case XCB_MAP_NOTIFY:
        case XCB_CIRCULATE_NOTIFY:
            // With a window manager these come for every move of every frame, and its stacking
            // list already tells whether the order changed.
            if (!wm_.managed) {
                changed_ = true;
            }
            break;
        case XCB_DESTROY_NOTIFY: {
            const auto* destroy = static_cast<const xcb_destroy_notify_event_t*>(event);
            if (wm_.check != XCB_WINDOW_NONE && destroy->window == wm_.check) {
                // The window manager has died: from now on the X server alone keeps the order,
                // whatever the properties it left behind say.
                WindowManagerChanged();
            }
            break;
        }
        case XCB_REPARENT_NOTIFY: {
            const auto* reparent = static_cast<const xcb_reparent_notify_event_t*>(event);
            if (reparent->window == window_) {
                WatchFrame();
            }
            // A window manager starting or leaving.
            changed_ = true;
            break;
        }
        default:
            // Errors land here too, such as a request about a window destroyed meanwhile.
            break;
    }
}

void X11Stacking::TakeRootPropertyChange(std::uint32_t atom) {
    if (ewmh_ == nullptr) {
        return;
    }
    if (atom == ewmh_->_NET_SUPPORTED) {
        wm_.restackSupported.reset();
        changed_ = true;
    } else if (atom == ewmh_->_NET_SUPPORTING_WM_CHECK) {
        // A window manager starting, or leaving in good order.
        WindowManagerChanged();
    } else if (atom == ewmh_->_NET_CLIENT_LIST_STACKING) {
        changed_ = true;
    } else if (atom == ewmh_->_NET_ACTIVE_WINDOW && wm_.unconfirmedSince) {
        wm_.activeChanged = true;
    }
}

void X11Stacking::Look() {
    if (Broken()) {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    TakeNews(now);
    // A refused restack brings no event at all, so it is looked at once more when its grace ends.
    const bool graceOver = wm_.unconfirmedSince && now - *wm_.unconfirmedSince >= kRestackGrace;
    if (!std::exchange(changed_, false) && !graceOver) {
        return;
    }
    std::vector<std::uint32_t> order;
    std::vector<std::uint32_t> competitors;
    if (ReadOrder(order, competitors) != Verdict::kBelow || wm_.restackTakesFocus) {
        wm_.unconfirmedSince.reset();
        wm_.askedAgainst.clear();
        return;
    }
    // Asked already against these very windows: whatever else moves meanwhile brings no new
    // request. The program's other windows move too, each coming above the same competitors; a
    // window that answered each of their restacks with one of its own would feed the window
    // manager's queue faster than it empties it, for good. Nor does a window manager that rewrites
    // its list unchanged after each request draw one.
    if (competitors == wm_.askedAgainst && !wm_.restackCarriedOut) {
        wm_.belowSinceAsked = true;
        if (graceOver) {
            SayRefused();
        }
        return;
    }
    wm_.activeBeforeRestack = ActiveWindow();
    Restack(order);
    wm_.restackCarriedOut = false;
    wm_.belowSinceAsked = false;
    wm_.askedAgainst = std::move(competitors);
    wm_.unconfirmedSince = now;
}

void X11Stacking::TakeNews(std::chrono::steady_clock::time_point now) {
    if (std::exchange(wmChanged_, false)) {
        WatchWindowManager();
    }
    if (std::exchange(ownStateChanged_, false)) {
        AskForNoAttention();
    }
    if (std::exchange(wm_.activeChanged, false)) {
        GiveBackAFocusTaken(now);
    }
}

X11Stacking::Verdict X11Stacking::ReadOrder(std::vector<std::uint32_t>& order,
                                            std::vector<std::uint32_t>& competitors) {
    ++stackingReads_;
    std::optional<std::vector<std::uint32_t>> stacking;
    if (wm_.check != XCB_WINDOW_NONE) {
        stacking = Windows(ewmh_, xcb_ewmh_get_client_list_stacking(ewmh_, screen_));
    }
    // Before the tree is read, where there is no list.
    ListenToTheRoot(stacking.has_value());
    wm_.managed = stacking.has_value();
    Verdict verdict = Verdict::kAbsent;
    if (stacking) {
        order = std::move(*stacking);
        verdict = CheckWithWindowManager(order, competitors);
    } else {
        verdict = CheckWithoutWindowManager(order, competitors);
    }
    // A window that has gone may hand its id to a new one.
    wm_.competitors.KeepOnly(order);
    return verdict;
}

void X11Stacking::SayRefused() {
    wm_.unconfirmedSince.reset();
    if (!saidRefused_) {
        saidRefused_ = true;
        std::fputs(
            "orvel: the window manager did not put the window back on top, other windows may "
            "cover it\n",
            stderr);
    }
}

void X11Stacking::AskForNoAttention() {
    const std::array demands{ewmh_->_NET_WM_STATE_DEMANDS_ATTENTION};
    if (!ListsAnyOf(ewmh_, xcb_ewmh_get_wm_state(ewmh_, window_), demands)) {
        return;
    }
    // A window shown without taking the focus is marked so by some window managers (KWin) until
    // it is clicked, which makes its taskbar entry ask for the user for no reason: the timer
    // never needs the user's attention from the window manager.
    xcb_ewmh_request_change_wm_state(ewmh_, screen_, window_, XCB_EWMH_WM_STATE_REMOVE,
                                     demands.front(), XCB_ATOM_NONE,
                                     XCB_EWMH_CLIENT_SOURCE_TYPE_NORMAL);
    xcb_flush(connection_);
}

std::uint32_t X11Stacking::ActiveWindow() {
    return OneWindow(ewmh_, xcb_ewmh_get_active_window(ewmh_, screen_));
}

void X11Stacking::GiveBackAFocusTaken(std::chrono::steady_clock::time_point now) {
    if (!wm_.unconfirmedSince || now - *wm_.unconfirmedSince > kFocusTakenWithin ||
        wm_.activeBeforeRestack == XCB_WINDOW_NONE || wm_.activeBeforeRestack == window_ ||
        ActiveWindow() != window_) {
        return;
    }
    // Keeping the user's focus comes before staying on top: this window manager activates what
    // it restacks, so the window asks no more, and the window the user was in gets its focus back.
    // Asked as a pager asks, which a window manager obeys without second-guessing the
    // application's focus.
    wm_.restackTakesFocus = true;
    xcb_ewmh_request_change_active_window(ewmh_, screen_, wm_.activeBeforeRestack,
                                          XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER, XCB_CURRENT_TIME,
                                          window_);
    xcb_flush(connection_);
    std::fputs(
        "orvel: the window manager gives the window the focus whenever it comes back on top, so it "
        "no longer puts itself back on top; other windows may cover it\n",
        stderr);
}

X11Stacking::Verdict X11Stacking::CheckWithWindowManager(const std::vector<std::uint32_t>& stacking,
                                                         std::vector<std::uint32_t>& competitors) {
    // Bottom to top.
    const auto ours = std::ranges::find(stacking, window_);
    if (ours == stacking.end()) {
        return Verdict::kAbsent;
    }
    competitors =
        wm_.competitors.Among(ewmh_, window_, std::vector<std::uint32_t>(ours + 1, stacking.end()));
    return competitors.empty() ? Verdict::kOnTop : Verdict::kBelow;
}

X11Stacking::Verdict X11Stacking::CheckWithoutWindowManager(
    std::vector<std::uint32_t>& order, std::vector<std::uint32_t>& competitors) {
    std::optional<TreeStanding> standing = ReadTreeStanding(connection_, root_, window_);
    if (!standing) {
        return Verdict::kAbsent;
    }
    order = std::move(standing->order);
    competitors = wm_.competitors.Among(ewmh_, window_, standing->covering);
    return competitors.empty() ? Verdict::kOnTop : Verdict::kBelow;
}

void X11Stacking::Restack(const std::vector<std::uint32_t>& order) {
    if (wm_.managed && !wm_.restackSupported) {
        const std::array restackWindow{ewmh_->_NET_RESTACK_WINDOW};
        wm_.restackSupported =
            ListsAnyOf(ewmh_, xcb_ewmh_get_supported(ewmh_, screen_), restackWindow);
    }
    if (wm_.managed && *wm_.restackSupported) {
        // The request that the window manager is meant to obey even from an inactive client, sent
        // as a pager sends it.
        xcb_ewmh_request_restack_window(ewmh_, screen_, window_, XCB_WINDOW_NONE,
                                        XCB_STACK_MODE_ABOVE);
    } else if (wm_.managed && !order.empty()) {
        // Sent as the ICCCM has a client restack itself relative to a window that is no sibling of
        // its own: a window manager receives it as a request. Relative to the topmost window, it
        // raises the window without activating it; a plain raise (no sibling) is what some window
        // managers (xfwm4) take for a request to be focused too.
        xcb_configure_request_event_t request{};
        request.response_type = XCB_CONFIGURE_REQUEST;
        request.stack_mode = XCB_STACK_MODE_ABOVE;
        request.parent = root_;
        request.window = window_;
        request.sibling = order.back();
        request.value_mask = XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE;
        // The X server sends 32 bytes of every event, more than this one's fields take.
        std::array<char, 32> event{};
        std::memcpy(event.data(), &request, sizeof(request));
        xcb_send_event(connection_, 0, root_,
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       event.data());
    } else {
        // Without a window manager the X server carries it out at once.
        const std::uint32_t above = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(connection_, window_, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    }
    // Sent now, not whenever a later request happens to flush the buffer.
    xcb_flush(connection_);
}

}  // namespace orvel
