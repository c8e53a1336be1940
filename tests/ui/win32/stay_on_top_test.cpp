// Staying on top by events: a window that another program brings to the front, topmost like
// ours, is put back under ours as soon as the system says it came to the front, with no tick and
// without our window taking the focus.
//
// Windows announces each new foreground window to the hooks for EVENT_SYSTEM_FOREGROUND; Wine 8
// announces none, so the tests send the announcement themselves, as Windows sends it.

#include <gtest/gtest.h>

#include "window_fixture.h"

namespace orvel {
namespace {

class StayOnTopTest : public Win32WindowTest {
  protected:
    void SetUp() override {
        Win32WindowTest::SetUp();
        Show();
        competitor = CreateWindowExW(WS_EX_TOPMOST, L"STATIC", L"competitor",
                                     WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 300, nullptr,
                                     nullptr, nullptr, nullptr);
        ASSERT_NE(competitor, nullptr);
    }
    void TearDown() override {
        DestroyWindow(competitor);
        Win32WindowTest::TearDown();
    }

    // The competitor as a click would leave it: the foreground window, above every other.
    void BringCompetitorToTheFront() const {
        SetForegroundWindow(competitor);
        SetWindowPos(competitor, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        HandleWaitingMessages(competitor);
    }
    void AnnounceForeground(HWND foreground) const {
        NotifyWinEvent(EVENT_SYSTEM_FOREGROUND, foreground, OBJID_WINDOW, CHILDID_SELF);
        HandleWaitingMessages(competitor);
    }
    static bool Above(HWND upper, HWND lower) {
        for (HWND next = GetWindow(upper, GW_HWNDNEXT); next != nullptr;
             next = GetWindow(next, GW_HWNDNEXT)) {
            if (next == lower) {
                return true;
            }
        }
        return false;
    }

    HWND competitor = nullptr;
};

TEST_F(StayOnTopTest, BackAboveAWindowThatCameToTheFrontTheFocusLeftWithIt) {
    BringCompetitorToTheFront();
    ASSERT_TRUE(Above(competitor, Handle()));
    ASSERT_EQ(GetForegroundWindow(), competitor);
    AnnounceForeground(competitor);
    EXPECT_TRUE(Above(Handle(), competitor));
    EXPECT_EQ(GetForegroundWindow(), competitor);
    EXPECT_EQ(GetActiveWindow(), competitor);
    // The count is stopped: no tick did it.
    EXPECT_EQ(host.keepOnTopCalls, 0);
}

// The watch goes with the window: an announcement after it has closed reaches nothing of it.
TEST_F(StayOnTopTest, NothingAnswersOnceTheWindowHasClosed) {
    window.reset();
    BringCompetitorToTheFront();
    AnnounceForeground(competitor);
    EXPECT_EQ(GetForegroundWindow(), competitor);
}

}  // namespace
}  // namespace orvel
