// The Win32 window built from the control table, driven by hand with a fake clock. It needs a
// display: CTest runs it under Wine on a private X server (with-wine-desktop.sh).

#include "window_fixture.h"

// After windows.h, which it needs.
#include <oleacc.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "case_name.h"
#include "control_table.h"
#include "dpi.h"
#include "message_loop.h"
#include "orvel_form.h"
#include "view_fit.h"
#include "win32_accessible.h"
#include "win32_fonts.h"
#include "win32_text.h"
#include "window_cases.h"

namespace orvel {
namespace {

TEST_F(Win32WindowTest, LoadEventRunsBeforeTheWindowIsFirstShown) {
    EXPECT_FALSE(IsWindowVisible(Handle()));
    EXPECT_EQ(Text("CountDown"), "-25:00");
    EXPECT_EQ(OuterSize().cx, CompactOuterWidth());
    EXPECT_EQ(OuterSize().cy, 137);
    std::array<wchar_t, 32> caption{};
    GetWindowTextW(Handle(), caption.data(), static_cast<int>(caption.size()));
    EXPECT_EQ(Narrow(caption.data()), "ZEVA Orvel");
}

TEST_F(Win32WindowTest, FixedSingleBorderWithoutMinimiseOrMaximise) {
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(Handle(), GWL_STYLE));
    EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU), static_cast<DWORD>(WS_CAPTION | WS_SYSMENU));
    EXPECT_EQ(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0u);
    const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(Handle(), GWL_EXSTYLE));
    EXPECT_NE(exStyle & WS_EX_TOPMOST, 0u);
}

TEST_F(Win32WindowTest, ClientAreaIsWhatTheFrameLeavesOfTheOuterSize) {
    ASSERT_EQ(window->Dpi(), kDefaultDpi);
    const RECT frame = NonClientFrame(Win32Window::kStyle, Win32Window::kExStyle, kDefaultDpi);
    RECT client{};
    GetClientRect(Handle(), &client);
    EXPECT_EQ(client.right, CompactOuterWidth() - (frame.right - frame.left));
    EXPECT_EQ(client.bottom, 137 - (frame.bottom - frame.top));
}

// Every control of the view whole, with a pixel of the window's background below and to the right
// of it; the others not shown at all.
TEST_F(Win32WindowTest, EachViewShowsItsControlsWholeAndNoOthers) {
    Show();
    for (const int height : {kCompactHeightTwips, kExpandedHeightTwips}) {
        if (Fields().WindowHeight != height) {
            Click("Piu");
        }
        RECT client{};
        GetClientRect(Handle(), &client);
        for (const ControlSpec& entry : Controls()) {
            HWND control = window->Control(entry.name);
            // The shapes are drawn on the window itself.
            if (control == nullptr) {
                continue;
            }
            const bool inView = !entry.expandedViewOnly || height == kExpandedHeightTwips;
            EXPECT_EQ(IsWindowVisible(control) != FALSE, inView) << entry.name << " at " << height;
            const RECT place = PlaceOf(control);
            if (inView) {
                EXPECT_LT(place.right, client.right) << entry.name << " at " << height;
                EXPECT_LT(place.bottom, client.bottom) << entry.name << " at " << height;
            }
        }
    }
}

TEST_F(Win32WindowTest, ViewToggleSetsTheOuterHeightAndItsCaption) {
    Click("Piu");
    EXPECT_EQ(OuterSize().cx, CompactOuterWidth());
    EXPECT_EQ(OuterSize().cy, 193);
    EXPECT_EQ(Text("Piu"), "5");
    Click("Piu");
    EXPECT_EQ(OuterSize().cy, 137);
    EXPECT_EQ(Text("Piu"), "6");
}

// A frame wider than the one the system reports for the style, as a theme or a padded border may
// draw it: the client area loses pixels on the right and below.
constexpr int kWiderRight = 6;
constexpr int kWiderBottom = 20;
// The window procedure that the wider frame wraps; one window at a time.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
WNDPROC widerFramesWrapped = nullptr;

LRESULT CALLBACK WithWiderFrame(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT result = CallWindowProcW(widerFramesWrapped, window, message, wParam, lParam);
    if (message == WM_NCCALCSIZE) {
        // Either way the first rectangle is the one that becomes the client area.
        auto* client = reinterpret_cast<RECT*>(lParam);
        client->right -= kWiderRight;
        client->bottom -= kWiderBottom;
    }
    return result;
}

struct FrameChangeCase {
    const char* name;
    // Whether the view changes after the frame did; otherwise the system says its metrics changed.
    bool toggleView;
};

class WiderFrame : public Win32WindowTest, public ::testing::WithParamInterface<FrameChangeCase> {};

