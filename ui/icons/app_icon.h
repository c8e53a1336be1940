#pragma once

#include <QIcon>

namespace orvel {

// The program's icon, drawn separately at each size a title bar, task bar or window switcher asks
// for, so that the smallest stays legible instead of being shrunk from a large one.
QIcon AppIcon();

}  // namespace orvel
