#pragma once

// Keeping a window above all others on Windows: the one call that puts it there, and a watch that
// makes that call whenever another window becomes the foreground window, the moment at which a
// window of another program may have come above ours. Neither ever activates the window.

#include <windows.h>

namespace orvel {

// SetWindowPos to the top of the topmost windows, without moving, resizing or activating it.
void PutOnTop(HWND window);

// From construction to destruction, puts the window back on top each time another window
// becomes the foreground window. The events come through the thread's message queue
// (WINEVENT_OUTOFCONTEXT), so the watch must live on the thread that runs the window.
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
