#pragma once

// The header of a 32-bit bitmap whose pixels lie one DWORD each, row by row from the top, as
// CreateDIBSection takes it: what the window's drawings are read back from.

#include <windows.h>

namespace orvel {

inline BITMAPINFO TopDownDib(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

}  // namespace orvel
