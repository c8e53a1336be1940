#pragma once

// The timer's one window in plain Win32, a thin renderer of FormFields: every control event goes
// to one handler of the logic, then ShowFields brings the controls in line with the fields,
// touching only what changed. The logic never reads a control.
//
// The controls come from the control table. Buttons, the check boxes and the text fields are the
// system's own controls; the two shapes are painted by the window and the labels are owner-drawn
// statics that paint the shapes beneath them, all through memory bitmaps, so nothing flickers.

#include <windows.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "control_commands.h"
#include "control_table.h"
#include "form_fields.h"
#include "grown_places.h"
#include "host_services.h"
#include "memory_canvas.h"
#include "orvel_form.h"
#include "shown_before_tone.h"
#include "tick_timer.h"
#include "view_fit.h"
#include "win32_colours.h"
#include "win32_fonts.h"

namespace orvel {

class Win32Window {
  public:
    // A fixed single border: a caption with the system menu, no sizing frame, no minimise or
    // maximise box.
    static constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
    // WS_EX_APPWINDOW keeps the taskbar button that WS_EX_NOACTIVATE would hide.
    static constexpr DWORD kExStyle = WS_EX_TOPMOST | WS_EX_APPWINDOW;
    // WS_EX_NOACTIVATE until the user first clicks or activates the window: a window manager that
    // offers the focus to every new window (X window managers do, and Wine takes it for the
    // window) then cannot hand it the focus at start.
    static constexpr DWORD kStartExStyle = kExStyle | WS_EX_NOACTIVATE;
    static constexpr UINT_PTR kTimer1Id = 1;

    // Creates the window and its controls and runs the load event, so that the window has its
    // size and texts before it is first shown. untilNextSecond is read from the clock that the
    // ticks read, to lay them just after its seconds. highContrastOn says whether Windows'
    // high-contrast mode is on; it is asked again whenever the system's settings change.
    Win32Window(HINSTANCE instance, HostServices& host, TickTimer::UntilNextSecond untilNextSecond,
                std::function<bool()> highContrastOn = HighContrastOn);
    ~Win32Window();
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    HWND Handle() const { return window_; }
    const FormFields& Fields() const { return fields_; }
    // False once the window has been closed.
    bool IsOpen() const;
    // Shows the window without activating it: it never takes the focus on its own. Minimised
    // when the program was started so.
    void Show(int showCommand);

    // One tick of Timer1, for the timer itself and for tests that move a clock by hand.
    void Timer1Timer();
    // How long until Timer1's next tick, as it was last armed; nothing while it is off.
    std::optional<std::chrono::milliseconds> NextTick() const {
        return timer1_ ? timer1_->Armed() : std::nullopt;
    }
    void ShowFields();

    // The control of that name; nullptr for the shapes, which have no window of their own.
    HWND Control(std::string_view name) const;
    UINT Dpi() const { return dpi_; }

  private:
    struct Child {
        const ControlSpec* entry;
        HWND window;
    };

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void OnCreate();
    void OnCommand(HWND control, UINT code);
    // Acts on the keys of the key rules; true when it has.
    bool OnKey(const MSG& message);
    void OnDpiChanged(UINT dpi, const RECT& suggested);
    void OnActivate(bool active);
    void AllowActivation();

    void Run(FormCommand command);
    void CreateControls();
    void PlaceControls();
    void SetIcons();
    void ShowViewControls();
    // The frame around the client area: the one the window was last found to have, else the one
    // the system says it draws for the style.
    FrameMargins Frame() const;
    // The outer size for the view: the logic's, grown where the frame would cut a control.
    SIZE OuterSize() const;
    void FitOuterSize();
    // Where Windows put the new window, moved onto the pointer's monitor if it chose another.
    void PlaceOnPointersMonitor();
    // Moves the window by the least distance wholly inside the nearest monitor's work area, where
    // it lies no longer wholly inside any.
    void KeepOnScreen();
    void WriteDurata(std::string_view text);

    // The system's colours or its high-contrast mode have changed.
    void FollowSystemColours();
    COLORREF Background() const { return GetSysColor(BackgroundColourIndex(highContrast_)); }
    HBRUSH BackgroundBrush() const {
        return GetSysColorBrush(BackgroundColourIndex(highContrast_));
    }
    void Paint();
    void PaintBackdrop(HDC dc, const RECT& area) const;
    void DrawLabel(const DRAWITEMSTRUCT& item);
    // What the label shows: the logic's caption, or the table's text. Read from the fields, not
    // from the control, which every message to it would cost.
    std::string LabelText(const Child& label) const;
    COLORREF LabelTextColour(const Child& label) const;
    const Child* ChildOf(HWND window) const;
    RECT PixelRect(const TwipsRect& twips) const;

    void RearmTimer1();

    HINSTANCE instance_;
    FormFields fields_;
    ShownBeforeTone host_;
    OrvelForm form_;
    TickTimer::UntilNextSecond untilNextSecond_;
    std::function<bool()> highContrastOn_;
    bool highContrast_ = false;
    // The digits are drawn in the window-text colour, readable on the frame, until the logic gives
    // them a colour of its own.
    bool tempoColourSetByLogic_ = false;
    // From WM_CREATE on.
    std::optional<TickTimer> timer1_;
    std::optional<FormFields> shown_;
    HWND window_ = nullptr;
    UINT dpi_ = 96;
    // Read from the window after each resize; dropped when the density or the system's metrics
    // change.
    std::optional<FrameMargins> foundFrame_;
    // Where the controls are, in the table's order: the table's places, with the texts that Windows
    // draws wider grown to hold them.
    std::vector<PixelPlace> places_;
    FontSet fonts_;
    // Each label's drawing, with the label's font; dropped whenever the fonts are made anew.
    std::map<HWND, std::unique_ptr<MemoryCanvas>> canvases_;
    HICON bigIcon_ = nullptr;
    HICON smallIcon_ = nullptr;
    std::vector<Child> children_;
    // The control that had the focus when the window was last deactivated.
    HWND lastFocus_ = nullptr;
    // Set while the window writes the duration text itself, which is no edit by the user.
    bool writingDurata_ = false;

    HWND tempo_ = nullptr;
    HWND countDown_ = nullptr;
    HWND addMin_ = nullptr;
    HWND decMin_ = nullptr;
    HWND reset_ = nullptr;
    HWND piu_ = nullptr;
    HWND startStop_ = nullptr;
    HWND durata_ = nullptr;
    HWND avvisa_ = nullptr;
};

// The window-text colour as the logic keeps colours.
Rgb SystemWindowTextColour();

}  // namespace orvel
