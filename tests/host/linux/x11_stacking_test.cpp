// Runs on a desktop of its own (tests/harness/with-desktop.sh): the suite WithWindowManager under
// openbox, WithoutWindowManager and WithStandInWindowManager on the bare X server. The test
// process is a second X client that owns the windows, plays the competitor (or the window
// manager) and watches what reaches the X server.

#include "x11_stacking.h"

#include "x11_client.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace orvel {
namespace {

using namespace std::chrono_literals;
using testing::Client;
using testing::Geometry;
using testing::kOwnClass;
using testing::WindowOptions;

// Longer than the second that a window manager is given to carry out a restack.
constexpr auto kPatience = 2s;
// The longest a turn of the event loop below waits for the socket.
constexpr auto kTurn = 10ms;

constexpr xcb_window_t kNone = XCB_WINDOW_NONE;

// Polls until done() holds, for at most kPatience, running between() before each new look.
bool Eventually(const std::function<bool()>& done, const std::function<void()>& between = {}) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        if (between) {
            between();
        }
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// One turn of the program's event loop, waiting at most kTurn: the class looks when its socket
// is readable or its time to look again has come, and at no other time.
void Turn(X11Stacking& stacking) {
    const auto now = std::chrono::steady_clock::now();
    const auto lookAgainAt = stacking.LookAgainAt();
    auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(kTurn);
    if (lookAgainAt) {
        wait =
            std::clamp(std::chrono::ceil<std::chrono::milliseconds>(*lookAgainAt - now), 0ms, wait);
    }
    pollfd watched{stacking.FileDescriptor(), POLLIN, 0};
    const bool readable = poll(&watched, 1, static_cast<int>(wait.count())) == 1;
    if (readable || (lookAgainAt && std::chrono::steady_clock::now() >= *lookAgainAt)) {
        stacking.HandleEvents();
    }
}

// Runs the event loop for that long.
void Serve(const std::function<void()>& turn, std::chrono::milliseconds duration) {
    const auto until = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < until) {
        turn();
    }
}

void Serve(X11Stacking& stacking, std::chrono::milliseconds duration) {
    Serve([&stacking] { Turn(stacking); }, duration);
}

// Standard error, read while the test goes on, so that a test can wait for a message.
class StderrReader {
  public:
    StderrReader() : saved_(dup(STDERR_FILENO)) {
        std::array<int, 2> ends{-1, -1};
        EXPECT_EQ(pipe2(ends.data(), O_NONBLOCK | O_CLOEXEC), 0);
        readEnd_ = ends[0];
        dup2(ends[1], STDERR_FILENO);
        close(ends[1]);
    }
    ~StderrReader() {
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        close(readEnd_);
    }
    StderrReader(const StderrReader&) = delete;
    StderrReader& operator=(const StderrReader&) = delete;

    const std::string& Said() {
        std::array<char, 256> buffer{};
        ssize_t got = 0;
        while ((got = read(readEnd_, buffer.data(), buffer.size())) > 0) {
            said_.append(buffer.data(), static_cast<std::size_t>(got));
        }
        return said_;
    }

  private:
    int saved_;
    int readEnd_ = -1;
    std::string said_;
};

std::uint8_t TypeOf(const XcbOwned<xcb_generic_event_t>& event) {
    return static_cast<std::uint8_t>(event->response_type & 0x7f);
}

// What a client asks of the window manager: a client message, or a configure request sent to it.
bool IsRequest(const XcbOwned<xcb_generic_event_t>& event) {
    return TypeOf(event) == XCB_CLIENT_MESSAGE || TypeOf(event) == XCB_CONFIGURE_REQUEST;
}

// Counts what a pager or panel would be woken by: changes of the stacking list and restacks.
class Observer {
  public:
    explicit Observer(Client& client) : client_(client) {
        EXPECT_TRUE(client_.Select(
            client_.Root(), XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY));
        stackingAtom_ = client_.Atom("_NET_CLIENT_LIST_STACKING");
        client_.Events();
    }

    int StackingChanges() {
        int count = 0;
        for (const auto& event : client_.Events()) {
            const bool stackingListChanged =
                TypeOf(event) == XCB_PROPERTY_NOTIFY &&
                reinterpret_cast<const xcb_property_notify_event_t*>(event.get())->atom ==
                    stackingAtom_;
            if (stackingListChanged || TypeOf(event) == XCB_CONFIGURE_NOTIFY) {
                ++count;
            }
        }
        return count;
    }

