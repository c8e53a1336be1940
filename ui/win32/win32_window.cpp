#include "win32_window.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>

#include "dpi.h"
#include "if_changed.h"
#include "resource_ids.h"
#include "view_fit.h"
#include "win32_text.h"

namespace orvel {
namespace {

constexpr wchar_t kClassName[] = L"OrvelWindow";
constexpr wchar_t kCaption[] = L"ZEVA Orvel";
// Clear of IDOK and IDCANCEL, which dialog navigation sends for Enter and Escape.
constexpr int kFirstControlId = 1000;
// The rounded corners of the shapes: an ellipse a third of the shorter side across.
constexpr int kCornerDivisor = 3;

constexpr COLORREF ToColorRef(Rgb rgb) {
    return static_cast<COLORREF>(rgb.red) | (static_cast<COLORREF>(rgb.green) << 8) |
           (static_cast<COLORREF>(rgb.blue) << 16);
}

COLORREF ActiveBorder() {
    return GetSysColor(COLOR_ACTIVEBORDER);
}

HBRUSH ActiveBorderBrush() {
    return GetSysColorBrush(COLOR_ACTIVEBORDER);
}

bool TakesFocus(const ControlSpec& control) {
    return !control.offWindow && control.kind != ControlKind::Label &&
           control.kind != ControlKind::Shape;
}

// Owned GDI objects of one paint, given back in reverse order.
class MemoryCanvas {
  public:
    MemoryCanvas(HDC target, int width, int height)
        : dc_(CreateCompatibleDC(target)),
          bitmap_(CreateCompatibleBitmap(target, width, height)),
          previous_(SelectObject(dc_, bitmap_)) {}
    ~MemoryCanvas() {
        SelectObject(dc_, previous_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    MemoryCanvas(const MemoryCanvas&) = delete;
    MemoryCanvas& operator=(const MemoryCanvas&) = delete;

    HDC Dc() const { return dc_; }

  private:
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ previous_;
};

void DrawRoundedShape(HDC dc, const RECT& box, COLORREF fill, UINT dpi) {
    const int penWidth =
        std::max(1, MulDiv(1, static_cast<int>(dpi), static_cast<int>(kDefaultDpi)));
    HBRUSH brush = CreateSolidBrush(fill);
    // Inside the frame, so that a wider pen at a higher density stays within the shape's place.
    HPEN pen = CreatePen(PS_INSIDEFRAME, penWidth, GetSysColor(COLOR_WINDOWTEXT));
    const HGDIOBJ oldBrush = SelectObject(dc, brush);
    const HGDIOBJ oldPen = SelectObject(dc, pen);
    const int corner = std::min(box.right - box.left, box.bottom - box.top) / kCornerDivisor;
    RoundRect(dc, box.left, box.top, box.right, box.bottom, corner, corner);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
}

void RegisterWindowClass(HINSTANCE instance, WNDPROC procedure) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = ActiveBorderBrush();
    windowClass.lpszClassName = kClassName;
    // A second window in the same process (tests make many) finds the class already there.
    if (RegisterClassExW(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        throw std::runtime_error("cannot register the window class");
    }
}

// Runs the tick once at a time: messages handled inside the tick's pump may include Timer1's next
// WM_TIMER, which must not start a second tick inside the first.
class TickGuard {
  public:
    explicit TickGuard(bool& inTick) : inTick_(inTick) { inTick_ = true; }
    ~TickGuard() { inTick_ = false; }
    TickGuard(const TickGuard&) = delete;
    TickGuard& operator=(const TickGuard&) = delete;

  private:
    bool& inTick_;
};

}  // namespace

Rgb SystemWindowTextColour() {
    const COLORREF colour = GetSysColor(COLOR_WINDOWTEXT);
    return {static_cast<std::uint8_t>(colour & 0xFF),
            static_cast<std::uint8_t>((colour >> 8) & 0xFF),
            static_cast<std::uint8_t>((colour >> 16) & 0xFF)};
}

Win32Window::Win32Window(HINSTANCE instance, FormFields& fields, OrvelForm& form)
    : instance_(instance), fields_(fields), form_(form) {
    RegisterWindowClass(instance, &Win32Window::WindowProc);
    // The size comes from the load event, inside WM_CREATE.
    CreateWindowExW(kStartExStyle, kClassName, kCaption, kStyle, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0,
                    nullptr, nullptr, instance, this);
    if (window_ == nullptr) {
        throw std::runtime_error("cannot create the window");
    }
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
    return window_ != nullptr && IsWindow(window_);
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
        MessageBoxW(nullptr, Widen(error.what()).c_str(), kCaption, MB_ICONERROR | MB_OK);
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
            const auto dc = reinterpret_cast<HDC>(wParam);
            SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
            SetBkColor(dc, ActiveBorder());
            return reinterpret_cast<LRESULT>(ActiveBorderBrush());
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
        case WM_SYSCOLORCHANGE:
            RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
            return 0;
        case WM_DESTROY:
            KillTimer(window_, kTimer1Id);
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
    SetTimer(window_, kTimer1Id, static_cast<UINT>(kTimer1IntervalMs), nullptr);
}

void Win32Window::CreateControls() {
    // Created in tab order: the order of the children is the order in which dialog navigation
    // visits them.
    std::vector<const ControlSpec*> ordered;
    for (const ControlSpec& control : Controls()) {
        if (control.kind != ControlKind::Shape) {
            ordered.push_back(&control);
        }
    }
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto* a, const auto* b) {
        return a->tabIndex.value_or(0) < b->tabIndex.value_or(0);
    });

