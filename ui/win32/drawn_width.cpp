/*
 * Each trial resizes the control, has it paint itself into an off-screen bitmap and counts the
 * pixels that changed. The count at double width stands for the full drawing, and widths are then
 * tried upward, one pixel at a time, until one reaches it.
 */
#include "drawn_width.h"

#include <cstddef>

#include "top_down_dib.h"

namespace orvel {
namespace {

// The pixels that the control draws at that width in another colour than the background.
int InkAt(HWND control, int width, int height, COLORREF background) {
    SetWindowPos(control, nullptr, 0, 0, width, height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    const BITMAPINFO info = TopDownDib(width, height);
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (dc == nullptr || bitmap == nullptr) {
        DeleteObject(bitmap);
        DeleteDC(dc);
        return 0;
    }
    HGDIOBJ old = SelectObject(dc, bitmap);
    HBRUSH brush = CreateSolidBrush(background);
    const RECT all{0, 0, width, height};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    // What FillRect wrote is the background as this bitmap holds it.
    GdiFlush();
    const auto* pixels = static_cast<const DWORD*>(bits);
    // Read back rather than compared with background: a COLORREF keeps red in its low byte, a
    // 32-bit DIB pixel blue.
    const DWORD paper = pixels[0];
    SendMessageW(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    // GDI may batch drawing calls, so the bits are complete only after a flush.
    GdiFlush();
    int ink = 0;
    const auto count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    for (std::size_t i = 0; i < count; ++i) {
        ink += pixels[i] != paper ? 1 : 0;
    }
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return ink;
}

}  // namespace

int DrawnWidth(HWND control, int placedWidth, int height, COLORREF background) {
    if (placedWidth <= 0 || height <= 0) {
        return placedWidth;
    }
    const int wide = 2 * placedWidth;
    const int whole = InkAt(control, wide, height, background);
    // With placedWidth 50, the count at 100 is the goal and 50 to 99 are tried; 100 is the answer
    // if none reaches it.
    for (int width = placedWidth; width < wide; ++width) {
        if (InkAt(control, width, height, background) >= whole) {
            return width;
        }
    }
    return wide;
}

}  // namespace orvel
