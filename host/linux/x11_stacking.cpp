#include "x11_stacking.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string_view>
#include <utility>

#include "x11_lost.h"
#include "xcb_owned.h"

namespace orvel {
namespace {

// Long enough for a window manager to act on a request, short enough to tell the user soon.
constexpr std::chrono::seconds kRestackGrace{1};
// A window manager that focuses the window it restacks does so as it restacks it; the user's own
// click on the window this soon after another window came above it is all but unheard of.
constexpr std::chrono::milliseconds kFocusTakenWithin{500};
// In 32-bit units: far more windows than any desktop has open.
constexpr std::uint32_t kLongestList = 1U << 16;
// In 32-bit units: longer than any program's instance and class names together.
constexpr std::uint32_t kLongestClass = 64;

// Windows that come and go above the others by design, or that the window manager keeps above
// every application window whatever it is asked: fighting them would only hide a menu or repeat a
// refused request on every change.
constexpr std::array<std::string_view, 7> kToleratedTypes{"_NET_WM_WINDOW_TYPE_DOCK",
                                                          "_NET_WM_WINDOW_TYPE_NOTIFICATION",
                                                          "_NET_WM_WINDOW_TYPE_TOOLTIP",
                                                          "_NET_WM_WINDOW_TYPE_POPUP_MENU",
                                                          "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU",
                                                          "_NET_WM_WINDOW_TYPE_COMBO",
                                                          "_NET_WM_WINDOW_TYPE_DND"};

// _NET_WM_STATE and _NET_RESTACK_WINDOW carry who asks: 2 is a pager or the user's own action,
// which a window manager obeys without second-guessing the application's focus.
constexpr std::uint32_t kSourceIndicationApplication = 1;
constexpr std::uint32_t kSourceIndicationPager = 2;
constexpr std::uint32_t kWmStateRemove = 0;

void SendToRoot(xcb_connection_t* connection, xcb_window_t root,
                const xcb_client_message_event_t& message) {
    // The 32 bytes of the event are the request's payload, as the protocol lays them out.
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
}

xcb_client_message_event_t ClientMessage(xcb_window_t window, xcb_atom_t type,
                                         std::array<std::uint32_t, 5> data) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = type;
    std::ranges::copy(data, message.data.data32);
    return message;
}

bool HasToleratedType(xcb_connection_t* connection, xcb_get_property_cookie_t cookie,
                      const std::vector<std::uint32_t>& toleratedTypes) {
    const XcbOwned<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection, cookie, nullptr));
    if (reply == nullptr || reply->type != XCB_ATOM_ATOM || reply->format != 32) {
        return false;
    }
    const auto* types = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    const auto count = static_cast<std::size_t>(xcb_get_property_value_length(reply.get())) /
                       sizeof(std::uint32_t);
    return std::any_of(types, types + count, [&toleratedTypes](std::uint32_t type) {
        return std::ranges::find(toleratedTypes, type) != toleratedTypes.end();
    });
}

xcb_get_property_cookie_t ClassRequest(xcb_connection_t* connection, xcb_window_t window) {
    return xcb_get_property(connection, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0,
                            kLongestClass);
}

std::string ClassReply(xcb_connection_t* connection, xcb_get_property_cookie_t cookie) {
    const XcbOwned<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection, cookie, nullptr));
    if (reply == nullptr || reply->type != XCB_ATOM_STRING || reply->format != 8) {
        return {};
    }
    // The instance name, a zero, the class name and another zero.
    const std::string_view both(
        static_cast<const char*>(xcb_get_property_value(reply.get())),
        static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
    const std::size_t instanceEnd = both.find('\0');
    if (instanceEnd == std::string_view::npos) {
        return {};
    }
    const std::string_view rest = both.substr(instanceEnd + 1);
    return std::string(rest.substr(0, rest.find('\0')));
}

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
    for (int i = 0; i < screenNumber && screens.rem > 1; ++i) {
        xcb_screen_next(&screens);
    }
    root_ = screens.data->root;

    // Selected before anything is read, so that no change can fall between a read and its event.
    ListenToTheRoot(false);
    // Our own window's state, which a window manager may mark as demanding attention, and its
    // move into a frame of a window manager's, or out of it.
    const std::uint32_t ownMask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, window_, XCB_CW_EVENT_MASK, &ownMask);
    InternAtoms();
    WatchWindowManager();
    // The window may have been framed before we listened for it.
    WatchFrame();
}