// The window follows the frame it really has, not the one AdjustWindowRectExForDpi gives: the view
// whole with a pixel to spare, and the outer size grown by just that.
TEST_P(WiderFrame, TheWindowGrowsByWhatItsOwnFrameTakes) {
    Show();
    widerFramesWrapped = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WithWiderFrame)));
    SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (GetParam().toggleView) {
        Click("Piu");
    } else {
        SendMessageW(Handle(), WM_SETTINGCHANGE, SPI_SETNONCLIENTMETRICS, 0);
    }

    const RECT reported = NonClientFrame(Win32Window::kStyle, Win32Window::kExStyle, kDefaultDpi);
    const int frameWidth = reported.right - reported.left + kWiderRight;
    const int frameHeight = reported.bottom - reported.top + kWiderBottom;
    const PixelSize needs = ViewNeeds(Fields().WindowHeight, kDefaultDpi);
    RECT client{};
    GetClientRect(Handle(), &client);
    EXPECT_GE(client.right, needs.width);
    EXPECT_GE(client.bottom, needs.height);
    EXPECT_EQ(OuterSize().cx, std::max(TwipsToPixels(kWindowWidthTwips), needs.width + frameWidth));
    EXPECT_EQ(OuterSize().cy,
              std::max(TwipsToPixels(Fields().WindowHeight), needs.height + frameHeight));
    SetWindowLongPtrW(Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(widerFramesWrapped));
}

INSTANTIATE_TEST_SUITE_P(Changes, WiderFrame,
                         ::testing::Values(FrameChangeCase{"then_the_view_toggles", true},
                                           FrameChangeCase{"then_the_metrics_change", false}),
                         ::orvel::testing::CaseName{});

TEST_F(Win32WindowTest, OpensWhollyInsideTheWorkAreaOfThePointersMonitor) {
    POINT pointer{};
    ASSERT_TRUE(GetCursorPos(&pointer));
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromPoint(pointer, MONITOR_DEFAULTTONEAREST), &monitor));
    RECT place{};
    GetWindowRect(Handle(), &place);
    RECT inside{};
    IntersectRect(&inside, &place, &monitor.rcWork);
    EXPECT_TRUE(EqualRect(&inside, &place));
}

// A monitor that has gone, or shrunk, leaves the window outside every work area: the system says
// that the displays changed, and the window comes back by the least move.
TEST_F(Win32WindowTest, ComesBackOnScreenWhenTheDisplaysChange) {
    Show();
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(Handle(), MONITOR_DEFAULTTONEAREST), &monitor));
    const RECT& area = monitor.rcWork;
    // Where a monitor to the right of this one's bottom right corner would have been.
    SetWindowPos(Handle(), nullptr, area.right + 200, area.bottom - 50, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    const SIZE size = OuterSize();
    SendMessageW(Handle(), WM_DISPLAYCHANGE, 32, MAKELPARAM(area.right, area.bottom));
    RECT place{};
    GetWindowRect(Handle(), &place);
    EXPECT_EQ(place.right, area.right);
    EXPECT_EQ(place.bottom, area.bottom);
    EXPECT_EQ(OuterSize().cx, size.cx);
    EXPECT_EQ(OuterSize().cy, size.cy);
}

class ControlPlace : public Win32WindowTest,
                     public ::testing::WithParamInterface<testing::PlaceCase> {};

TEST_P(ControlPlace, InPixelsAt96Dpi) {
    ASSERT_EQ(window->Dpi(), kDefaultDpi);
    const testing::PlaceCase& expected = GetParam();
    const RECT place = PlaceOf(Control(expected.name));
    EXPECT_EQ(place.left, expected.left);
    EXPECT_EQ(place.top, expected.top);
    EXPECT_EQ(place.bottom - place.top, expected.height);
    if (expected.grows) {
        EXPECT_GE(place.right - place.left, expected.width);
    } else {
        EXPECT_EQ(place.right - place.left, expected.width);
    }
}

// The shapes are drawn on the window itself, without a control of their own.
std::vector<testing::PlaceCase> PlacesOfControls() {
    std::vector<testing::PlaceCase> places;
    std::ranges::copy_if(testing::kPlacesAt96Dpi, std::back_inserter(places),
                         [](const testing::PlaceCase& place) {
                             return orvel::Control(place.name).kind != ControlKind::Shape;
                         });
    return places;
}

INSTANTIATE_TEST_SUITE_P(Table, ControlPlace, ::testing::ValuesIn(PlacesOfControls()),
                         ::orvel::testing::CaseName{});

// In the compact view only what shows: the duration field or the beep switch, reached below the
// bottom edge, would take keys that change the target or the beep where the user cannot see it.
TEST_F(Win32WindowTest, TabVisitsTheControlsOfTheViewInTheTablesOrder) {
    Show();
    const auto visit = [this] {
        std::vector<std::string> visited;
        HWND first = GetNextDlgTabItem(Handle(), nullptr, FALSE);
        for (HWND control = first; control != nullptr && visited.size() < 20;) {
            visited.push_back(NameOf(control));
            control = GetNextDlgTabItem(Handle(), control, FALSE);
            if (control == first) {
                break;
            }
        }
        return visited;
    };
    const auto names = [](std::span<const char* const> order) {
        return std::vector<std::string>(order.begin(), order.end());
    };
    EXPECT_EQ(visit(), names(testing::kCompactTabOrder));
    Click("Piu");
    EXPECT_EQ(visit(), names(testing::kExpandedTabOrder));
}

