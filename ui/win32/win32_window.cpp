#include "win32_window.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include "alert_announcement.h"
#include "control_commands.h"
#include "dpi.h"
#include "if_changed.h"
#include "key_rules.h"
#include "message_loop.h"
#include "product.h"
#include "resource_ids.h"
#include "win32_accessible.h"
#include "win32_colours.h"
#include "win32_text.h"

namespace orvel {
namespace {

constexpr const wchar_t* kClassName = L"OrvelWindow";
void RegisterWindowClass(HINSTANCE instance, WNDPROC procedure) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // Never painted with: the window covers every pixel itself, in the colour of the moment.
    windowClass.hbrBackground = GetSysColorBrush(COLOR_ACTIVEBORDER);
    windowClass.lpszClassName = kClassName;
    // A second window in the same process (tests make many) finds the class already there.
    if (RegisterClassExW(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        throw std::runtime_error("cannot register the window class");
    }
}

}  // namespace

Rgb SystemWindowTextColour() {
    return ToRgb(GetSysColor(COLOR_WINDOWTEXT));
}

Win32Window::Win32Window(HINSTANCE instance, HostServices& host,
                         TickTimer::UntilNextSecond untilNextSecond,
                         std::function<bool()> highContrastOn)
    : instance_(instance),
      fields_(SystemWindowTextColour()),
      host_(host,
            [this] {
                ShowFields();
                UpdateWindow(window_);
            }),
      form_(fields_, host_),
      untilNextSecond_(std::move(untilNextSecond)),
      highContrastOn_(std::move(highContrastOn)),
      highContrast_(highContrastOn_()) {
    RegisterWindowClass(instance, &Win32Window::WindowProc);
    // Windows chooses the place; the size comes from the load event, inside WM_CREATE.
    CreateWindowExW(kStartExStyle, kClassName, Widen(kWindowTitle).c_str(), kStyle, CW_USEDEFAULT,
                    CW_USEDEFAULT, 0, 0, nullptr, nullptr, instance, this);
    if (window_ == nullptr) {
        throw std::runtime_error("cannot create the window");
    }
    PlaceOnPointersMonitor();
}

Win32Window::~Win32Window() {
    if (IsOpen()) {
        DestroyWindow(window_);
    }
    for (HICON icon : {bigIcon_, smallIcon_}) {
        if (icon != nullptr) {
            DestroyIcon(icon);
        }
    }
}

bool Win32Window::IsOpen() const {
    return window_ != nullptr && IsWindow(window_) != FALSE;
}

void Win32Window::Show(int showCommand) {
    const bool minimised = showCommand == SW_MINIMIZE || showCommand == SW_SHOWMINIMIZED ||
                           showCommand == SW_SHOWMINNOACTIVE;
    ShowWindow(window_, minimised ? SW_SHOWMINNOACTIVE : SW_SHOWNOACTIVATE);
    UpdateWindow(window_);
}

LRESULT CALLBACK Win32Window::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        auto* self = static_cast<Win32Window*>(create->lpCreateParams);
        self->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->window_ = nullptr;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    // No exception may unwind through the system's frames that called this procedure.
    try {
        return self->HandleMessage(message, wParam, lParam);
    } catch (const std::exception& error) {
        MessageBoxW(nullptr, Widen(error.what()).c_str(), Widen(kWindowTitle).c_str(),
                    MB_ICONERROR | MB_OK);
        PostQuitMessage(EXIT_FAILURE);
        return message == WM_CREATE ? -1 : 0;
    }
}