  private:
    Client& client_;
    xcb_atom_t stackingAtom_;
};

bool IsLast(const std::vector<xcb_window_t>& order, xcb_window_t window) {
    return !order.empty() && order.back() == window;
}

// Whether the window lies below both others in the order, bottom to top.
bool BelowBoth(const std::vector<xcb_window_t>& order, xcb_window_t window, xcb_window_t first,
               xcb_window_t second) {
    const auto at = [&order](xcb_window_t w) { return std::ranges::find(order, w); };
    return at(window) < at(first) && at(window) < at(second);
}

// Two windows of the program, each kept on top by its own instance, as two timers open at once.
struct TwoOfOurs {
    X11Stacking first;
    X11Stacking second;

    void Start() {
        first.HandleEvents();
        second.HandleEvents();
    }
    void Turn() {
        orvel::Turn(first);
        orvel::Turn(second);
    }
    void Serve(std::chrono::milliseconds duration) {
        orvel::Serve([this] { Turn(); }, duration);
    }
};

class WithWindowManager : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(client_.Ok());
        ASSERT_FALSE(
            client_.List(client_.Root(), "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW).empty())
            << "no window manager: run this through with-desktop.sh";
        // The X server gives this test's windows the ids of the last test's, and the window
        // manager clears the state of each window that it lets go: done late, it would clear the
        // state of a new window of the same id.
        ASSERT_TRUE(Eventually([&] {
            return client_.List(client_.Root(), "_NET_CLIENT_LIST", XCB_ATOM_WINDOW).empty();
        })) << "the last test's windows are still managed";
    }

    // Maps the window and waits until the window manager has it on top of its stacking list.
    xcb_window_t Show(const WindowOptions& options, std::int16_t x = 100) {
        const xcb_window_t window = client_.Create(options, x);
        client_.Map(window);
        EXPECT_TRUE(Eventually([&] { return IsLast(client_.Stacking(), window); }))
            << options.name << " never came on top";
        return window;
    }

    Client client_;
};

TEST_F(WithWindowManager, ComesBackAboveARaisedAndFocusedCompetitor) {
    const xcb_window_t ours = Show({.name = "ours", .above = true});
    X11Stacking stacking(ours);
    stacking.HandleEvents();
    const Geometry where = client_.OnScreen(ours);

    const xcb_window_t competitor = Show({.name = "competitor", .above = true}, 180);
    client_.Activate(competitor);
    ASSERT_TRUE(Eventually(
        [&] { return client_.Active() == competitor && IsLast(client_.Stacking(), competitor); }));
    const xcb_window_t focus = client_.Focus();

    // Nothing but the socket's news makes it look: no tick, no timer.
    StderrReader stderrReader;
    EXPECT_TRUE(Eventually([&] { return IsLast(client_.Stacking(), ours); },
                           [&] {
                               pollfd watched{stacking.FileDescriptor(), POLLIN, 0};
                               if (poll(&watched, 1, 10) == 1) {
                                   stacking.HandleEvents();
                               }
                           }));

    // A request left in the buffer would go out only with the look after the grace, too late.
    EXPECT_EQ(stderrReader.Said(), "");
    EXPECT_EQ(client_.Active(), competitor);
    EXPECT_EQ(client_.Focus(), focus);
    EXPECT_EQ(client_.OnScreen(ours), where);
}

TEST_F(WithWindowManager, SendsNothingWhileNothingCompetes) {
    Show({.name = "below", .above = false});
    const xcb_window_t ours = Show({.name = "ours", .above = true}, 180);
    X11Stacking stacking(ours);
    stacking.HandleEvents();
    // On a loaded machine the window manager may still be settling the new windows (their state,
    // their frames) for a while; only a desktop that has been quiet for a while counts.
    std::uint64_t reads = 0;
    for (int settle = 0; settle < 40; ++settle) {
        reads = stacking.StackingReads();
        Serve(stacking, 200ms);
        if (stacking.StackingReads() == reads) {
            break;
        }
    }
    const std::vector<xcb_window_t> order = client_.Stacking();

    Observer observer(client_);
    Serve(stacking, 1s);
    EXPECT_EQ(observer.StackingChanges(), 0);
    EXPECT_EQ(client_.Stacking(), order);
    EXPECT_EQ(stacking.StackingReads(), reads);
}

