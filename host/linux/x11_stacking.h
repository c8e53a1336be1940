#pragma once

// Keeps one top-level window above the others on X, on a connection of its own so that its
// requests can be flushed at once, whatever the toolkit's event loop does with its own.
//
// Driven by events alone: the stacking order is watched through events on the root window, and the
// X server is asked about it only after one of them. When another window has come above ours, one
// restack request goes out; the window is never moved, resized, focused or activated. A window
// manager counts as running only while the window that it names in _NET_SUPPORTING_WM_CHECK exists
// and names itself: one that has died leaves its properties on the root, and with them a stacking
// list that no longer tells the order.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <xcb/xcb_ewmh.h>

#include "x11_competitors.h"

namespace orvel {

class EwmhConnection;

class X11Stacking {
  public:
    // Where the root window's property changes, the stacking list's among them, come from.
    enum class RootProperties {
        // This class's own connection listens to them.
        kListenedTo,
        // The caller hears them on a connection of its own that listens to them anyway (a
        // toolkit's) and passes each on through TakeRootPropertyChange: the X server then sends
        // each to this program once, not twice, and waking its readers is what costs it most
        // while many of these programs and a rival restack themselves (bench/README.md, "X server
        // with 16 orvels and a window raising itself every 100 ms").
        kPassedOn,
    };

    // window: the X id of the top-level client window, created but not necessarily mapped yet.
    // Connects to DISPLAY; without it, says so once on standard error and does nothing after.
    explicit X11Stacking(std::uint32_t window,
                         RootProperties rootProperties = RootProperties::kListenedTo);
    ~X11Stacking();
    X11Stacking(const X11Stacking&) = delete;
    X11Stacking& operator=(const X11Stacking&) = delete;

    // The connection's socket, to be watched for reading; -1 without a connection.
    int FileDescriptor() const;
    // Takes in the events that are waiting and puts the window back on top if another window has
    // come above it since. To be called once at the start, whenever the socket is readable, and
    // at LookAgainAt. Panels, notifications, menus and tooltips are left above. When the window
    // manager has not carried out a restack after a second, standard error says so once, and it is
    // not asked again against the same windows. Never blocks but for its own round trips, and
    // leaves no event behind in the library's queue, where a watcher of the socket would never see
    // it.
    void HandleEvents();
    // A property of the root window changed (its atom); HandleEvents is to follow once the changes
    // that came together have all been passed on.
    void TakeRootPropertyChange(std::uint32_t atom);
    // When HandleEvents must look once more although no event may come: a restack that the window
    // manager refuses brings none. Nothing while no restack waits for its confirmation.
    std::optional<std::chrono::steady_clock::time_point> LookAgainAt() const;
    // The connection to the X server was lost; standard error has said that the program ends.
    bool ConnectionLost() const { return lost_; }

    // How many times the stacking order has been read from the X server: the only looks that cost
    // a round trip.
    std::uint64_t StackingReads() const { return stackingReads_; }

  private:
    enum class Verdict { kOnTop, kBelow, kAbsent };

    // The events that the connection has already read from the socket, while waiting for a reply;
    // whether there were any.
    bool TakeQueuedEvents();
    // Puts the window back on top if what the events said calls for it.
    void Look();
    // Acts on what the events said of the window manager, our own state and the active window.
    void TakeNews(std::chrono::steady_clock::time_point now);
    // Reads the stacking order, bottom to top, and where our window stands in it: the windows
    // above it that it must come above, bottom to top.
    Verdict ReadOrder(std::vector<std::uint32_t>& order, std::vector<std::uint32_t>& competitors);
    // A restack not carried out within its grace: said once, and not asked again against the same
    // competitors.
    void SayRefused();
    // A window manager has started or ended: nothing learnt of the last one holds any more.
    void WindowManagerChanged();
    // Finds the running window manager, if any, and listens for its end.
    void WatchWindowManager();
    // Listens to the root window for what tells the order, with a window manager or without.
    void ListenToTheRoot(bool managed);
    // Finds the frame around our window and listens for its restacks.
    void WatchFrame();
    void TakeEvent(std::uint8_t type, const void* event);
    bool Broken();
    Verdict CheckWithWindowManager(const std::vector<std::uint32_t>& stacking,
                                   std::vector<std::uint32_t>& competitors);
    Verdict CheckWithoutWindowManager(std::vector<std::uint32_t>& order,
                                      std::vector<std::uint32_t>& competitors);
    void Restack(const std::vector<std::uint32_t>& order);
    // Asks the window manager to drop a demand for attention from our window's state.
    void AskForNoAttention();
    std::uint32_t ActiveWindow();
    // Where the restack just asked for moved the focus to our window, gives it back and asks no
    // more restacks.
    void GiveBackAFocusTaken(std::chrono::steady_clock::time_point now);

    xcb_connection_t* connection_ = nullptr;
    int screen_ = 0;
    std::uint32_t root_ = 0;
    std::uint32_t window_;
    bool broken_ = false;
    bool lost_ = false;
    // The EWMH's atoms, and the requests and replies that take them; null without them.
    std::unique_ptr<EwmhConnection> atoms_;
    xcb_ewmh_connection_t* ewmh_ = nullptr;
    RootProperties rootProperties_;

    // Until the first check, nothing is known, so the first call looks.
    bool changed_ = true;
    // A window manager has started or ended since the last look.
    bool wmChanged_ = false;
    // What is known of the running window manager and learnt of its ways with our requests, none
    // of which holds for the next one: set anew as a whole when one starts or ends.
    struct WindowManagerState {
        // Its check window; none while no window manager runs.
        std::uint32_t check = 0;
        // Decides which events mean the order may have changed: with a window manager its stacking
        // list says it all, without one every restack of a top-level window does.
        bool managed = false;
        // Whether the root's events are selected as for a managed screen or for one without a
        // window manager; nothing before they are selected for this one.
        std::optional<bool> rootListenedFor;
        std::optional<bool> restackSupported;
        // Whether this window manager focuses what it restacks.
        bool restackTakesFocus = false;
        // Set while a restack has been asked for and not yet seen to take effect, with the
        // competitors it was asked against.
        std::optional<std::chrono::steady_clock::time_point> unconfirmedSince;
        std::vector<std::uint32_t> askedAgainst;
        // Whether the X server has restacked our frame since the last request; whether a look has
        // found it still below since.
        bool restackCarriedOut = false;
        bool belowSinceAsked = false;
        // The active window changed while a restack was being carried out, and the one that was
        // active before it.
        bool activeChanged = false;
        std::uint32_t activeBeforeRestack = 0;
        // The windows that ours must come above, as far as they are known.
        X11Competitors competitors;
    } wm_;
    // The window manager's frame around our window.
    std::uint32_t frame_ = 0;
    bool saidRefused_ = false;
    // Our window's state has changed, or is not known yet.
    bool ownStateChanged_ = true;
    std::uint64_t stackingReads_ = 0;
};

}  // namespace orvel