TEST_F(Win32WindowTest, TabKeyGoesThroughTheDialogNavigation) {
    Show();
    Click("Piu");
    SetFocus(Control("Durata"));
    MSG tab{Control("Durata"), WM_KEYDOWN, VK_TAB, 0, 0, {}};
    DispatchForWindow(Handle(), tab);
    EXPECT_EQ(GetFocus(), Control("Reset"));
}

class Keys : public Win32WindowTest, public ::testing::WithParamInterface<testing::KeyCase> {};

// A message as the keyboard sends it to the focused control.
struct KeyMessage {
    UINT message;
    WPARAM key;
};

// The messages of a key, and the key data that comes with each: bits 16 to 23 name the key that
// made a character, and bit 24 a key of the keyboard's extended part. "+" is the character '+'
// whichever key made it.
struct KeyMessages {
    std::vector<KeyMessage> messages;
    LPARAM keyData = 1;
};

KeyMessages MessagesOf(testing::Keystroke key) {
    constexpr LPARAM kExtended = 1 << 24;
    constexpr auto scanCode = [](LPARAM code) { return 1 | (code << 16); };
    using enum testing::Keystroke;
    switch (key) {
        case Return:
            return {{{WM_KEYDOWN, VK_RETURN}}};
        case KeypadEnter:
            return {{{WM_KEYDOWN, VK_RETURN}}, 1 | kExtended};
        case Space:
            return {{{WM_KEYDOWN, VK_SPACE}, {WM_KEYUP, VK_SPACE}}};
        case Plus:
            // The Italian keyboard's own "+", right of "è".
            return {{{WM_CHAR, L'+'}}, scanCode(0x1B)};
        case ShiftedPlus:
            // Shift and "=" on an English keyboard.
            return {{{WM_CHAR, L'+'}}, scanCode(0x0D)};
        case KeypadPlus:
            return {{{WM_CHAR, L'+'}}, scanCode(0x4E)};
        case Digit:
            break;
    }
    return {{{WM_CHAR, L'7'}}, scanCode(0x08)};
}

// Return and Enter press the focused button as Space does, whether Tab or a click focused it; "+"
// and "-" press the minute buttons wherever the focus is but in the duration field; nothing else
// acts.
TEST_P(Keys, ActWhereTheUserExpectsThem) {
    Show();
    Click("Piu");
    SetFocus(Control(GetParam().focus));
    const KeyMessages sent = MessagesOf(GetParam().key);
    for (const auto& [message, key] : sent.messages) {
        MSG queued{GetFocus(), message, key, sent.keyData, 0, {}};
        DispatchForWindow(Handle(), queued);
    }
    HandleWaitingMessages(Handle());
    EXPECT_EQ(Text("Tempo"), GetParam().tempo);
    EXPECT_EQ(Text("StartStop"), GetParam().startStop);
    EXPECT_EQ(Fields().AvvisaValue, 1);
}

INSTANTIATE_TEST_SUITE_P(Table, Keys, ::testing::ValuesIn(testing::kKeys),
                         ::orvel::testing::CaseName{});

// Activated by a click on the digits, the window puts the focus on what can be seen, and typing
// there changes neither the duration nor the beep: a hidden duration field that took the digits
// would turn 25 into 257, and so into 0, out of sight.
TEST_F(Win32WindowTest, AClickOnTheWindowFocusesNothingHidden) {
    Show();
    SendMessageW(Handle(), WM_ACTIVATE, WA_CLICKACTIVE, 0);
    HWND focus = GetFocus();
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(IsWindowVisible(focus)) << NameOf(focus);
    for (const wchar_t typed : std::wstring(L"7 ")) {
        MSG sent{focus, WM_CHAR, typed, 1, 0, {}};
        DispatchForWindow(Handle(), sent);
    }
    HandleWaitingMessages(Handle());
    EXPECT_EQ(Fields().DurataText, "25");
    EXPECT_EQ(Text("Durata"), "25");
    EXPECT_EQ(Text("CountDown"), "-25:00");
    EXPECT_EQ(Fields().AvvisaValue, 1);
}

// The face that Windows chose for a font asked for, and its metrics.
struct ChosenFace {
    std::string face;
    TEXTMETRICW metrics{};
};

ChosenFace FaceChosenFor(HWND control, HFONT font) {
    HDC dc = GetDC(control);
    HGDIOBJ old = SelectObject(dc, font);
    std::array<wchar_t, LF_FACESIZE> face{};
    GetTextFaceW(dc, LF_FACESIZE, face.data());
    ChosenFace chosen;
    GetTextMetricsW(dc, &chosen.metrics);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    chosen.face = Narrow(face.data());
    return chosen;
}

