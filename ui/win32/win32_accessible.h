#pragma once

// What a screen reader reads for the window and each control. Narrator and NVDA ask a window for
// the accessible object of its client area (WM_GETOBJECT); the system's own object names a control
// by its window text, which would read the view toggle's Webdings triangle as "6" and the digits
// without what they count, and calls the window a client. Each control answers instead with the
// system's object, its name and description taken from the rules that every front end shares, at
// each request from the captions shown; the window answers as a window named by its title.
// Windows' dynamic annotation (IAccPropServices) would serve on Windows, but Wine, which the tests
// run under, leaves it unimplemented; answering WM_GETOBJECT works on both.

#include <windows.h>

#include "control_table.h"

namespace orvel {

// The two lines whose captions describe, as the time on demand, every control that takes the focus.
struct TimeLines {
    HWND elapsed;
    HWND left;
};

// Makes the control, made from that row of the control table, answer for its client area with the
// texts of AccessibleTextsFor, and where it takes the focus, with the time on demand as its
// description. False where it cannot: the control then keeps the system's object, which reads its
// caption.
bool AnswerScreenReaders(HWND control, const ControlSpec& row, TimeLines time);

// The object of the window's own through which a screen reader hears that the time is up: of the
// alert's role, named in the program's words. Object ids above zero are the program's to give.
inline constexpr LONG kTimeUpObjectId = 1;

// The window's answer to WM_GETOBJECT for that object id: its client area as a window named by
// its title, or the time up's alert; 0 for the ids it leaves to the system.
LRESULT AnswerForWindow(HWND window, WPARAM flags, LPARAM objectId);

// What screen readers hear of their own accord: a control's new caption, which they read again
// where it has the focus, and the time up, which they speak without moving the focus.
void AnnounceNameChange(HWND control);
void AnnounceTimeUp(HWND window);

// The thread's COM apartment, through which a screen reader's requests reach the controls: opened
// on the window's thread before the window is made, and kept open while it lives.
class ComApartment {
  public:
    ComApartment();
    ~ComApartment();
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

  private:
    bool opened_;
};

}  // namespace orvel
