#pragma once

// Which handler of the logic a control's event runs, the same on both front ends: a push button's
// click, or a user's edit of the duration field. A window asks this rather than keeping its own
// map from its widgets to the handlers.

#include "orvel_form.h"

namespace orvel {

struct ControlSpec;

using FormCommand = void (OrvelForm::*)();

// Nothing for the controls whose events run no handler: the beep switch only writes its field, and
// the shapes, labels and the timer's own state take no events at all.
FormCommand CommandFor(const ControlSpec& control);

}  // namespace orvel