// Two timers open at once put each other back on top 20 times a second, without end, whether they
// overlap or not: between windows of the program the order is left as it is, and both stay above
// everyone else's.
TEST_F(WithWindowManager, TwoOfItsOwnWindowsLeaveEachOtherAlone) {
    const xcb_window_t first = Show({.name = "first", .above = true, .windowClass = kOwnClass});
    const xcb_window_t second =
        Show({.name = "second", .above = true, .windowClass = kOwnClass}, 300);
    TwoOfOurs ours{X11Stacking(first), X11Stacking(second)};
    ours.Start();
    const xcb_window_t other = Show({.name = "other", .above = true, .windowClass = "Other"}, 180);
    client_.Activate(other);
    ASSERT_TRUE(Eventually([&] { return BelowBoth(client_.Stacking(), other, first, second); },
                           [&] { ours.Turn(); }))
        << "another program's window stayed above one of the two";
    // Whatever the window manager still does with the requests has settled.
    ours.Serve(1500ms);

    const std::vector<xcb_window_t> order = client_.Stacking();
    Observer observer(client_);
    ours.Serve(2s);
    EXPECT_EQ(observer.StackingChanges(), 0);
    EXPECT_EQ(client_.Stacking(), order);
}

// Openbox keeps an always-on-top window above a normal one whatever the normal one asks.
TEST_F(WithWindowManager, SaysOnceWhenTheWindowManagerKeepsItBelow) {
    const xcb_window_t ours = Show({.name = "ours", .above = false});
    X11Stacking stacking(ours);
    stacking.HandleEvents();
    Show({.name = "competitor", .above = true}, 180);
    Observer observer(client_);

    StderrReader stderrReader;
    // Asked once; the refusal shows when the window manager has had its time, which brings no
    // event: the time to look again does.
    EXPECT_TRUE(Eventually([&] { return !stderrReader.Said().empty(); }, [&] { Turn(stacking); }));
    Serve(stacking, 500ms);
    const std::string said = stderrReader.Said();

    EXPECT_EQ(said,
              "orvel: the window manager did not put the window back on top, other windows may "
              "cover it\n");
    EXPECT_FALSE(IsLast(client_.Stacking(), ours));
    // A request or two (the window manager may raise ours inside its own layer, which shows as a
    // restack carried out, and the next look asks once more), and whatever the window manager made
    // of them; not one per look.
    EXPECT_LE(observer.StackingChanges(), 4);
}

class WithoutWindowManager : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(client_.Ok());
        ASSERT_TRUE(
            client_.List(client_.Root(), "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW).empty())
            << "a window manager runs: run this through with-desktop.sh --no-wm";
    }

    xcb_window_t Show(const WindowOptions& options, std::int16_t x = 100) {
        const xcb_window_t window = client_.Create(options, x);
        client_.Map(window);
        EXPECT_TRUE(Eventually([&] { return IsLast(client_.Children(), window); }));
        return window;
    }

    Client client_;
};

TEST_F(WithoutWindowManager, ComesBackAboveAWindowMappedOverIt) {
    const xcb_window_t ours = Show({.name = "ours"});
    X11Stacking stacking(ours);
    stacking.HandleEvents();
    const Geometry where = client_.OnScreen(ours);
    const xcb_window_t focus = client_.Focus();

    Show({.name = "competitor"}, 180);
    StderrReader stderrReader;
    EXPECT_TRUE(
        Eventually([&] { return IsLast(client_.Children(), ours); }, [&] { Turn(stacking); }));
    EXPECT_EQ(stderrReader.Said(), "");
    EXPECT_EQ(client_.Focus(), focus);
    EXPECT_EQ(client_.OnScreen(ours), where);
}

TEST_F(WithoutWindowManager, SendsNothingWhileNothingCompetes) {
    Show({.name = "below"});
    const xcb_window_t ours = Show({.name = "ours"}, 180);
    X11Stacking stacking(ours);
    stacking.HandleEvents();
    const std::uint64_t reads = stacking.StackingReads();

    Observer observer(client_);
    Serve(stacking, 1s);
    EXPECT_EQ(observer.StackingChanges(), 0);
    EXPECT_TRUE(IsLast(client_.Children(), ours));
    EXPECT_EQ(stacking.StackingReads(), reads);
}

