#pragma once

// The Win32 window of the window tests, on a fake host whose clock the test moves by hand, with
// the ways a test reads and drives its controls.

#include "win32_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "control_table.h"
#include "dpi.h"
#include "fake_host.h"
#include "form_fields.h"
#include "message_loop.h"
#include "win32_text.h"

namespace orvel {

// Handles the messages that are waiting, as the message loop would, then returns.
inline void HandleWaitingMessages(HWND window) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        DispatchForWindow(window, message);
    }
}

// Drops whatever is left in the thread's queue, the quit request of a closed window included.
inline void DropWaitingMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
}

class Win32WindowTest : public ::testing::Test {
  protected:
    void SetUp() override { Open(); }
    void TearDown() override {
        window.reset();
        DropWaitingMessages();
    }

    // A new window in place of the one the test had.
    void Open() {
        window = std::make_unique<Win32Window>(
            GetModuleHandleW(nullptr), host, [this] { return untilNextSecond; },
            [this] { return highContrast; });
    }
    HWND Handle() const { return window->Handle(); }
    const FormFields& Fields() const { return window->Fields(); }
    HWND Control(const char* name) const {
        HWND control = window->Control(name);
        EXPECT_NE(control, nullptr) << "no control named " << name;
        return control;
    }
    std::string Text(const char* name) const { return WindowTextUtf8(Control(name)); }
    void Click(const char* name) { SendMessageW(Control(name), BM_CLICK, 0, 0); }
    void Show() {
        window->Show(SW_SHOWNORMAL);
        HandleWaitingMessages(Handle());
    }
    // Shown, with the duration 0 typed in, counting: the first counted second turns the frame
    // white, the second red, with the tone.
    void ShowAndStartWithTheTimeUp() {
        Show();
        HWND durata = Control("Durata");
        SendMessageW(durata, EM_SETSEL, 0, -1);
        SendMessageW(durata, WM_CHAR, '0', 0);
        Click("StartStop");
    }
    // The table's 151 pixels, or wider where Windows' frame would leave the controls, which end at
    // 145, less than a pixel to spare.
    static int CompactOuterWidth() {
        const RECT frame = NonClientFrame(Win32Window::kStyle, Win32Window::kExStyle, kDefaultDpi);
        return std::max(151, 146 + static_cast<int>(frame.right - frame.left));
    }
    SIZE OuterSize() const {
        RECT outer{};
        GetWindowRect(Handle(), &outer);
        return {outer.right - outer.left, outer.bottom - outer.top};
    }
    // A control's place in the window's client coordinates.
    RECT PlaceOf(HWND control) const {
        RECT place{};
        GetWindowRect(control, &place);
        MapWindowPoints(nullptr, Handle(), reinterpret_cast<POINT*>(&place), 2);
        return place;
    }
    std::string NameOf(HWND control) const {
        for (const ControlSpec& entry : Controls()) {
            if (window->Control(entry.name) == control) {
                return std::string(entry.name);
            }
        }
        return "?";
    }

    testing::FakeHost host{"10.00.00"};
    // What the window's clock says is left of its second. A whole second unless a test moves it,
    // so that while a test counts by hand, Timer1 itself stays a second away.
    std::chrono::nanoseconds untilNextSecond = std::chrono::seconds(1);
    // Whether Windows' high-contrast mode is on, as the window hears it: Wine answers
    // SPI_GETHIGHCONTRAST with no flags whatever its settings say.
    bool highContrast = false;
    std::unique_ptr<Win32Window> window;
};

}  // namespace orvel
