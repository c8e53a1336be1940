/*
 * The constructor copies the window's client pixels once, and At and Patch read only that copy, so
 * later repaints do not change a picture.
 */
#pragma once

// What a window shows of its client area, read back pixel by pixel as the screen has it, children
// included.

#include <windows.h>

#include <vector>

#include "rgb.h"
#include "top_down_dib.h"
#include "win32_colours.h"

namespace orvel::testing {

class ClientPicture {
  public:
    explicit ClientPicture(HWND window) {
        RECT client{};
        GetClientRect(window, &client);
        // GetClientRect puts left and top at zero, so right and bottom are the size.
        width_ = client.right;
        height_ = client.bottom;
        const BITMAPINFO info = TopDownDib(width_, height_);
        void* bits = nullptr;
        HDC screen = GetDC(window);
        HDC memory = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ old = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, width_, height_, screen, 0, 0, SRCCOPY);
        // GDI may batch the blit; flush it before reading the bitmap's memory directly.
        GdiFlush();
        const auto* quads = static_cast<const RGBQUAD*>(bits);
        pixels_.reserve(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
        for (int i = 0; i < width_ * height_; ++i) {
            pixels_.push_back({quads[i].rgbRed, quads[i].rgbGreen, quads[i].rgbBlue});
        }
        // The bits die with the bitmap, so they are copied first, and the bitmap must leave the DC
        // before it is deleted.
        SelectObject(memory, old);
        DeleteObject(bitmap);
        DeleteDC(memory);
        ReleaseDC(window, screen);
    }

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Needs 0 <= x < Width() and 0 <= y < Height(); at width 300, At(5, 2) reads element 605.
    Rgb At(int x, int y) const {
        return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                       static_cast<std::size_t>(x)];
    }
    // The pixels of a rectangle of the client area, row by row.
    std::vector<Rgb> Patch(const RECT& area) const {
        std::vector<Rgb> patch;
        // Right and bottom are excluded: {10, 3, 12, 5} gives four pixels, an empty area none.
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                patch.push_back(At(x, y));
            }
        }
        return patch;
    }

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Rgb> pixels_;
};

}  // namespace orvel::testing
