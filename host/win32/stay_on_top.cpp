#include "stay_on_top.h"

#include <algorithm>
#include <vector>

namespace orvel {
namespace {

// A WINEVENTPROC carries no pointer of its own: the watch is found by its hook. One list per
// thread, as each thread's hooks call back on that thread alone.
std::vector<const ForegroundWatch*>& Watches() {
    thread_local std::vector<const ForegroundWatch*> watches;
    return watches;
}

}  // namespace

bool ShownAbove(HWND window) {
    // Hidden windows above ours (another program's, the system's own) cover nothing.
    for (HWND above = GetWindow(window, GW_HWNDPREV); above != nullptr;
         above = GetWindow(above, GW_HWNDPREV)) {
        if (IsWindowVisible(above) != FALSE) {
            return true;
        }
    }
    return false;
}

void KeepAboveOthers(HWND window) {
    // Each restack costs the system and, on X, the window manager and every pager a round of
    // their own: none while the window is on top already.
    if (IsWindow(window) == FALSE || !ShownAbove(window)) {
        return;
    }
    // SWP_NOACTIVATE: staying on top must never take the keyboard focus from the window the user
    // is typing in.
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

ForegroundWatch::ForegroundWatch(HWND window)
    : window_(window),
      hook_(SetWinEventHook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, nullptr,
                            &ForegroundWatch::OnEvent, 0, 0, WINEVENT_OUTOFCONTEXT)) {
    if (hook_ != nullptr) {
        Watches().push_back(this);
    }
}

ForegroundWatch::~ForegroundWatch() {
    if (hook_ != nullptr) {
        UnhookWinEvent(hook_);
        std::erase(Watches(), this);
    }
}

void CALLBACK ForegroundWatch::OnEvent(HWINEVENTHOOK hook, DWORD event, HWND window,
                                       LONG /*object*/, LONG /*child*/, DWORD /*thread*/,
                                       DWORD /*time*/) {
    const auto& watches = Watches();
    const auto found = std::ranges::find_if(
        watches, [hook](const ForegroundWatch* w) { return w->hook_ == hook; });
    // Our own window coming to the front has nothing above it to answer.
    if (event != EVENT_SYSTEM_FOREGROUND || found == watches.end() || window == (*found)->window_) {
        return;
    }
    KeepAboveOthers((*found)->window_);
}

}  // namespace orvel
