// Making the window's controls from the control table, and placing them at the window's density.

#include <cstddef>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "dpi.h"
#include "drawn_width.h"
#include "focus_rules.h"
#include "grown_places.h"
#include "resource_ids.h"
#include "win32_accessible.h"
#include "win32_text.h"
#include "win32_window.h"

namespace orvel {
namespace {

// Clear of IDOK and IDCANCEL, which dialog navigation sends for Enter and Escape.
constexpr int kFirstControlId = 1000;

}  // namespace

void Win32Window::CreateControls() {
    // Created in tab order: the order of the children is the order in which dialog navigation
    // visits them.
    int id = kFirstControlId;
    for (const ControlSpec* control : InTabOrder()) {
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
    for (const Child& child : children_) {
        // A control that cannot be hooked still works, and is read by its caption.
        AnswerScreenReaders(child.window, *child.entry, {tempo_, countDown_});
    }
}

void Win32Window::PlaceControls() {
    canvases_.clear();
    fonts_.Reset(dpi_);
    const std::span<const ControlSpec> table = orvel::Controls();
    std::vector<int> needed(table.size(), 0);
    for (const Child& child : children_) {
        SendMessageW(child.window, WM_SETFONT,
                     reinterpret_cast<WPARAM>(fonts_.For(child.entry->font)), FALSE);
        // The texts that the logic never rewrites: the duration row's labels and the beep switch.
        const bool grows =
            child.entry->kind == ControlKind::CheckBox ||
            (child.entry->kind == ControlKind::Label && !child.entry->captionSetByLogic);
        if (grows) {
            const RECT place = PixelRect(child.entry->rect);
            needed[static_cast<std::size_t>(child.entry - table.data())] = DrawnWidth(
                child.window, place.right - place.left, place.bottom - place.top, Background());
        }
    }
    places_ = GrownPlaces(static_cast<int>(dpi_), needed);
    for (const Child& child : children_) {
        const PixelPlace& place = places_[static_cast<std::size_t>(child.entry - table.data())];
        SetWindowPos(child.window, nullptr, place.left, place.top, place.width, place.height,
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

}  // namespace orvel