TEST_F(WithoutWindowManager, TwoOfItsOwnWindowsLeaveEachOtherAlone) {
    const xcb_window_t first = Show({.name = "first", .windowClass = kOwnClass});
    const xcb_window_t second = Show({.name = "second", .windowClass = kOwnClass}, 300);
    TwoOfOurs ours{X11Stacking(first), X11Stacking(second)};
    ours.Start();
    const xcb_window_t other = Show({.name = "other", .windowClass = "Other"}, 180);
    ASSERT_TRUE(Eventually([&] { return BelowBoth(client_.Children(), other, first, second); },
                           [&] { ours.Turn(); }))
        << "another program's window stayed above one of the two";

    const std::vector<xcb_window_t> order = client_.Children();
    Observer observer(client_);
    ours.Serve(2s);
    EXPECT_EQ(observer.StackingChanges(), 0);
    EXPECT_EQ(client_.Children(), order);
}

// Fighting another program's menu or tooltip would hide it the moment it opens.
TEST_F(WithoutWindowManager, LeavesAMenuAbove) {
    const xcb_window_t ours = Show({.name = "ours"});
    X11Stacking stacking(ours);
    stacking.HandleEvents();
    const xcb_window_t menu = Show({.name = "menu", .overrideRedirect = true}, 120);
    const std::uint64_t reads = stacking.StackingReads();

    // Seen, and left alone.
    ASSERT_TRUE(
        Eventually([&] { return stacking.StackingReads() > reads; }, [&] { Turn(stacking); }));
    Serve(stacking, 250ms);
    EXPECT_TRUE(IsLast(client_.Children(), menu));
}