    int id = kFirstControlId;
    for (const ControlSpec* control : ordered) {
        DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
        DWORD exStyle = 0;
        const wchar_t* className = L"BUTTON";
        switch (control->kind) {
            case ControlKind::Label:
                className = L"STATIC";
                style |= SS_OWNERDRAW;
                break;
            case ControlKind::PushButton:
                style |= BS_PUSHBUTTON;
                break;
            case ControlKind::CheckBox:
                style |= BS_AUTOCHECKBOX;
                break;
            case ControlKind::TextField:
                className = L"EDIT";
                style |= ES_AUTOHSCROLL |
                         (control->alignment == TextAlignment::Centre ? ES_CENTER : ES_LEFT);
                exStyle |= WS_EX_CLIENTEDGE;
                break;
            case ControlKind::Shape:
                continue;
        }
        if (TakesFocus(*control)) {
            // Each its own group, so that the arrow keys do not move the focus, as Tab does.
            style |= WS_TABSTOP | WS_GROUP;
        }
        if (control->offWindow) {
            // The timer's own state: only the logic writes it.
            style |= WS_DISABLED;
        }
        HWND child = CreateWindowExW(
            exStyle, className, Widen(control->text).c_str(), style, 0, 0, 0, 0, window_,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id++)), instance_, nullptr);
        if (child == nullptr) {
            throw std::runtime_error("cannot create the control " + std::string(control->name));
        }
        if (control->kind == ControlKind::CheckBox && control->checked) {
            SendMessageW(child, BM_SETCHECK, BST_CHECKED, 0);
        }
        children_.push_back({control, child});
    }

    tempo_ = Control("Tempo");
    countDown_ = Control("CountDown");
    addMin_ = Control("AddMin");
    decMin_ = Control("DecMin");
    reset_ = Control("Reset");
    piu_ = Control("Piu");
    startStop_ = Control("StartStop");
    durata_ = Control("Durata");
    avvisa_ = Control("Avvisa");
    orvelCompleto_ = Control("OrvelCompleto");
    orarioConfronto_ = Control("OrarioConfronto");
    checkStartStop_ = Control("CheckStartStop");
}