LRESULT Win32Window::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            OnCreate();
            return 0;
        case WM_TIMER:
            if (wParam == kTimer1Id) {
                Timer1Timer();
                return 0;
            }
            break;
        case kOfferKeyMessage:
            return OnKey(*reinterpret_cast<const MSG*>(lParam)) ? 1 : 0;
        case WM_COMMAND:
            if (lParam != 0) {
                OnCommand(reinterpret_cast<HWND>(lParam), HIWORD(wParam));
                return 0;
            }
            break;
        case WM_PAINT:
            Paint();
            return 0;
        case WM_ERASEBKGND:
            // WM_PAINT covers every pixel from a memory bitmap; erasing first would flicker.
            return 1;
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (item->CtlType == ODT_STATIC) {
                DrawLabel(*item);
                return TRUE;
            }
            break;
        }
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN: {
            // The check boxes and the corners around the buttons take the window's colour.
            auto* const dc = reinterpret_cast<HDC>(wParam);
            SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
            SetBkColor(dc, Background());
            return reinterpret_cast<LRESULT>(BackgroundBrush());
        }
        case WM_GETMINMAXINFO:
            if (fields_.WindowWidth > 0) {
                // The system's smallest size for a captioned window must not override ours.
                auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
                const SIZE outer = OuterSize();
                limits->ptMinTrackSize = {outer.cx, outer.cy};
                return 0;
            }
            break;
        case WM_DPICHANGED:
            OnDpiChanged(LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
            KeepOnScreen();
            return 0;
        case WM_DISPLAYCHANGE:
            KeepOnScreen();
            return 0;
        case WM_ACTIVATE:
            OnActivate(LOWORD(wParam) != WA_INACTIVE && HIWORD(wParam) == 0);
            return 0;
        case WM_MOUSEACTIVATE:
            // The user's first click: from now on the window activates like any other.
            AllowActivation();
            return MA_ACTIVATE;
        case WM_SETFOCUS:
            OnActivate(true);
            return 0;
        case WM_GETOBJECT:
            if (const LRESULT answer = AnswerForWindow(window_, wParam, lParam); answer > 0) {
                return answer;
            }
            break;
        case WM_SYSCOLORCHANGE:
            FollowSystemColours();
            break;
        case WM_THEMECHANGED:
            // Another theme draws the beep switch's box and gap at other sizes.
            FollowSystemColours();
            PlaceControls();
            FitOuterSize();
            break;
        case WM_PRINTCLIENT:
            // What a themed control draws its background from.
            if (RECT client{}; GetClientRect(window_, &client)) {
                PaintBackdrop(reinterpret_cast<HDC>(wParam), client);
            }
            return 0;
        case WM_SETTINGCHANGE:
            if (wParam == SPI_SETNONCLIENTMETRICS) {
                // A taller caption or wider borders take their room from the client area.
                foundFrame_.reset();
                FitOuterSize();
            }
            if (wParam == SPI_SETHIGHCONTRAST) {
                FollowSystemColours();
            }
            break;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

void Win32Window::OnCreate() {
    dpi_ = DpiOf(window_);
    CreateControls();
    PlaceControls();
    SetIcons();
    form_.FormLoad();
    ShowFields();
    timer1_.emplace(window_, kTimer1Id, untilNextSecond_);
    RearmTimer1();
}

void Win32Window::Run(FormCommand command) {
    (form_.*command)();
    ShowFields();
    RearmTimer1();
}

bool Win32Window::OnKey(const MSG& message) {
    Key key = Key::Other;
    if (message.message == WM_KEYDOWN && message.wParam == VK_RETURN) {
        // The keypad's Enter is the same key code, from the extended part of the keyboard.
        constexpr LPARAM kExtendedKey = 1 << 24;
        key = (message.lParam & kExtendedKey) != 0 ? Key::KeypadEnter : Key::Return;
    } else if (message.message == WM_CHAR && message.wParam == L'+') {
        key = Key::Plus;
    } else if (message.message == WM_CHAR && message.wParam == L'-') {
        key = Key::Minus;
    }
    HWND focus = GetFocus();
    const Child* focused = ChildOf(focus);
    const bool onPushButton = focused != nullptr && focused->entry->kind == ControlKind::PushButton;
    // As the button's own click reports it, but without moving the focus to it.
    const auto press = [this](HWND button) {
        OnCommand(button, BN_CLICKED);
        return true;
    };
    switch (
        ActionForKey(key, {.onPushButton = onPushButton, .inDurationField = focus == durata_})) {
        case KeyAction::PressFocusedButton:
            return press(focus);
        case KeyAction::OneMinuteMore:
            return press(addMin_);
        case KeyAction::OneMinuteLess:
            return press(decMin_);
        case KeyAction::None:
            break;
    }
    return false;
}

void Win32Window::OnCommand(HWND control, UINT code) {
    const Child* child = ChildOf(control);
    if (child == nullptr) {
        return;
    }
    if (code == BN_CLICKED && control == avvisa_) {
        fields_.AvvisaValue = SendMessageW(avvisa_, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
        return;
    }
    const FormCommand command = CommandFor(*child->entry);
    if (command == nullptr) {
        return;
    }
    if (code == BN_CLICKED && child->entry->kind == ControlKind::PushButton) {
        Run(command);
        return;
    }
    // EN_CHANGE comes for every change of the text, also for the window's own writes: only the
    // user's edits run the check here, as a write by the logic has already run its own.
    if (code == EN_CHANGE && control == durata_ && !writingDurata_ && shown_) {
        fields_.DurataText = WindowTextUtf8(durata_);
        // The field already shows what was typed; if the check replaces it, it must be rewritten.
        shown_->DurataText = fields_.DurataText;
        Run(command);
    }
}

void Win32Window::WriteDurata(std::string_view text) {
    writingDurata_ = true;
    SetWindowTextUtf8(durata_, text);
    writingDurata_ = false;
    // The caret after the text, where the user goes on typing.
    const auto end = static_cast<WPARAM>(GetWindowTextLengthW(durata_));
    SendMessageW(durata_, EM_SETSEL, end, static_cast<LPARAM>(end));
}

void Win32Window::Timer1Timer() {
    form_.Timer1Timer();
    ShowFields();
    RearmTimer1();
}

void Win32Window::RearmTimer1() {
    if (timer1_) {
        timer1_->Rearm(fields_.CheckStartStopValue == 1);
    }
}

void Win32Window::ShowFields() {
    if (children_.empty()) {
        return;
    }
    const bool all = !shown_.has_value();
    if (all) {
        shown_.emplace(fields_);
    }
    FormFields& shown = *shown_;
    const AlertChange alert = AlertChangeBetween(shown, fields_);
    // A new caption is a new name for a screen reader, which reads it again on the focused button.
    const auto caption = [](HWND control) {
        return [control](const std::string& v) {
            SetWindowTextUtf8(control, v);
            AnnounceNameChange(control);
        };
    };
    // The two lines of the time take no focus, and a screen reader speaks the name changes of the
    // focus alone: it reads the time on demand, in the focused control's description. A name change
    // for each line at every counted second would only cost every hook a round through the system
    // (bench/README.md, "Windows: orvel.exe wakeups while running").
    const auto timeLine = [](HWND line) {
        return [line](const std::string& v) { SetWindowTextUtf8(line, v); };
    };
    // A static control draws itself anew when its text changes: the one drawing of the second.
    IfChanged(all, shown.TempoCaption, fields_.TempoCaption, timeLine(tempo_));
    IfChanged(all, shown.TempoForeColor, fields_.TempoForeColor, [this, all](Rgb) {
        tempoColourSetByLogic_ = tempoColourSetByLogic_ || !all;
        InvalidateRect(tempo_, nullptr, FALSE);
    });
    IfChanged(all, shown.CorniceBackColor, fields_.CorniceBackColor, [this](Rgb) {
        const RECT cornice = PixelRect(orvel::Control("Cornice").rect);
        RedrawWindow(window_, &cornice, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    });
    IfChanged(all, shown.CountDownCaption, fields_.CountDownCaption, timeLine(countDown_));
    IfChanged(all, shown.StartStopCaption, fields_.StartStopCaption, caption(startStop_));
    IfChanged(all, shown.ResetEnabled, fields_.ResetEnabled, [this](bool v) {
        if (!v && GetFocus() == reset_) {
            // A disabled control keeps the focus and takes no keys: hand it on.
            SetFocus(GetNextDlgTabItem(window_, reset_, FALSE));
        }
        EnableWindow(reset_, v ? TRUE : FALSE);
    });
    IfChanged(all, shown.PiuCaption, fields_.PiuCaption, caption(piu_));
    IfChanged(all, shown.DurataText, fields_.DurataText, [this](const std::string& v) {
        // Rewriting what the user has just typed would move the caret.
        if (WindowTextUtf8(durata_) != v) {
            WriteDurata(v);
        }
    });
    IfChanged(all, shown.AvvisaValue, fields_.AvvisaValue, [this](int v) {
        SendMessageW(avvisa_, BM_SETCHECK, v == 1 ? BST_CHECKED : BST_UNCHECKED, 0);
    });
    if (all || shown.WindowWidth != fields_.WindowWidth ||
        shown.WindowHeight != fields_.WindowHeight) {
        shown.WindowWidth = fields_.WindowWidth;
        shown.WindowHeight = fields_.WindowHeight;
        ShowViewControls();
        FitOuterSize();
    }
    if (alert == AlertChange::Begins) {
        AnnounceTimeUp(window_);
    }
}

void Win32Window::FollowSystemColours() {
    highContrast_ = highContrastOn_();
    RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void Win32Window::ShowViewControls() {
    // A control below the view's bottom edge is hidden rather than cut, and so also out of the
    // Tab order: nothing the user cannot see takes a key.
    for (const Child& child : children_) {
        if (!child.entry->expandedViewOnly) {
            continue;
        }
        const bool shown = ShownInView(*child.entry, fields_.WindowHeight);
        if (!shown && GetFocus() == child.window) {
            SetFocus(GetNextDlgTabItem(window_, child.window, FALSE));
        }
        ShowWindow(child.window, shown ? SW_SHOWNA : SW_HIDE);
    }
}

void Win32Window::AllowActivation() {
    const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_EXSTYLE));
    if ((exStyle & WS_EX_NOACTIVATE) != 0) {
        SetWindowLongPtrW(window_, GWL_EXSTYLE,
                          static_cast<LONG_PTR>(exStyle & ~static_cast<DWORD>(WS_EX_NOACTIVATE)));
    }
}

void Win32Window::OnActivate(bool active) {
    if (active) {
        AllowActivation();
    }
    if (!active) {
        if (HWND focus = GetFocus(); focus != nullptr && IsChild(window_, focus)) {
            lastFocus_ = focus;
        }
        return;
    }
    HWND target = lastFocus_;
    if (target == nullptr || !IsWindow(target) || !IsWindowEnabled(target)) {
        target = GetNextDlgTabItem(window_, nullptr, FALSE);
    }
    if (target != nullptr) {
        SetFocus(target);
    }
}

const Win32Window::Child* Win32Window::ChildOf(HWND window) const {
    const auto found =
        std::ranges::find_if(children_, [window](const Child& c) { return c.window == window; });
    return found == children_.end() ? nullptr : &*found;
}

HWND Win32Window::Control(std::string_view name) const {
    const auto found =
        std::ranges::find_if(children_, [name](const Child& c) { return c.entry->name == name; });
    return found == children_.end() ? nullptr : found->window;
}

}  // namespace orvel