void X11Stacking::ListenToTheRoot(bool managed) {
    if (rootListenedFor_ == managed) {
        return;
    }
    rootListenedFor_ = managed;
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
    frame_ = TopLevelAncestor();
    if (frame_ != window_) {
        // Its restacks, which show that the window manager has carried out a request.
        const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, frame_, XCB_CW_EVENT_MASK, &mask);
    }
}

std::uint32_t X11Stacking::TopLevelAncestor() {
    // A window manager may wrap a window more than once; the root's child is what it restacks.
    std::uint32_t window = window_;
    for (int depth = 0; depth < 8; ++depth) {
        const XcbOwned<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr));
        if (tree == nullptr || tree->parent == root_ || tree->parent == XCB_WINDOW_NONE) {
            break;
        }
        window = tree->parent;
    }
    return window;
}

X11Stacking::~X11Stacking() {
    if (connection_ != nullptr) {
        xcb_disconnect(connection_);
    }
}

void X11Stacking::InternAtoms() {
    struct Wanted {
        std::string_view name;
        std::uint32_t* atom;
    };
    std::vector<Wanted> wanted{{"_NET_CLIENT_LIST_STACKING", &atoms_.clientListStacking},
                               {"_NET_SUPPORTING_WM_CHECK", &atoms_.supportingWmCheck},
                               {"_NET_SUPPORTED", &atoms_.supported},
                               {"_NET_RESTACK_WINDOW", &atoms_.restackWindow},
                               {"_NET_WM_STATE", &atoms_.wmState},
                               {"_NET_WM_STATE_DEMANDS_ATTENTION", &atoms_.wmStateDemandsAttention},
                               {"_NET_ACTIVE_WINDOW", &atoms_.activeWindow},
                               {"_NET_WM_WINDOW_TYPE", &atoms_.windowType}};
    atoms_.toleratedTypes.assign(kToleratedTypes.size(), XCB_ATOM_NONE);
    for (std::size_t i = 0; i < kToleratedTypes.size(); ++i) {
        wanted.push_back({kToleratedTypes[i], &atoms_.toleratedTypes[i]});
    }
    // All requests first, then all replies: one round trip for the lot.
    std::vector<xcb_intern_atom_cookie_t> cookies;
    cookies.reserve(wanted.size());
    for (const Wanted& atom : wanted) {
        cookies.push_back(xcb_intern_atom(
            connection_, 0, static_cast<std::uint16_t>(atom.name.size()), atom.name.data()));
    }
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        const XcbOwned<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(connection_, cookies[i], nullptr));
        if (reply != nullptr) {
            *wanted[i].atom = reply->atom;
        }
    }
}

int X11Stacking::FileDescriptor() const {
    return connection_ != nullptr ? xcb_get_file_descriptor(connection_) : -1;
}

bool X11Stacking::Broken() {
    if (connection_ == nullptr || broken_) {
        return true;
    }
    if (xcb_connection_has_error(connection_) == 0) {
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
    if (!unconfirmedSince_) {
        return std::nullopt;
    }
    return *unconfirmedSince_ + kRestackGrace;
}

void X11Stacking::WatchWindowManager() {
    wmCheck_ = XCB_WINDOW_NONE;
    const auto named = ReadList(root_, atoms_.supportingWmCheck, XCB_ATOM_WINDOW);
    if (!named || named->empty()) {
        return;
    }
    const xcb_window_t check = named->front();
    // Selected before its own property is read, so that its end cannot fall between the two. A
    // window already gone answers with an error, which the event loop passes over.
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, check, XCB_CW_EVENT_MASK, &mask);
    const auto own = ReadList(check, atoms_.supportingWmCheck, XCB_ATOM_WINDOW);
    if (own && !own->empty() && own->front() == check) {
        wmCheck_ = check;
    }
}