struct FontCase {
    const char* name;
    // The face actually used; empty where the machine may substitute another.
    const char* face;
    double pointSize;
    bool bold;
};

class ControlFont : public Win32WindowTest, public ::testing::WithParamInterface<FontCase> {};

TEST_P(ControlFont, IsTheFontOfTheTable) {
    HWND control = Control(GetParam().name);
    auto* font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    const ChosenFace chosen = FaceChosenFor(control, font);
    const TEXTMETRICW& metrics = chosen.metrics;

    if (*GetParam().face != '\0') {
        EXPECT_EQ(chosen.face, GetParam().face);
    }
    // The character height, without the internal leading, is what a point size names.
    EXPECT_EQ(metrics.tmHeight - metrics.tmInternalLeading,
              -FontHeight(GetParam().pointSize, kDefaultDpi));
    EXPECT_EQ(metrics.tmWeight >= FW_BOLD, GetParam().bold);
}

INSTANTIATE_TEST_SUITE_P(Table, ControlFont,
                         ::testing::Values(FontCase{"Tempo", "Tahoma", 32.25, true},
                                           FontCase{"CountDown", "", 14.25, true},
                                           FontCase{"AddMin", "", 18, true},
                                           FontCase{"Reset", "Tahoma", 8.25, true},
                                           FontCase{"Piu", "Webdings", 12, true},
                                           FontCase{"Label1", "Tahoma", 8.25, false},
                                           FontCase{"Durata", "Tahoma", 8.25, false}),
                         ::orvel::testing::CaseName{});

struct LookCase {
    const char* name;
    // What the table's kind of face asks Windows for.
    int pitchAndFamily;
    // What the face Windows chose keeps, Courier New's stand-in included where it is missing.
    bool fixedPitch;
};

class ControlFontLook : public Win32WindowTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(ControlFontLook, AsksForTheTablesKindOfFaceAndGetsOne) {
    HWND control = Control(GetParam().name);
    auto* font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    LOGFONTW asked{};
    ASSERT_EQ(GetObjectW(font, sizeof(asked), &asked), static_cast<int>(sizeof(asked)));
    const ChosenFace chosen = FaceChosenFor(control, font);
    const TEXTMETRICW& metrics = chosen.metrics;

    SCOPED_TRACE(chosen.face);
    EXPECT_EQ(int{asked.lfPitchAndFamily}, GetParam().pitchAndFamily);
    // The bit is set for a variable pitch, whatever its name says.
    EXPECT_EQ((metrics.tmPitchAndFamily & TMPF_FIXED_PITCH) == 0, GetParam().fixedPitch);
}

INSTANTIATE_TEST_SUITE_P(Looks, ControlFontLook,
                         ::testing::Values(LookCase{"CountDown", FIXED_PITCH | FF_MODERN, true},
                                           LookCase{"AddMin", FIXED_PITCH | FF_MODERN, true},
                                           LookCase{"Tempo", VARIABLE_PITCH | FF_SWISS, false},
                                           LookCase{"Piu", DEFAULT_PITCH | FF_DECORATIVE, false}),
                         ::orvel::testing::CaseName{});

TEST_F(Win32WindowTest, ViewToggleShowsTrianglesFromTheSymbolFont) {
    HWND piu = Control("Piu");
    HDC dc = GetDC(piu);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(piu, WM_GETFONT, 0, 0)));
    std::array<WORD, 2> glyphs{};
    GetGlyphIndicesW(dc, L"56", 2, glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS);
    const int charset = GetTextCharset(dc);
    SelectObject(dc, old);
    ReleaseDC(piu, dc);
    EXPECT_EQ(charset, SYMBOL_CHARSET);
    EXPECT_NE(glyphs[0], 0xFFFF);
    EXPECT_NE(glyphs[1], 0xFFFF);
}

// The captions that the logic rewrites keep their place, far wider than what they show; the texts
// that grow to be whole are measured on their pixels (whole_words_test.cpp).
TEST_F(Win32WindowTest, TheDigitsAndTheCountdownFitTheirLabels) {
    for (const char* name : {"Tempo", "CountDown"}) {
        SCOPED_TRACE(name);
        HWND label = Control(name);
        const std::wstring text = Widen(Text(name));
        HDC dc = GetDC(label);
        HGDIOBJ old =
            SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)));
        SIZE extent{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
        SelectObject(dc, old);
        ReleaseDC(label, dc);
        const RECT place = PlaceOf(label);
        EXPECT_LE(extent.cx, place.right - place.left);
        EXPECT_LE(extent.cy, place.bottom - place.top);
    }
}

