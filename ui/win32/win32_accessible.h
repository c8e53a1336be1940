#pragma once

// What a screen reader reads for each control. Narrator and NVDA ask a control for the accessible
// object of its client area (WM_GETOBJECT); the system's own object names a control by its window
// text, which would read the view button's Webdings triangle as "6" and the digits without what
// they count. Each control answers instead with the system's object, its name and description
// taken from the rules that every front end shares, at each request from the caption it shows.
// Windows' dynamic annotation (IAccPropServices) would serve on Windows, but Wine, which the tests
// run under, leaves it unimplemented; answering WM_GETOBJECT works on both.

#include <windows.h>

#include "control_table.h"

namespace orvel {

// Makes the control, made from that row of the control table, answer for its client area with the
// texts of AccessibleTextsFor. False where
// it cannot: the control then keeps the system's object, which reads its caption.
bool AnswerScreenReaders(HWND control, const ControlSpec& row);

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
