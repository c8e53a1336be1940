#pragma once

// Which controls take the keyboard focus, and the order in which Tab visits them: the same on
// every front end.

#include <vector>

#include "control_table.h"

namespace orvel {

// The push buttons, the check box and the duration field: never a label or a shape.
bool TakesFocus(const ControlSpec& control);

// Every control that has a place in the tab order, first to last.
std::vector<const ControlSpec*> InTabOrder();

}  // namespace orvel