TEST_F(Win32WindowTest, StartStopSwitchesTheCaptionAndReset) {
    Click("StartStop");
    EXPECT_EQ(Text("StartStop"), "STOP");
    EXPECT_FALSE(IsWindowEnabled(Control("Reset")));
    Click("StartStop");
    EXPECT_EQ(Text("StartStop"), "START");
    EXPECT_TRUE(IsWindowEnabled(Control("Reset")));
}

TEST_F(Win32WindowTest, SecondsCountedByTheTickReachTheLabels) {
    Click("StartStop");
    host.Advance(65);
    window->Timer1Timer();
    EXPECT_EQ(Text("Tempo"), "01:05");
    EXPECT_EQ(Text("CountDown"), "-23:55");
    EXPECT_EQ(Fields().CorniceBackColor, kLightYellow);
}

// The drawings that the window's controls ask of it, by control, as a hook on the thread sees
// them sent: one for each time a control is painted.
class DrawingsCounted {
  public:
    DrawingsCounted() {
        counted_ = this;
        hook_ = SetWindowsHookExW(WH_CALLWNDPROC, &Seen, nullptr, GetCurrentThreadId());
    }
    ~DrawingsCounted() {
        UnhookWindowsHookEx(hook_);
        counted_ = nullptr;
    }
    DrawingsCounted(const DrawingsCounted&) = delete;
    DrawingsCounted& operator=(const DrawingsCounted&) = delete;

    std::vector<HWND> drawn;

