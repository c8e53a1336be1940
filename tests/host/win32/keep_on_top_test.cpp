// Putting a window on top by its handle alone, on a window that is no Orvel window: the host knows
// nothing of what the window shows. It needs a display: CTest runs it under Wine on a private X
// server (with-wine-desktop.sh).

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>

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

HWND PlainWindow(DWORD exStyle, const wchar_t* title, int left) {
    return CreateWindowExW(exStyle, L"STATIC", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, left, 100,
                           120, 120, nullptr, nullptr, nullptr, nullptr);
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

    Win32HostServices services{AnchoredClock([] { return std::chrono::nanoseconds{0}; },
                                             [] { return std::chrono::nanoseconds{0}; })};
    services.AttachWindow(ours);
    services.KeepOnTop();
    HandleWaitingMessages();
    EXPECT_EQ(GetActiveWindow(), other);
    EXPECT_NE(GetWindowLongPtrW(ours, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    DestroyWindow(other);
    DestroyWindow(ours);
}

}  // namespace
}  // namespace orvel
