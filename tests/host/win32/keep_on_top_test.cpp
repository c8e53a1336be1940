// Keeping a window on top by its handle alone, on plain windows that are no Orvel window: the host
// knows nothing of what the window shows. Ours stays above a window of another program that comes
// to the front, without a tick when the system announces it and at the next tick when it does not,
// never takes the focus for it, and restacks nothing while nothing shows above it. It needs a
// display: CTest runs it under Wine on a private X server (with-wine-desktop.sh).
//
// Windows announces each new foreground window to the hooks for EVENT_SYSTEM_FOREGROUND; Wine 8
// announces none, so the tests send the announcement themselves, as Windows sends it.

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "anchored_clock.h"
#include "win32_host_services.h"

namespace orvel {
namespace {

void HandleWaitingMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

HWND PlainWindow(DWORD exStyle, const wchar_t* title, int left, DWORD visible = WS_VISIBLE) {
    return CreateWindowExW(exStyle, L"STATIC", title, WS_OVERLAPPEDWINDOW | visible, left, 100, 120,
                           120, nullptr, nullptr, nullptr, nullptr);
}

bool Above(HWND upper, HWND lower) {
    for (HWND next = GetWindow(upper, GW_HWNDNEXT); next != nullptr;
         next = GetWindow(next, GW_HWNDNEXT)) {
        if (next == lower) {
            return true;
        }
    }
    return false;
}

// Counts the requests that would move the window in the stacking order.
LRESULT CALLBACK CountRestacks(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                               UINT_PTR /*id*/, DWORD_PTR restacks) {
    if (message == WM_WINDOWPOSCHANGING &&
        (reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_NOZORDER) == 0) {
        ++*reinterpret_cast<int*>(restacks);
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

std::unique_ptr<Win32HostServices> AttachedHost(HWND window) {
    auto host = std::make_unique<Win32HostServices>(AnchoredClock(
        [] { return std::chrono::nanoseconds{0}; }, [] { return std::chrono::nanoseconds{0}; }));
    host->AttachWindow(window);
    return host;
}

TEST(Win32HostServicesStacking, KeepOnTopNeverTakesTheFocus) {
    HWND ours = PlainWindow(WS_EX_NOACTIVATE, L"ours", 0);
    HWND other = PlainWindow(0, L"other", 200);
    ASSERT_NE(ours, nullptr);
    ASSERT_NE(other, nullptr);
    SetForegroundWindow(other);
    SetActiveWindow(other);
    HandleWaitingMessages();
    ASSERT_EQ(GetActiveWindow(), other);
    ASSERT_EQ(GetWindowLongPtrW(ours, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);

    const auto host = AttachedHost(ours);
    host->KeepOnTop();
    HandleWaitingMessages();
    EXPECT_EQ(GetActiveWindow(), other);
    EXPECT_NE(GetWindowLongPtrW(ours, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    EXPECT_TRUE(Above(ours, other));
    DestroyWindow(other);
    DestroyWindow(ours);
}

// Ours, topmost and never activated, beside a competitor that stays on top too.
class StayOnTopTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ours = PlainWindow(WS_EX_TOPMOST | WS_EX_NOACTIVATE, L"ours", 0);
        competitor = PlainWindow(WS_EX_TOPMOST, L"competitor", 200);
        ASSERT_NE(ours, nullptr);
        ASSERT_NE(competitor, nullptr);
        ASSERT_TRUE(
            SetWindowSubclass(ours, &CountRestacks, 1, reinterpret_cast<DWORD_PTR>(&restacks)));
        host = AttachedHost(ours);
        SetWindowPos(ours, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        HandleWaitingMessages();
        restacks = 0;
    }
    void TearDown() override {
        host.reset();
        RemoveWindowSubclass(ours, &CountRestacks, 1);
        DestroyWindow(competitor);
        DestroyWindow(ours);
        HandleWaitingMessages();
    }

    // The competitor as a click would leave it: the foreground window, above every other. Nothing
    // that this brings is handled yet.
    void BringCompetitorToTheFront() const {
        SetForegroundWindow(competitor);
        SetWindowPos(competitor, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
    // As Windows announces it, then handled as the message loop would.
    void AnnounceForeground(HWND foreground) const {
        NotifyWinEvent(EVENT_SYSTEM_FOREGROUND, foreground, OBJID_WINDOW, CHILDID_SELF);
        HandleWaitingMessages();
    }

    HWND ours = nullptr;
    HWND competitor = nullptr;
    int restacks = 0;
    std::unique_ptr<Win32HostServices> host;
};

TEST_F(StayOnTopTest, BackAboveAWindowThatCameToTheFrontTheFocusLeftWithIt) {
    BringCompetitorToTheFront();
    ASSERT_TRUE(Above(competitor, ours));
    ASSERT_EQ(GetForegroundWindow(), competitor);
    AnnounceForeground(competitor);
    EXPECT_TRUE(Above(ours, competitor));
    EXPECT_EQ(GetForegroundWindow(), competitor);
    EXPECT_EQ(GetActiveWindow(), competitor);
}

// Where the system says nothing, the tick's look finds the window above ours.
TEST_F(StayOnTopTest, KeepOnTopPutsItBackAboveAWindowThatCameUnannounced) {
    BringCompetitorToTheFront();
    ASSERT_TRUE(Above(competitor, ours));
    host->KeepOnTop();
    HandleWaitingMessages();
    EXPECT_TRUE(Above(ours, competitor));
    EXPECT_EQ(GetActiveWindow(), competitor);
    EXPECT_EQ(restacks, 1);
}

// On top already, or with only a hidden window above: nothing to restack, tick after tick.
TEST_F(StayOnTopTest, NothingRestacksWhileNothingShowsAboveIt) {
    host->KeepOnTop();
    AnnounceForeground(competitor);
    HWND hidden = PlainWindow(WS_EX_TOPMOST, L"hidden", 400, 0);
    ASSERT_NE(hidden, nullptr);
    SetWindowPos(hidden, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ASSERT_TRUE(Above(hidden, ours));
    host->KeepOnTop();
    AnnounceForeground(competitor);
    HandleWaitingMessages();
    DestroyWindow(hidden);
    EXPECT_EQ(restacks, 0);
    EXPECT_TRUE(Above(ours, competitor));
}

// The watch goes with the host: an announcement after it has gone reaches nothing of it.
TEST_F(StayOnTopTest, NothingAnswersOnceTheHostHasGone) {
    host.reset();
    BringCompetitorToTheFront();
    AnnounceForeground(competitor);
    EXPECT_TRUE(Above(competitor, ours));
    EXPECT_EQ(restacks, 0);
}

}  // namespace
}  // namespace orvel