  private:
    static LRESULT CALLBACK Seen(int code, WPARAM wParam, LPARAM lParam) {
        const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (code == HC_ACTION && sent->message == WM_DRAWITEM && counted_ != nullptr) {
            counted_->drawn.push_back(
                reinterpret_cast<const DRAWITEMSTRUCT*>(sent->lParam)->hwndItem);
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    // One at a time, on the test's thread.
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
    static inline DrawingsCounted* counted_ = nullptr;
    HHOOK hook_ = nullptr;
};

// A counted second changes the digits and the countdown line, and each is drawn once: nothing
// else, and nothing twice, costs the second.
TEST_F(Win32WindowTest, ACountedSecondDrawsWhatChangedOnce) {
    Show();
    Click("StartStop");
    host.Advance(1);
    window->Timer1Timer();
    HandleWaitingMessages(Handle());
    const DrawingsCounted counted;
    host.Advance(1);
    window->Timer1Timer();
    HandleWaitingMessages(Handle());
    ASSERT_EQ(Text("Tempo"), "00:02");
    std::vector<std::string> drawn;
    drawn.reserve(counted.drawn.size());
    for (HWND control : counted.drawn) {
        drawn.push_back(NameOf(control));
    }
    std::ranges::sort(drawn);
    EXPECT_EQ(drawn, (std::vector<std::string>{"CountDown", "Tempo"}));
}

TEST_F(Win32WindowTest, MinuteButtonsAndResetRunTheirHandlers) {
    Click("AddMin");
    Click("AddMin");
    EXPECT_EQ(Text("Tempo"), "02:00");
    Click("DecMin");
    EXPECT_EQ(Text("Tempo"), "01:00");
    Click("Reset");
    EXPECT_EQ(Text("Tempo"), "00:00");
    EXPECT_EQ(Text("CountDown"), "-25:00");
}

// The tone starts from the tick that turns the frame red: the red frame is on the screen by then.
TEST_F(Win32WindowTest, TheRedFrameIsOnScreenWhenTheToneStarts) {
    ShowAndStartWithTheTimeUp();
    host.Advance(1);
    window->Timer1Timer();
    ASSERT_EQ(Fields().CorniceBackColor, kWhite);
    // Inside the frame, left of the digits.
    const POINT inFrame{4, 27};
    COLORREF atTone = CLR_INVALID;
    host.onBeep = [&] {
        HDC dc = GetDC(Handle());
        atTone = GetPixel(dc, inFrame.x, inFrame.y);
        ReleaseDC(Handle(), dc);
    };
    host.Advance(1);
    window->Timer1Timer();
    ASSERT_EQ(host.beeps.size(), 1u);
    EXPECT_EQ(atTone, RGB(255, 0, 0));
}

TEST_F(Win32WindowTest, BeepSwitchReachesTheLogic) {
    ASSERT_EQ(SendMessageW(Control("Avvisa"), BM_GETCHECK, 0, 0), BST_CHECKED);
    Click("Avvisa");
    EXPECT_EQ(Fields().AvvisaValue, 0);
    Click("Avvisa");
    EXPECT_EQ(Fields().AvvisaValue, 1);
}

class TypedDuration : public Win32WindowTest,
                      public ::testing::WithParamInterface<testing::TypingCase> {};

// Each keystroke is one edit by the user, and the window's own write of what the check keeps is
// none: the field and the countdown line show what the check made of the last edit.
TEST_P(TypedDuration, ShowsWhatTheCheckKeeps) {
    HWND durata = Control("Durata");
    SendMessageW(durata, EM_SETSEL, 0, -1);
    for (const char* key = GetParam().typed; *key != '\0'; ++key) {
        SendMessageW(durata, WM_CHAR, static_cast<WPARAM>(*key), 0);
    }
    EXPECT_EQ(Text("Durata"), GetParam().kept);
    EXPECT_EQ(Fields().DurataText, GetParam().kept);
    EXPECT_EQ(Text("CountDown"), GetParam().countDown);
}

INSTANTIATE_TEST_SUITE_P(Table, TypedDuration, ::testing::ValuesIn(testing::kTypedDurations),
                         ::orvel::testing::CaseName{});

TEST_F(Win32WindowTest, LogicsWriteOfTheDurationIsNoEdit) {
    HWND durata = Control("Durata");
    SendMessageW(durata, EM_SETSEL, 0, -1);
    SendMessageW(durata, WM_CHAR, 'x', 0);
    ASSERT_EQ(Text("Durata"), "0");
    // The caret after the written text, where typing goes on.
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(durata, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 1u);
    EXPECT_EQ(end, 1u);
}

// Read as a screen reader reads a control: the accessible object of its client area, asked for
// through the system, and its name and description for the control itself.
struct ReadTexts {
    std::string name;
    std::string description;
};

std::string TakeText(BSTR text) {
    std::string utf8 = text == nullptr ? std::string() : Narrow(text);
    SysFreeString(text);
    return utf8;
}

// COM's tagged unions: the tag says which member holds the value.
// NOLINTBEGIN(cppcoreguidelines-pro-type-union-access)
VARIANT Self() {
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    return self;
}

// The role, a number where it is one of the system's roles.
std::optional<LONG> RoleOf(IAccessible& object) {
    VARIANT role;
    VariantInit(&role);
    if (object.get_accRole(Self(), &role) != S_OK || role.vt != VT_I4) {
        VariantClear(&role);
        return std::nullopt;
    }
    return role.lVal;
}
// NOLINTEND(cppcoreguidelines-pro-type-union-access)

ReadTexts ReadTextsOf(IAccessible& object) {
    BSTR name = nullptr;
    BSTR description = nullptr;
    EXPECT_TRUE(SUCCEEDED(object.get_accName(Self(), &name)));
    EXPECT_TRUE(SUCCEEDED(object.get_accDescription(Self(), &description)));
    return {TakeText(name), TakeText(description)};
}

// A reference to a COM object, given back however the test ends.
struct ComRelease {
    void operator()(IUnknown* object) const { object->Release(); }
};
using AccessiblePtr = std::unique_ptr<IAccessible, ComRelease>;

class ScreenReaderTest : public Win32WindowTest {
  protected:
    // The client object of the control, as a screen reader asks for it.
    AccessiblePtr ObjectOf(const char* name) const {
        IAccessible* object = nullptr;
        EXPECT_EQ(
            AccessibleObjectFromWindow(Control(name), static_cast<DWORD>(OBJID_CLIENT),
                                       __uuidof(IAccessible), reinterpret_cast<void**>(&object)),
            S_OK)
            << name;
        return AccessiblePtr(object);
    }
    ReadTexts Read(const char* name) const {
        const AccessiblePtr object = ObjectOf(name);
        return object != nullptr ? ReadTextsOf(*object) : ReadTexts{};
    }

    const ComApartment apartment;
};

struct ReadCase {
    const char* name;
    const char* control;
    const char* readName;
    const char* readDescription;
};

class ReadByAScreenReader : public ScreenReaderTest,
                            public ::testing::WithParamInterface<ReadCase> {};

// As the window opens, in the expanded view, so that every control the user meets shows.
TEST_P(ReadByAScreenReader, NameAndDescription) {
    Show();
    Click("Piu");
    const ReadCase& row = GetParam();
    const ReadTexts texts = Read(row.control);
    EXPECT_EQ(texts.name, row.readName);
    EXPECT_EQ(texts.description, row.readDescription);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReadByAScreenReader,
    ::testing::Values(ReadCase{"elapsed", "Tempo", "00:00", "Tempo trascorso"},
                      ReadCase{"countdown", "CountDown", "-25:00", "Tempo mancante"},
                      ReadCase{"one_minute_more", "AddMin", "Un minuto in più", "00:00, -25:00"},
                      ReadCase{"one_minute_less", "DecMin", "Un minuto in meno", "00:00, -25:00"},
                      ReadCase{"reset", "Reset", "RESET", "00:00, -25:00"},
                      ReadCase{"view", "Piu", "Nascondi la durata", "00:00, -25:00"},
                      ReadCase{"start", "StartStop", "START", "00:00, -25:00"},
                      ReadCase{"sentence", "Label1", "Avvisa raggiunti i", ""},
                      ReadCase{"duration", "Durata", "Durata in minuti", "00:00, -25:00"},
                      ReadCase{"minutes", "Label2", "minuti", ""},
                      ReadCase{"beep", "Avvisa", "Beep a tempo scaduto", "00:00, -25:00"}),
    ::orvel::testing::CaseName{});

// Beyond the two texts, the object is the system's: the role that says "button" or "text", and the
// window a screen reader finds the object in.
TEST_F(ScreenReaderTest, EverythingButTheTextsIsTheSystems) {
    for (const char* name : {"Tempo", "Piu", "Durata", "Avvisa"}) {
        SCOPED_TRACE(name);
        const AccessiblePtr object = ObjectOf(name);
        ASSERT_NE(object, nullptr);
        IAccessible* madeBySystem = nullptr;
        ASSERT_EQ(CreateStdAccessibleObject(Control(name), OBJID_CLIENT, __uuidof(IAccessible),
                                            reinterpret_cast<void**>(&madeBySystem)),
                  S_OK);
        const AccessiblePtr system(madeBySystem);
        const std::optional<LONG> role = RoleOf(*object);
        ASSERT_TRUE(role.has_value());
        EXPECT_EQ(role, RoleOf(*system));
        HWND found = nullptr;
        EXPECT_EQ(WindowFromAccessibleObject(object.get(), &found), S_OK);
        EXPECT_EQ(found, Control(name));
    }
}

// The view toggle's Webdings letter is never what is heard; a screen reader that keeps the object
// hears the new name.
TEST_F(ScreenReaderTest, ViewToggleIsNamedForWhatItDoesInEachView) {
    const AccessiblePtr kept = ObjectOf("Piu");
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(Read("Piu").name, "Mostra la durata");
    Click("Piu");
    ASSERT_EQ(Text("Piu"), "5");
    EXPECT_EQ(Read("Piu").name, "Nascondi la durata");
    EXPECT_EQ(ReadTextsOf(*kept).name, "Nascondi la durata");
    Click("Piu");
    ASSERT_EQ(Text("Piu"), "6");
    EXPECT_EQ(Read("Piu").name, "Mostra la durata");
    EXPECT_EQ(ReadTextsOf(*kept).name, "Mostra la durata");
}

TEST_F(ScreenReaderTest, StartStopIsNamedByItsCaption) {
    Click("StartStop");
    EXPECT_EQ(Read("StartStop").name, "STOP");
    Click("StartStop");
    EXPECT_EQ(Read("StartStop").name, "START");
}

// The digits are read as they stand, still described by what they count.
TEST_F(ScreenReaderTest, LabelsAreReadAsTheLogicRewritesThem) {
    const AccessiblePtr kept = ObjectOf("Tempo");
    ASSERT_NE(kept, nullptr);
    Click("StartStop");
    host.Advance(65);
    window->Timer1Timer();
    const ReadTexts tempo = ReadTextsOf(*kept);
    EXPECT_EQ(tempo.name, "01:05");
    EXPECT_EQ(tempo.description, "Tempo trascorso");
    const ReadTexts countDown = Read("CountDown");
    EXPECT_EQ(countDown.name, "-23:55");
    EXPECT_EQ(countDown.description, "Tempo mancante");
}

// The window itself, as a screen reader asks for it: read as a window, named by its title.
TEST_F(ScreenReaderTest, WindowIsAWindowNamedByItsTitle) {
    IAccessible* object = nullptr;
    ASSERT_EQ(AccessibleObjectFromWindow(Handle(), static_cast<DWORD>(OBJID_CLIENT),
                                         __uuidof(IAccessible), reinterpret_cast<void**>(&object)),
              S_OK);
    const AccessiblePtr whole(object);
    EXPECT_EQ(RoleOf(*whole), ROLE_SYSTEM_WINDOW);
    EXPECT_EQ(ReadTextsOf(*whole).name, "ZEVA Orvel");
}

// From wherever the focus is, "where am I" reads the two lines as they stand after the name.
TEST_F(ScreenReaderTest, ControlsThatTakeTheFocusDescribeTheTime) {
    Click("Piu");
    Click("StartStop");
    host.Advance(65);
    window->Timer1Timer();
    for (const char* name : testing::kExpandedTabOrder) {
        EXPECT_EQ(Read(name).description, "01:05, -23:55") << name;
    }
}

// The WinEvents that a screen reader hooks from outside the program, as they arrive.
struct HeardEvent {
    DWORD event;
    HWND window;
    LONG object;
    LONG child;
};

class WinEventListener {
  public:
    WinEventListener(DWORD first, DWORD last)
        : hook_(SetWinEventHook(first, last, nullptr, &Hear, 0, 0, WINEVENT_OUTOFCONTEXT)) {
        heard.clear();
    }
    ~WinEventListener() { UnhookWinEvent(hook_); }
    WinEventListener(const WinEventListener&) = delete;
    WinEventListener& operator=(const WinEventListener&) = delete;

    bool Listening() const { return hook_ != nullptr; }
    // What has arrived for the window, once the thread has let the waiting events through.
    std::vector<HeardEvent> HeardFor(HWND window) const {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageW(&message);
        }
        std::vector<HeardEvent> found;
        std::ranges::copy_if(heard, std::back_inserter(found),
                             [window](const HeardEvent& e) { return e.window == window; });
        return found;
    }

  private:
    static void CALLBACK Hear(HWINEVENTHOOK /*hook*/, DWORD event, HWND window, LONG object,
                              LONG child, DWORD /*thread*/, DWORD /*time*/) {
        heard.push_back({event, window, object, child});
    }

    static inline std::vector<HeardEvent> heard;
    HWINEVENTHOOK hook_;
};

// A caption change is one name change, for the object whose name a screen reader reads.
TEST_F(ScreenReaderTest, EachCaptionChangeIsOneNameChange) {
    const WinEventListener listener(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE);
    ASSERT_TRUE(listener.Listening());
    for (const char* name : {"StartStop", "StartStop", "Piu", "Piu"}) {
        SCOPED_TRACE(name);
        const std::size_t before = listener.HeardFor(Control(name)).size();
        Click(name);
        const std::vector<HeardEvent> heard = listener.HeardFor(Control(name));
        ASSERT_EQ(heard.size(), before + 1);
        EXPECT_EQ(heard.back().object, OBJID_CLIENT);
        EXPECT_EQ(heard.back().child, CHILDID_SELF);
    }
}

// The counted seconds are read on demand, never sent: the lines of the time, which take no focus,
// change their names without a name change that every screen reader's hook would be woken for.
TEST_F(ScreenReaderTest, CountedSecondsSendNoNameChange) {
    const WinEventListener listener(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE);
    ASSERT_TRUE(listener.Listening());
    Click("StartStop");
    for (int second = 0; second < 3; ++second) {
        host.Advance(1);
        window->Timer1Timer();
    }
    ASSERT_EQ(Read("Tempo").name, "00:03");
    ASSERT_EQ(Read("CountDown").name, "-24:57");
    for (const char* line : {"Tempo", "CountDown"}) {
        EXPECT_TRUE(listener.HeardFor(Control(line)).empty()) << line;
    }
}

// Time up is heard once an alert begins, in the program's words, from an object of the alert's
// role; not again while the frame flashes, and again at the next alert.
TEST_F(ScreenReaderTest, TimeUpIsOneAlertPerAlert) {
    const WinEventListener listener(EVENT_SYSTEM_ALERT, EVENT_SYSTEM_ALERT);
    ASSERT_TRUE(listener.Listening());
    HWND durata = Control("Durata");
    SendMessageW(durata, EM_SETSEL, 0, -1);
    SendMessageW(durata, WM_CHAR, '0', 0);
    Click("StartStop");
    for (int second = 0; second < 4; ++second) {
        host.Advance(1);
        window->Timer1Timer();
    }
    std::vector<HeardEvent> heard = listener.HeardFor(Handle());
    ASSERT_EQ(heard.size(), 1u);
    IAccessible* object = nullptr;
    VARIANT child;
    VariantInit(&child);
    ASSERT_EQ(AccessibleObjectFromEvent(Handle(), static_cast<DWORD>(heard[0].object),
                                        static_cast<DWORD>(heard[0].child), &object, &child),
              S_OK);
    const AccessiblePtr alert(object);
    EXPECT_EQ(RoleOf(*alert), ROLE_SYSTEM_ALERT);
    EXPECT_EQ(ReadTextsOf(*alert).name, "Tempo scaduto");

    Click("StartStop");
    Click("Reset");
    Click("StartStop");
    host.Advance(1);
    window->Timer1Timer();
    EXPECT_EQ(listener.HeardFor(Handle()).size(), 2u);
}

// A screen reader may keep an object after the window has closed; asking it then must not reach
// into a window that is gone.
TEST_F(ScreenReaderTest, ObjectKeptPastTheWindowStillAnswers) {
    const AccessiblePtr kept = ObjectOf("Tempo");
    ASSERT_NE(kept, nullptr);
    window.reset();
    BSTR name = nullptr;
    kept->get_accName(Self(), &name);
    EXPECT_EQ(TakeText(name), "");
}

// Nothing holds the tick, the tone included: it leaves what waits, the user's clicks among them,
// to the message loop, which handles it as soon as the tick returns.
TEST_F(Win32WindowTest, TheTickLeavesWaitingMessagesToTheMessageLoop) {
    ShowAndStartWithTheTimeUp();
    constexpr UINT kWaiting = WM_APP + 7;
    for (int second = 1; second <= 2; ++second) {
        PostMessageW(Handle(), kWaiting, 0, 0);
        host.Advance(1);
        window->Timer1Timer();
        MSG message{};
        EXPECT_TRUE(PeekMessageW(&message, Handle(), kWaiting, kWaiting, PM_REMOVE))
            << "second " << second;
    }
    // The second counted second was the alert's turn to red, with its tone.
    EXPECT_EQ(host.beeps.size(), 1u);
}

}  // namespace
}  // namespace orvel
