#pragma once

// A memory bitmap to paint into and then copy to the screen in one piece, so that nothing
// flickers: its device context and bitmap, given back in reverse order.

#include <windows.h>

namespace orvel {

class MemoryCanvas {
  public:
    MemoryCanvas(HDC target, int width, int height)
        : dc_(CreateCompatibleDC(target)),
          bitmap_(CreateCompatibleBitmap(target, width, height)),
          previous_(SelectObject(dc_, bitmap_)),
          width_(width),
          height_(height) {}
    ~MemoryCanvas() {
        if (previousFont_ != nullptr) {
            SelectObject(dc_, previousFont_);
        }
        SelectObject(dc_, previous_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    MemoryCanvas(const MemoryCanvas&) = delete;
    MemoryCanvas& operator=(const MemoryCanvas&) = delete;

    HDC Dc() const { return dc_; }
    bool Fits(int width, int height) const { return width == width_ && height == height_; }
    // The font stays selected for the canvas's life, given back before the canvas goes.
    void Select(HFONT font) {
        HGDIOBJ previous = SelectObject(dc_, font);
        if (previousFont_ == nullptr) {
            previousFont_ = previous;
        }
    }

  private:
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ previous_;
    HGDIOBJ previousFont_ = nullptr;
    int width_;
    int height_;
};

}  // namespace orvel