void X11Stacking::TakeEvent(std::uint8_t type, const void* event) {
    switch (type) {
        case XCB_PROPERTY_NOTIFY: {
            const auto* property = static_cast<const xcb_property_notify_event_t*>(event);
            if (property->window == window_ && property->atom == atoms_.wmState) {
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
            if (unconfirmedSince_ && configure->window == frame_ && !sent) {
                restackCarriedOut_ = true;
                // The order that a look found ours below in may have come over another connection
                // after this restack, before this event: looked at again.
                if (belowSinceAsked_) {
                    changed_ = true;
                }
            }
            if (!managed_) {
                changed_ = true;
            }
            break;
        }
        case XCB_MAP_NOTIFY:
        case XCB_CIRCULATE_NOTIFY:
            // With a window manager these come for every move of every frame, and its stacking
            // list already tells whether the order changed.
            if (!managed_) {
                changed_ = true;
            }
            break;
        case XCB_DESTROY_NOTIFY: {
            const auto* destroy = static_cast<const xcb_destroy_notify_event_t*>(event);
            if (wmCheck_ != XCB_WINDOW_NONE && destroy->window == wmCheck_) {
                // The window manager has died: from now on the X server alone keeps the order,
                // whatever the properties it left behind say.
                wmCheck_ = XCB_WINDOW_NONE;
                managed_ = false;
                wmChanged_ = true;
                changed_ = true;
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
    if (atom == atoms_.supported) {
        restackSupported_.reset();
        changed_ = true;
    } else if (atom == atoms_.supportingWmCheck) {
        // A window manager starting, or leaving in good order.
        wmChanged_ = true;
        changed_ = true;
    } else if (atom == atoms_.clientListStacking) {
        changed_ = true;
    } else if (atom == atoms_.activeWindow && unconfirmedSince_) {
        activeChanged_ = true;
    }
}

void X11Stacking::Look() {
    if (Broken()) {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    TakeNews(now);
    // A refused restack brings no event at all, so it is looked at once more when its grace ends.
    const bool graceOver = unconfirmedSince_ && now - *unconfirmedSince_ >= kRestackGrace;
    if (!std::exchange(changed_, false) && !graceOver) {
        return;
    }
    std::vector<std::uint32_t> order;
    std::vector<std::uint32_t> competitors;
    if (ReadOrder(order, competitors) != Verdict::kBelow || restackTakesFocus_) {
        unconfirmedSince_.reset();
        askedAgainst_.clear();
        return;
    }
    // Asked already against these very windows: whatever else moves meanwhile brings no new
    // request. The program's other windows move too, each coming above the same competitors; a
    // window that answered each of their restacks with one of its own would feed the window
    // manager's queue faster than it empties it, for good. Nor does a window manager that rewrites
    // its list unchanged after each request draw one.
    if (competitors == askedAgainst_ && !restackCarriedOut_) {
        belowSinceAsked_ = true;
        if (graceOver) {
            SayRefused();
        }
        return;
    }
    activeBeforeRestack_ = ActiveWindow();
    Restack(order);
    restackCarriedOut_ = false;
    belowSinceAsked_ = false;
    askedAgainst_ = std::move(competitors);
    unconfirmedSince_ = now;
}

void X11Stacking::TakeNews(std::chrono::steady_clock::time_point now) {
    if (std::exchange(wmChanged_, false)) {
        WatchWindowManager();
        // What was learnt of the last window manager's ways holds nothing for the next one.
        restackSupported_.reset();
        restackTakesFocus_ = false;
        unconfirmedSince_.reset();
        askedAgainst_.clear();
    }
    if (std::exchange(ownStateChanged_, false)) {
        AskForNoAttention();
    }
    if (std::exchange(activeChanged_, false)) {
        GiveBackAFocusTaken(now);
    }
}

X11Stacking::Verdict X11Stacking::ReadOrder(std::vector<std::uint32_t>& order,
                                            std::vector<std::uint32_t>& competitors) {
    ++stackingReads_;
    std::optional<std::vector<std::uint32_t>> stacking;
    if (wmCheck_ != XCB_WINDOW_NONE) {
        stacking = ReadList(root_, atoms_.clientListStacking, XCB_ATOM_WINDOW);
    }
    // Before the tree is read, where there is no list.
    ListenToTheRoot(stacking.has_value());
    managed_ = stacking.has_value();
    Verdict verdict = Verdict::kAbsent;
    if (stacking) {
        order = std::move(*stacking);
        verdict = CheckWithWindowManager(order, competitors);
    } else {
        verdict = CheckWithoutWindowManager(order, competitors);
    }
    // A window that has gone may hand its id to a new one.
    std::erase_if(competes_, [&order](const auto& known) {
        return std::ranges::find(order, known.first) == order.end();
    });
    return verdict;
}

void X11Stacking::SayRefused() {
    unconfirmedSince_.reset();
    if (!saidRefused_) {
        saidRefused_ = true;
        std::fputs(
            "orvel: the window manager did not put the window back on top, other windows may "
            "cover it\n",
            stderr);
    }
}

void X11Stacking::AskForNoAttention() {
    const auto state = ReadList(window_, atoms_.wmState, XCB_ATOM_ATOM);
    if (!state ||
        std::find(state->begin(), state->end(), atoms_.wmStateDemandsAttention) == state->end()) {
        return;
    }
    // A window shown without taking the focus is marked so by some window managers (KWin) until
    // it is clicked, which makes its taskbar entry ask for the user for no reason: the timer
    // never needs the user's attention from the window manager.
    SendToRoot(connection_, root_,
               ClientMessage(window_, atoms_.wmState,
                             {kWmStateRemove, atoms_.wmStateDemandsAttention, XCB_ATOM_NONE,
                              kSourceIndicationApplication, 0}));
    xcb_flush(connection_);
}

std::uint32_t X11Stacking::ActiveWindow() {
    const auto active = ReadList(root_, atoms_.activeWindow, XCB_ATOM_WINDOW);
    return active && !active->empty() ? active->front() : std::uint32_t{XCB_WINDOW_NONE};
}

void X11Stacking::GiveBackAFocusTaken(std::chrono::steady_clock::time_point now) {
    if (!unconfirmedSince_ || now - *unconfirmedSince_ > kFocusTakenWithin ||
        activeBeforeRestack_ == XCB_WINDOW_NONE || activeBeforeRestack_ == window_ ||
        ActiveWindow() != window_) {
        return;
    }
    // Keeping the user's focus comes before staying on top: this window manager activates what
    // it restacks, so the window asks no more, and the window the user was in gets its focus back.
    restackTakesFocus_ = true;
    SendToRoot(connection_, root_,
               ClientMessage(activeBeforeRestack_, atoms_.activeWindow,
                             {kSourceIndicationPager, XCB_CURRENT_TIME, window_, 0, 0}));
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
    competitors = Competitors(std::vector<std::uint32_t>(ours + 1, stacking.end()));
    return competitors.empty() ? Verdict::kOnTop : Verdict::kBelow;
}

std::vector<std::uint32_t> X11Stacking::Competitors(const std::vector<std::uint32_t>& windows) {
    if (windows.empty()) {
        return {};
    }
    // All requests first, then all replies: one round trip for the lot.
    std::optional<xcb_get_property_cookie_t> ownClassCookie;
    // Read again until the toolkit has set it.
    if (!ownClass_ || ownClass_->empty()) {
        ownClassCookie = ClassRequest(connection_, window_);
    }
    struct Asked {
        std::uint32_t window;
        xcb_get_property_cookie_t type;
        xcb_get_property_cookie_t windowClass;
    };
    std::vector<Asked> asked;
    for (const std::uint32_t window : windows) {
        if (!competes_.contains(window)) {
            asked.push_back(
                {window,
                 xcb_get_property(connection_, 0, window, atoms_.windowType, XCB_ATOM_ATOM, 0, 32),
                 ClassRequest(connection_, window)});
        }
    }
    if (ownClassCookie) {
        ownClass_ = ClassReply(connection_, *ownClassCookie);
    }
    // Every reply is collected, so that none is left queued.
    std::unordered_map<std::uint32_t, bool> unsettled;
    for (const Asked& window : asked) {
        const bool toleratedType =
            HasToleratedType(connection_, window.type, atoms_.toleratedTypes);
        const std::string windowClass = ClassReply(connection_, window.windowClass);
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

X11Stacking::Verdict X11Stacking::CheckWithoutWindowManager(
    std::vector<std::uint32_t>& order, std::vector<std::uint32_t>& competitors) {
    // Children of the root, bottom to top.
    const XcbOwned<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr));
    if (tree == nullptr) {
        return Verdict::kAbsent;
    }
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const auto count = static_cast<std::size_t>(xcb_query_tree_children_length(tree.get()));
    const xcb_window_t* const end = children + count;
    order.assign(children, end);

    // Our window, or the frame that holds it under a window manager that keeps no stacking list.
    xcb_window_t topLevel = window_;
    const xcb_window_t* ours = std::find(children, end, topLevel);
    while (ours == end) {
        const XcbOwned<xcb_query_tree_reply_t> up(
            xcb_query_tree_reply(connection_, xcb_query_tree(connection_, topLevel), nullptr));
        if (up == nullptr || up->parent == XCB_WINDOW_NONE) {
            return Verdict::kAbsent;
        }
        if (up->parent == root_) {
            // Reparented since the tree above was read; the next event brings another look.
            return Verdict::kAbsent;
        }
        topLevel = up->parent;
        ours = std::find(children, end, topLevel);
    }

    std::vector<xcb_get_window_attributes_cookie_t> cookies;
    cookies.reserve(static_cast<std::size_t>(end - ours));
    for (const xcb_window_t* window = ours; window != end; ++window) {
        cookies.push_back(xcb_get_window_attributes(connection_, *window));
    }
    bool ownViewable = false;
    std::vector<std::uint32_t> covering;
    for (std::size_t i = 0; i < cookies.size(); ++i) {
        const XcbOwned<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(connection_, cookies[i], nullptr));
        const bool viewable =
            attributes != nullptr && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        if (i == 0) {
            ownViewable = viewable;
            continue;
        }
        // Menus and tooltips (override-redirect) are left above; input-only windows are invisible.
        if (viewable && attributes->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT &&
            attributes->override_redirect == 0) {
            covering.push_back(ours[i]);
        }
    }
    if (!ownViewable) {
        return Verdict::kAbsent;
    }
    competitors = Competitors(covering);
    return competitors.empty() ? Verdict::kOnTop : Verdict::kBelow;
}

std::optional<std::vector<std::uint32_t>> X11Stacking::ReadList(std::uint32_t window,
                                                                std::uint32_t property,
                                                                std::uint32_t type) {
    const XcbOwned<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, property, type, 0, kLongestList),
        nullptr));
    if (reply == nullptr || reply->type != type || reply->format != 32) {
        return std::nullopt;
    }
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    const auto count = static_cast<std::size_t>(xcb_get_property_value_length(reply.get())) /
                       sizeof(std::uint32_t);
    return std::vector<std::uint32_t>(values, values + count);
}

void X11Stacking::Restack(const std::vector<std::uint32_t>& order) {
    if (managed_ && !restackSupported_) {
        const auto supported = ReadList(root_, atoms_.supported, XCB_ATOM_ATOM);
        restackSupported_ = supported && std::find(supported->begin(), supported->end(),
                                                   atoms_.restackWindow) != supported->end();
    }
    if (managed_ && *restackSupported_) {
        // The request that the window manager is meant to obey even from an inactive client.
        SendToRoot(
            connection_, root_,
            ClientMessage(window_, atoms_.restackWindow,
                          {kSourceIndicationPager, XCB_WINDOW_NONE, XCB_STACK_MODE_ABOVE, 0, 0}));
    } else if (managed_ && !order.empty()) {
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
