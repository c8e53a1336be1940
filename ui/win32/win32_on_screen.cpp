// The window back on the monitors once they have changed: one added or removed, their arrangement
// or a resolution (WM_DISPLAYCHANGE), or the density of the one it is on (WM_DPICHANGED), which
// resizes it where it stands.

#include <vector>

#include "on_screen.h"
#include "placement.h"
#include "win32_window.h"

namespace orvel {
namespace {

BOOL CALLBACK AddWorkArea(HMONITOR monitor, HDC /*dc*/, LPRECT /*place*/, LPARAM areas) {
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (GetMonitorInfoW(monitor, &info)) {
        reinterpret_cast<std::vector<PixelPlace>*>(areas)->push_back(ToPixelPlace(info.rcWork));
    }
    return TRUE;
}

}  // namespace

void Win32Window::KeepOnScreen() {
    std::vector<orvel::PixelPlace> areas;
    EnumDisplayMonitors(nullptr, nullptr, AddWorkArea, reinterpret_cast<LPARAM>(&areas));
    RECT place{};
    if (!GetWindowRect(window_, &place)) {
        return;
    }
    if (const auto to = PlaceOnScreen(ToPixelPlace(place), areas)) {
        SetWindowPos(window_, nullptr, to->x, to->y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

}  // namespace orvel
