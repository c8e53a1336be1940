// The window's size and place: the outer size that the logic asks for, fitted to the frame the
// window is found to have, on the monitor under the pointer, at that monitor's density.

#include <optional>

#include "dpi.h"
#include "placement.h"
#include "view_fit.h"
#include "win32_window.h"

namespace orvel {
namespace {

// The frame that the window has around its client area now; nothing while it is minimised or its
// client area is empty, when the edges say nothing of the frame.
std::optional<FrameMargins> FrameAround(HWND window) {
    RECT outer{};
    RECT client{};
    if (IsIconic(window) || !GetWindowRect(window, &outer) || !GetClientRect(window, &client) ||
        client.right <= 0 || client.bottom <= 0) {
        return std::nullopt;
    }
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    return FrameMargins{client.left - outer.left, client.top - outer.top,
                        outer.right - client.right, outer.bottom - client.bottom};
}

}  // namespace

FrameMargins Win32Window::Frame() const {
    if (foundFrame_) {
        return *foundFrame_;
    }
    const RECT frame = NonClientFrame(kStyle, kExStyle, dpi_);
    return {-frame.left, -frame.top, frame.right, frame.bottom};
}

SIZE Win32Window::OuterSize() const {
    const FrameMargins margins = Frame();
    const PixelSize client = ClientSizeFor(fields_.WindowWidth, fields_.WindowHeight,
                                           static_cast<int>(dpi_), margins, places_);
    return {client.width + margins.left + margins.right,
            client.height + margins.top + margins.bottom};
}

void Win32Window::FitOuterSize() {
    if (fields_.WindowWidth <= 0 || fields_.WindowHeight <= 0) {
        return;
    }
    // The outer size, frame and caption included, is the one the logic asks for, wherever the
    // frame leaves the view room; the client area is what the frame leaves of it. The frame that
    // the system says it draws is not always the one the window gets (a padded border, a theme):
    // once sized, the window's own frame decides, and a second pass sizes for it.
    constexpr int kPasses = 2;
    for (int pass = 0; pass < kPasses; ++pass) {
        const FrameMargins assumed = Frame();
        const SIZE outer = OuterSize();
        RECT now{};
        GetWindowRect(window_, &now);
        if (now.right - now.left != outer.cx || now.bottom - now.top != outer.cy) {
            SetWindowPos(window_, nullptr, 0, 0, outer.cx, outer.cy,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        const std::optional<FrameMargins> found = FrameAround(window_);
        if (!found) {
            break;
        }
        foundFrame_ = found;
        if (*found == assumed) {
            break;
        }
    }
}

void Win32Window::PlaceOnPointersMonitor() {
    // Twice: a move onto a monitor of another density resizes the window, which may then reach
    // past the work area.
    constexpr int kPasses = 2;
    for (int pass = 0; pass < kPasses; ++pass) {
        RECT place{};
        GetWindowRect(window_, &place);
        HMONITOR chosen = MonitorFromRect(&place, MONITOR_DEFAULTTONEAREST);
        HMONITOR pointers = chosen;
        // No pointer position without an input desktop (a locked session): the chosen monitor.
        if (POINT pointer{}; GetCursorPos(&pointer)) {
            pointers = MonitorFromPoint(pointer, MONITOR_DEFAULTTONEAREST);
        }
        MONITORINFO from{};
        from.cbSize = sizeof(from);
        MONITORINFO to{};
        to.cbSize = sizeof(to);
        if (!GetMonitorInfoW(chosen, &from) || !GetMonitorInfoW(pointers, &to)) {
            return;
        }
        const RECT placed = PlaceOnWorkArea(place, from.rcWork, to.rcWork);
        if (EqualRect(&placed, &place)) {
            return;
        }
        SetWindowPos(window_, nullptr, placed.left, placed.top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void Win32Window::OnDpiChanged(UINT dpi, const RECT& suggested) {
    dpi_ = dpi;
    foundFrame_.reset();
    PlaceControls();
    SetIcons();
    SetWindowPos(window_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    // The suggestion scales the old size and may be a pixel off the new density's twips.
    FitOuterSize();
}

RECT Win32Window::PixelRect(const TwipsRect& twips) const {
    const int left = TwipsToPixels(twips.left, static_cast<int>(dpi_));
    const int top = TwipsToPixels(twips.top, static_cast<int>(dpi_));
    return {left, top, left + TwipsToPixels(twips.width, static_cast<int>(dpi_)),
            top + TwipsToPixels(twips.height, static_cast<int>(dpi_))};
}

}  // namespace orvel