// The test process takes the window manager's place, to see the requests themselves.
class WithStandInWindowManager : public WithoutWindowManager {
  protected:
    void SetUp() override {
        WithoutWindowManager::SetUp();
        ours_ = Show({.name = "ours"});
        other_ = Show({.name = "other"}, 180);
        // Taken after the windows are up: from here on, other clients' restacks come to us.
        ASSERT_TRUE(client_.Select(client_.Root(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT |
                                                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY));
        client_.Events();
    }

    void Announce(bool restackWindow) {
        ClaimScreen();
        std::vector<std::uint32_t> supported{client_.Atom("_NET_CLIENT_LIST_STACKING")};
        if (restackWindow) {
            supported.push_back(client_.Atom("_NET_RESTACK_WINDOW"));
        }
        client_.SetList(client_.Root(), client_.Atom("_NET_SUPPORTED"), XCB_ATOM_ATOM, supported);
        client_.SetList(client_.Root(), client_.Atom("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW,
                        {ours_, other_});
    }

    // As a window manager shows that it runs: a window of its own that names itself, named on the
    // root.
    void ClaimScreen() {
        check_ = client_.Create({.name = "check"}, -200, -200);
        // Never mapped; at the bottom, so that the order of the windows that show reads simply.
        const std::uint32_t below = XCB_STACK_MODE_BELOW;
        xcb_configure_window(client_.Connection(), check_, XCB_CONFIG_WINDOW_STACK_MODE, &below);
        const xcb_atom_t property = client_.Atom("_NET_SUPPORTING_WM_CHECK");
        client_.SetList(check_, property, XCB_ATOM_WINDOW, {check_});
        client_.SetList(client_.Root(), property, XCB_ATOM_WINDOW, {check_});
    }

    // As a killed window manager goes: its check window with it, its root properties left behind,
    // and other clients' requests carried out by the X server again.
    void Die() {
        EXPECT_TRUE(client_.Select(client_.Root(), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY));
        xcb_destroy_window(client_.Connection(), check_);
        check_ = XCB_WINDOW_NONE;
        client_.Events();
    }

    // The requests that reached the stand-in window manager, waiting for the first. It must come
    // at once, not with the look that follows a second later.
    std::vector<XcbOwned<xcb_generic_event_t>> Requests(X11Stacking& stacking) {
        StderrReader stderrReader;
        // As the program does when it starts, and again on any event.
        stacking.HandleEvents();
        std::vector<XcbOwned<xcb_generic_event_t>> requests;
        auto take = [&] {
            for (auto& event : client_.Events()) {
                if (IsRequest(event)) {
                    requests.push_back(std::move(event));
                }
            }
            return !requests.empty();
        };
        Eventually(take, [&] { Turn(stacking); });
        Serve(stacking, 250ms);
        take();
        EXPECT_EQ(stderrReader.Said(), "");
        return requests;
    }

    // Root properties outlive the client that set them; the next test must find a bare server.
    void TearDown() override {
        xcb_delete_property(client_.Connection(), client_.Root(), client_.Atom("_NET_SUPPORTED"));
        xcb_delete_property(client_.Connection(), client_.Root(),
                            client_.Atom("_NET_CLIENT_LIST_STACKING"));
        xcb_delete_property(client_.Connection(), client_.Root(),
                            client_.Atom("_NET_ACTIVE_WINDOW"));
        xcb_delete_property(client_.Connection(), client_.Root(),
                            client_.Atom("_NET_SUPPORTING_WM_CHECK"));
        if (check_ != XCB_WINDOW_NONE) {
            xcb_destroy_window(client_.Connection(), check_);
        }
        client_.Focus();
    }

    xcb_window_t ours_ = XCB_WINDOW_NONE;
    xcb_window_t other_ = XCB_WINDOW_NONE;
    xcb_window_t check_ = XCB_WINDOW_NONE;
};

TEST_F(WithStandInWindowManager, AsksWithRestackWindowWhereSupported) {
    Announce(true);
    X11Stacking stacking(ours_);
    const auto requests = Requests(stacking);
    ASSERT_EQ(requests.size(), 1U);
    ASSERT_EQ(TypeOf(requests[0]), XCB_CLIENT_MESSAGE);
    const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(requests[0].get());
    EXPECT_EQ(message->type, client_.Atom("_NET_RESTACK_WINDOW"));
    EXPECT_EQ(message->window, ours_);
    EXPECT_EQ(message->format, 32);
    EXPECT_EQ(message->data.data32[0], 2U);
    EXPECT_EQ(message->data.data32[1], XCB_WINDOW_NONE);
    EXPECT_EQ(message->data.data32[2], XCB_STACK_MODE_ABOVE);
}

// Above the topmost window, not a plain raise: xfwm4 focuses a window that asks for a plain raise,
// taking the keyboard from the window the user is typing in each time the timer comes back on top.
TEST_F(WithStandInWindowManager, AsksWithAConfigureRequestAboveTheTopmostOtherwise) {
    Announce(false);
    X11Stacking stacking(ours_);
    const auto requests = Requests(stacking);
    ASSERT_EQ(requests.size(), 1U);
    ASSERT_EQ(TypeOf(requests[0]), XCB_CONFIGURE_REQUEST);
    const auto* request = reinterpret_cast<const xcb_configure_request_event_t*>(requests[0].get());
    EXPECT_EQ(request->window, ours_);
    EXPECT_EQ(request->parent, client_.Root());
    EXPECT_EQ(request->sibling, other_);
    // Stacking only: no position or size rides along.
    EXPECT_EQ(request->value_mask, XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE);
    EXPECT_EQ(request->stack_mode, XCB_STACK_MODE_ABOVE);
}

// A window manager that still activates the window it restacks: the user keeps the focus, and the
// timer, which cannot have both, gives up staying on top and says so once.
TEST_F(WithStandInWindowManager, GivesTheFocusBackAndStopsWhereARestackTakesIt) {
    Announce(false);
    const xcb_atom_t activeWindow = client_.Atom("_NET_ACTIVE_WINDOW");
    client_.SetList(client_.Root(), activeWindow, XCB_ATOM_WINDOW, {other_});
    X11Stacking stacking(ours_);
    ASSERT_EQ(Requests(stacking).size(), 1U);

    StderrReader stderrReader;
    client_.SetList(client_.Root(), client_.Atom("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW,
                    {other_, ours_});
    client_.SetList(client_.Root(), activeWindow, XCB_ATOM_WINDOW, {ours_});
    XcbOwned<xcb_generic_event_t> giveBack;
    EXPECT_TRUE(Eventually(
        [&] {
            for (auto& event : client_.Events()) {
                if (TypeOf(event) == XCB_CLIENT_MESSAGE &&
                    reinterpret_cast<const xcb_client_message_event_t*>(event.get())->type ==
                        activeWindow) {
                    giveBack = std::move(event);
                }
            }
            return giveBack != nullptr;
        },
        [&] { Turn(stacking); }));
    ASSERT_NE(giveBack, nullptr);
    const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(giveBack.get());
    EXPECT_EQ(message->window, other_);
    EXPECT_EQ(message->data.data32[0], 2U);
    EXPECT_NE(stderrReader.Said().find("no longer puts itself back on top"), std::string::npos);

    // Another window above it asks nothing any more.
    client_.SetList(client_.Root(), activeWindow, XCB_ATOM_WINDOW, {other_});
    client_.SetList(client_.Root(), client_.Atom("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW,
                    {ours_, other_});
    Serve(stacking, 500ms);
    const auto events = client_.Events();
    EXPECT_EQ(std::count_if(events.begin(), events.end(), IsRequest), 0);
}

// KWin marks a window shown without the focus as demanding attention until it is clicked, and the
// taskbar then calls for the user for no reason.
TEST_F(WithStandInWindowManager, AsksToDropADemandForAttention) {
    Announce(true);
    // On top already: the one request is about the state.
    client_.SetList(client_.Root(), client_.Atom("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW,
                    {other_, ours_});
    const xcb_atom_t state = client_.Atom("_NET_WM_STATE");
    const xcb_atom_t attention = client_.Atom("_NET_WM_STATE_DEMANDS_ATTENTION");
    client_.SetList(ours_, state, XCB_ATOM_ATOM, {client_.Atom("_NET_WM_STATE_ABOVE"), attention});
    X11Stacking stacking(ours_);
    const auto requests = Requests(stacking);
    ASSERT_EQ(requests.size(), 1U);
    ASSERT_EQ(TypeOf(requests[0]), XCB_CLIENT_MESSAGE);
    const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(requests[0].get());
    EXPECT_EQ(message->type, state);
    EXPECT_EQ(message->window, ours_);
    EXPECT_EQ(message->data.data32[0], 0U);
    EXPECT_EQ(message->data.data32[1], attention);

    // Marked again later, asked again.
    client_.SetList(ours_, state, XCB_ATOM_ATOM, {attention});
    EXPECT_EQ(Requests(stacking).size(), 1U);
}

TEST_F(WithStandInWindowManager, AsksOnceMoreWhenTheOrderChangesAgain) {
    Announce(false);
    X11Stacking stacking(ours_);
    ASSERT_EQ(Requests(stacking).size(), 1U);
    // Granted, then another window comes above.
    const std::uint64_t reads = stacking.StackingReads();
    client_.SetList(client_.Root(), client_.Atom("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW,
                    {other_, ours_});
    ASSERT_TRUE(
        Eventually([&] { return stacking.StackingReads() > reads; }, [&] { Turn(stacking); }));
    client_.SetList(client_.Root(), client_.Atom("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW,
                    {ours_, other_});
    EXPECT_EQ(Requests(stacking).size(), 1U);
}

// A killed window manager leaves its stacking list behind, which no longer tells the order: from
// its end the X server alone restacks, at once, until a new window manager is asked again.
TEST_F(WithStandInWindowManager, RestacksThroughTheXServerOnceTheWindowManagerHasDied) {
    Announce(true);
    // As the list has it, ours is on top; on the X server the other window is.
    client_.SetList(client_.Root(), client_.Atom("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW,
                    {other_, ours_});
    X11Stacking stacking(ours_);
    ASSERT_TRUE(Requests(stacking).empty());
    ASSERT_TRUE(IsLast(client_.Children(), other_));

    Die();
    EXPECT_TRUE(
        Eventually([&] { return IsLast(client_.Children(), ours_); }, [&] { Turn(stacking); }));
    // A window that raises itself, as the X server lets any window now.
    const std::uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(client_.Connection(), other_, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    xcb_flush(client_.Connection());
    EXPECT_TRUE(
        Eventually([&] { return IsLast(client_.Children(), ours_); }, [&] { Turn(stacking); }));

    ASSERT_TRUE(client_.Select(
        client_.Root(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY));
    client_.Events();
    ClaimScreen();
    client_.SetList(client_.Root(), client_.Atom("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW,
                    {ours_, other_});
    const auto requests = Requests(stacking);
    ASSERT_EQ(requests.size(), 1U);
    ASSERT_EQ(TypeOf(requests[0]), XCB_CLIENT_MESSAGE);
    EXPECT_EQ(reinterpret_cast<const xcb_client_message_event_t*>(requests[0].get())->type,
              client_.Atom("_NET_RESTACK_WINDOW"));
}

}  // namespace
}  // namespace orvel
