#pragma once

// Dots per inch of the window's monitor, and twips and system metrics at that density. The
// per-monitor functions came with Windows 10; they are looked up at run time, so that the program
// still starts where they are missing and then works at the system's density.

#include <windows.h>

namespace orvel {

inline constexpr UINT kDefaultDpi = 96;

// GetDpiForWindow where it exists, else the screen's density, else 96.
UINT DpiOf(HWND window);

// The frame and caption that Windows adds around a client area of a window of this style, as a
// rectangle around an empty client area at the origin: left and top are zero or less.
RECT NonClientFrame(DWORD style, DWORD exStyle, UINT dpi);

int SystemMetricForDpi(int index, UINT dpi);

// The font Windows uses for message boxes and dialogs, sized for this density.
bool MessageFontForDpi(LOGFONTW& font, UINT dpi);

}  // namespace orvel
