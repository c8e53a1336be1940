#pragma once

// Keeping a window above all others on Windows: a look at the windows above it, the one call that
// puts it back on top when one of them shows, and a watch that looks whenever another window
// becomes the foreground window, the moment at which a window of another program may have come
// above ours. Nothing here ever activates the window, nor restacks a window that is on top.

#include <windows.h>

namespace orvel {

// Whether a visible window lies above this one.
bool ShownAbove(HWND window);

// SetWindowPos to the top of the topmost windows, without moving, resizing or activating it, where
// a visible window lies above it.
void KeepAboveOthers(HWND window);

// From construction to destruction, puts the window back on top each time another window
// becomes the foreground window and shows above it. The events come through the thread's message
// queue (WINEVENT_OUTOFCONTEXT), so the watch must live on the thread that runs the window.
class ForegroundWatch {
  public:
    explicit ForegroundWatch(HWND window);
    ~ForegroundWatch();
    ForegroundWatch(const ForegroundWatch&) = delete;
    ForegroundWatch& operator=(const ForegroundWatch&) = delete;

  private:
    static void CALLBACK OnEvent(HWINEVENTHOOK hook, DWORD event, HWND window, LONG object,
                                 LONG child, DWORD thread, DWORD time);

    HWND window_;
    HWINEVENTHOOK hook_;
};

}  // namespace orvel
