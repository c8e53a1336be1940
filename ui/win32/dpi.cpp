/*
 * Answers each question about density through a per-monitor function of user32 where there is one,
 * and otherwise through the older call. The pointers are looked up together at first use and kept
 * in one shared table, so a caller must test its pointer before using it. On the older path the
 * frame and the system metrics ignore the dpi asked for, while the font is rescaled to it by hand.
 */
#include "dpi.h"

namespace orvel {
namespace {

// GetProcAddress hands back a generic function pointer; void (*)() is the one type that GCC lets
// it pass through on its way to the real signature.
template <class Function>
Function* FromUser32(const char* name) {
    // GetModuleHandleW adds no reference to the library, so there is nothing to free.
    static const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    if (user32 == nullptr) {
        return nullptr;
    }
    using Generic = void (*)();
    return reinterpret_cast<Function*>(reinterpret_cast<Generic>(GetProcAddress(user32, name)));
}

using GetDpiForWindowFunction = UINT WINAPI(HWND);
using AdjustWindowRectExForDpiFunction = BOOL WINAPI(RECT*, DWORD, BOOL, DWORD, UINT);
using GetSystemMetricsForDpiFunction = int WINAPI(int, UINT);
using SystemParametersInfoForDpiFunction = BOOL WINAPI(UINT, UINT, void*, UINT, UINT);

// The per-monitor functions, looked up once; each is null where this Windows lacks it.
struct PerMonitorFunctions {
    GetDpiForWindowFunction* getDpiForWindow =
        FromUser32<GetDpiForWindowFunction>("GetDpiForWindow");
    AdjustWindowRectExForDpiFunction* adjustWindowRectExForDpi =
        FromUser32<AdjustWindowRectExForDpiFunction>("AdjustWindowRectExForDpi");
    GetSystemMetricsForDpiFunction* getSystemMetricsForDpi =
        FromUser32<GetSystemMetricsForDpiFunction>("GetSystemMetricsForDpi");
    SystemParametersInfoForDpiFunction* systemParametersInfoForDpi =
        FromUser32<SystemParametersInfoForDpiFunction>("SystemParametersInfoForDpi");
};

const PerMonitorFunctions& PerMonitor() {
    // Built by the first call; the language lets one thread alone do this, even if several arrive
    // together.
    static const PerMonitorFunctions functions;
    return functions;
}

UINT ScreenDpi() {
    UINT dpi = kDefaultDpi;
    if (HDC screen = GetDC(nullptr)) {
        if (const int logPixels = GetDeviceCaps(screen, LOGPIXELSY); logPixels > 0) {
            dpi = static_cast<UINT>(logPixels);
        }
        ReleaseDC(nullptr, screen);
    }
    return dpi;
}

}  // namespace

UINT DpiOf(HWND window) {
    auto* const getDpiForWindow = PerMonitor().getDpiForWindow;
    if (getDpiForWindow != nullptr && window != nullptr) {
        // GetDpiForWindow answers 0 for an invalid window, which then gets the screen's density as
        // a null one does.
        if (const UINT dpi = getDpiForWindow(window); dpi != 0) {
            return dpi;
        }
    }
    return ScreenDpi();
}

RECT NonClientFrame(DWORD style, DWORD exStyle, UINT dpi) {
    auto* const adjustForDpi = PerMonitor().adjustWindowRectExForDpi;
    RECT frame{0, 0, 0, 0};
    if (adjustForDpi != nullptr) {
        // FALSE leaves out a menu bar: a window that had one would get too small a frame.
        adjustForDpi(&frame, style, FALSE, exStyle, dpi);
    } else {
        AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    }
    return frame;
}

int SystemMetricForDpi(int index, UINT dpi) {
    auto* const metricForDpi = PerMonitor().getSystemMetricsForDpi;
    if (metricForDpi != nullptr) {
        return metricForDpi(index, dpi);
    }
    return GetSystemMetrics(index);
}

bool MessageFontForDpi(LOGFONTW& font, UINT dpi) {
    auto* const parametersForDpi = PerMonitor().systemParametersInfoForDpi;
    NONCLIENTMETRICSW metrics{};
    // Windows tells the structure's version by its size and refuses the call when this is not set.
    metrics.cbSize = sizeof(metrics);
    if (parametersForDpi != nullptr &&
        parametersForDpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0, dpi)) {
        font = metrics.lfMessageFont;
        return true;
    }
    // Also reached when the per-monitor call exists but fails. If this one fails too, the caller's
    // font is left as it was.
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
        return false;
    }
    // With the screen at 96, a height of -12 becomes -18 for a dpi of 144; MulDiv rounds to the
    // nearest and keeps the sign.
    font = metrics.lfMessageFont;
    // Given at the screen's density, not at the window's.
    font.lfHeight = MulDiv(font.lfHeight, static_cast<int>(dpi), static_cast<int>(ScreenDpi()));
    return true;
}

}  // namespace orvel