void Win32Window::PlaceControls() {
    fonts_.Reset(dpi_);
    for (const Child& child : children_) {
        const RECT place = PixelRect(child.entry->rect);
        HFONT font = fonts_.For(child.entry->font);
        SendMessageW(child.window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        int width = place.right - place.left;
        if (child.entry->kind == ControlKind::Label) {
            // A font that runs a little wider than the one the layout was drawn with would cut
            // the last letters off, so a label may grow to its right as far as the window's edge.
            const std::wstring text = Widen(WindowTextUtf8(child.window));
            HDC dc = GetDC(child.window);
            const HGDIOBJ old = SelectObject(dc, font);
            SIZE extent{};
            GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
            SelectObject(dc, old);
            ReleaseDC(child.window, dc);
            if (extent.cx > width) {
                width = std::max(width, std::min<int>(extent.cx, ClientWidth() - place.left));
            }
        }
        SetWindowPos(child.window, nullptr, place.left, place.top, width, place.bottom - place.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void Win32Window::SetIcons() {
    const auto load = [this](int widthMetric, int heightMetric) {
        return static_cast<HICON>(LoadImageW(instance_, MAKEINTRESOURCEW(ORVEL_ICON_ID), IMAGE_ICON,
                                             SystemMetricForDpi(widthMetric, dpi_),
                                             SystemMetricForDpi(heightMetric, dpi_), 0));
    };
    HICON big = load(SM_CXICON, SM_CYICON);
    HICON small = load(SM_CXSMICON, SM_CYSMICON);
    if (big != nullptr) {
        SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    }
    if (small != nullptr) {
        SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
    }
    for (HICON old : {bigIcon_, smallIcon_}) {
        if (old != nullptr) {
            DestroyIcon(old);
        }
    }
    bigIcon_ = big;
    smallIcon_ = small;
}

template <class Handler>
void Win32Window::Run(Handler handler) {
    (form_.*handler)();
    ShowFields();
}

void Win32Window::OnCommand(HWND control, UINT code) {
    if (code == BN_CLICKED) {
        if (control == startStop_) {
            Run(&OrvelForm::StartStopClick);
        } else if (control == reset_) {
            Run(&OrvelForm::ResetClick);
        } else if (control == addMin_) {
            Run(&OrvelForm::AddMinClick);
        } else if (control == decMin_) {
            Run(&OrvelForm::DecMinClick);
        } else if (control == piu_) {
            Run(&OrvelForm::PiuClick);
        } else if (control == avvisa_) {
            fields_.AvvisaValue = SendMessageW(avvisa_, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
        }
        return;
    }
    // EN_CHANGE comes for every change of the text, also for the window's own writes: only the
    // user's edits run the check here, as a write by the logic has already run its own.
    if (control == durata_ && code == EN_CHANGE && !writingDurata_ && shown_) {
        fields_.DurataText = WindowTextUtf8(durata_);
        // The field already shows what was typed; if the check replaces it, it must be rewritten.
        shown_->DurataText = fields_.DurataText;
        Run(&OrvelForm::DurataChange);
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
    if (inTick_ || !IsOpen()) {
        return;
    }
    {
        const TickGuard guard(inTick_);
        form_.Timer1Timer();
    }
    ShowFields();
}

void Win32Window::StopTimer1() {
    KillTimer(window_, kTimer1Id);
}

void Win32Window::ShowFields() {
    // The window may have been closed by a message handled inside the tick.
    if (!IsOpen() || children_.empty()) {
        return;
    }
    const bool all = !shown_.has_value();
    if (all) {
        shown_.emplace(fields_);
    }
    FormFields& shown = *shown_;
    const auto setLabel = [](HWND label, const std::string& text) {
        SetWindowTextUtf8(label, text);
        InvalidateRect(label, nullptr, FALSE);
    };
    IfChanged(all, shown.TempoCaption, fields_.TempoCaption,
              [&](const std::string& v) { setLabel(tempo_, v); });
    IfChanged(all, shown.TempoForeColor, fields_.TempoForeColor,
              [this](Rgb) { InvalidateRect(tempo_, nullptr, FALSE); });
    IfChanged(all, shown.CorniceBackColor, fields_.CorniceBackColor, [this](Rgb) {
        const RECT cornice = PixelRect(orvel::Control("Cornice").rect);
        RedrawWindow(window_, &cornice, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    });
    IfChanged(all, shown.CountDownCaption, fields_.CountDownCaption,
              [&](const std::string& v) { setLabel(countDown_, v); });
    IfChanged(all, shown.StartStopCaption, fields_.StartStopCaption,
              [this](const std::string& v) { SetWindowTextUtf8(startStop_, v); });
    IfChanged(all, shown.ResetEnabled, fields_.ResetEnabled, [this](bool v) {
        if (!v && GetFocus() == reset_) {
            // A disabled control keeps the focus and takes no keys: hand it on.
            SetFocus(GetNextDlgTabItem(window_, reset_, FALSE));
        }
        EnableWindow(reset_, v ? TRUE : FALSE);
    });
    IfChanged(all, shown.PiuCaption, fields_.PiuCaption,
              [this](const std::string& v) { SetWindowTextUtf8(piu_, v); });
    IfChanged(all, shown.DurataText, fields_.DurataText, [this](const std::string& v) {
        // Rewriting what the user has just typed would move the caret.
        if (WindowTextUtf8(durata_) != v) {
            WriteDurata(v);
        }
    });
    IfChanged(all, shown.AvvisaValue, fields_.AvvisaValue, [this](int v) {
        SendMessageW(avvisa_, BM_SETCHECK, v == 1 ? BST_CHECKED : BST_UNCHECKED, 0);
    });
    IfChanged(all, shown.OrvelCompletoText, fields_.OrvelCompletoText,
              [this](const std::string& v) { SetWindowTextUtf8(orvelCompleto_, v); });
    IfChanged(all, shown.OrarioConfrontoText, fields_.OrarioConfrontoText,
              [this](const std::string& v) { SetWindowTextUtf8(orarioConfronto_, v); });
    IfChanged(all, shown.CheckStartStopValue, fields_.CheckStartStopValue, [this](int v) {
        SendMessageW(checkStartStop_, BM_SETCHECK, v == 1 ? BST_CHECKED : BST_UNCHECKED, 0);
    });
    if (all || shown.WindowWidth != fields_.WindowWidth ||
        shown.WindowHeight != fields_.WindowHeight) {
        shown.WindowWidth = fields_.WindowWidth;
        shown.WindowHeight = fields_.WindowHeight;
        ShowViewControls();
        FitOuterSize();
    }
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

SIZE Win32Window::OuterSize() const {
    const RECT frame = NonClientFrame(kStyle, kExStyle, dpi_);
    const FrameMargins margins{-frame.left, -frame.top, frame.right, frame.bottom};
    const PixelSize client =
        ClientSizeFor(fields_.WindowWidth, fields_.WindowHeight, static_cast<int>(dpi_), margins);
    return {client.width + margins.left + margins.right,
            client.height + margins.top + margins.bottom};
}

void Win32Window::FitOuterSize() {
    if (fields_.WindowWidth <= 0 || fields_.WindowHeight <= 0) {
        return;
    }
    // The outer size, frame and caption included, is the one the logic asks for, wherever the
    // frame leaves the view room; the client area is what the frame leaves of it.
    const SIZE outer = OuterSize();
    const int width = outer.cx;
    const int height = outer.cy;
    RECT now{};
    GetWindowRect(window_, &now);
    if (now.right - now.left != width || now.bottom - now.top != height) {
        SetWindowPos(window_, nullptr, 0, 0, width, height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void Win32Window::OnDpiChanged(UINT dpi, const RECT& suggested) {
    dpi_ = dpi;
    PlaceControls();
    SetIcons();
    SetWindowPos(window_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    // The suggestion scales the old size and may be a pixel off the new density's twips.
    FitOuterSize();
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

void Win32Window::Paint() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window_, &paint);
    const RECT area = paint.rcPaint;
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    if (width > 0 && height > 0) {
        const MemoryCanvas canvas(dc, width, height);
        SetViewportOrgEx(canvas.Dc(), -area.left, -area.top, nullptr);
        PaintBackdrop(canvas.Dc(), area);
        SetViewportOrgEx(canvas.Dc(), 0, 0, nullptr);
        BitBlt(dc, area.left, area.top, width, height, canvas.Dc(), 0, 0, SRCCOPY);
    }
    EndPaint(window_, &paint);
}

void Win32Window::PaintBackdrop(HDC dc, const RECT& area) const {
    FillRect(dc, &area, ActiveBorderBrush());
    for (const ControlSpec& control : Controls()) {
        if (control.kind != ControlKind::Shape) {
            continue;
        }
        const RECT box = PixelRect(control.rect);
        if (RECT overlap; !IntersectRect(&overlap, &box, &area)) {
            continue;
        }
        const Rgb logic = shown_ ? shown_->CorniceBackColor : fields_.CorniceBackColor;
        const COLORREF fill = control.background.source == ColourSource::SetByLogic
                                  ? ToColorRef(logic)
                                  : ToColorRef(control.background.fixed);
        DrawRoundedShape(dc, box, fill, dpi_);
    }
}

void Win32Window::DrawLabel(const DRAWITEMSTRUCT& item) {
    const Child* label = ChildOf(item.hwndItem);
    if (label == nullptr) {
        return;
    }
    const RECT box = item.rcItem;
    const int width = box.right - box.left;
    const int height = box.bottom - box.top;
    if (width <= 0 || height <= 0) {
        return;
    }
    const MemoryCanvas canvas(item.hDC, width, height);
    HDC dc = canvas.Dc();
    if (label->entry->background.source == ColourSource::None) {
        // Transparent: what the window paints beneath the label, in the window's coordinates.
        RECT inWindow = box;
        MapWindowPoints(item.hwndItem, window_, reinterpret_cast<POINT*>(&inWindow), 2);
        SetViewportOrgEx(dc, -inWindow.left, -inWindow.top, nullptr);
        PaintBackdrop(dc, inWindow);
        SetViewportOrgEx(dc, 0, 0, nullptr);
    } else {
        FillRect(dc, &box, ActiveBorderBrush());
    }
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, LabelTextColour(*label));
    const HGDIOBJ oldFont = SelectObject(dc, fonts_.For(label->entry->font));
    const std::wstring text = Widen(WindowTextUtf8(item.hwndItem));
    RECT textBox = box;
    const UINT alignment = label->entry->alignment == TextAlignment::Centre ? DT_CENTER : DT_LEFT;
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textBox,
              alignment | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, oldFont);
    BitBlt(item.hDC, box.left, box.top, width, height, dc, 0, 0, SRCCOPY);
}

COLORREF Win32Window::LabelTextColour(const Child& label) const {
    if (label.window == tempo_) {
        return ToColorRef(shown_ ? shown_->TempoForeColor : fields_.TempoForeColor);
    }
    if (label.entry->foreground.source == ColourSource::Fixed) {
        return ToColorRef(label.entry->foreground.fixed);
    }
    return GetSysColor(COLOR_WINDOWTEXT);
}

const Win32Window::Child* Win32Window::ChildOf(HWND window) const {
    const auto found = std::find_if(children_.begin(), children_.end(),
                                    [window](const Child& c) { return c.window == window; });
    return found == children_.end() ? nullptr : &*found;
}

HWND Win32Window::Control(std::string_view name) const {
    const auto found = std::find_if(children_.begin(), children_.end(),
                                    [name](const Child& c) { return c.entry->name == name; });
    return found == children_.end() ? nullptr : found->window;
}

RECT Win32Window::PixelRect(const TwipsRect& twips) const {
    const int left = ScaleTwips(twips.left, dpi_);
    const int top = ScaleTwips(twips.top, dpi_);
    return {left, top, left + ScaleTwips(twips.width, dpi_), top + ScaleTwips(twips.height, dpi_)};
}

int Win32Window::ClientWidth() const {
    const RECT frame = NonClientFrame(kStyle, kExStyle, dpi_);
    const FrameMargins margins{-frame.left, -frame.top, frame.right, frame.bottom};
    return ClientSizeFor(kWindowWidthTwips, kCompactHeightTwips, static_cast<int>(dpi_), margins)
        .width;
}

}  // namespace orvel
