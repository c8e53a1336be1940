#pragma once

// The sources of the timer's clock on Linux: the local time of day from the wall clock, carried
// forward by CLOCK_BOOTTIME, which never jumps and goes on counting while the machine is
// suspended, so that a night spent suspended still counts.

#include "anchored_clock.h"

namespace orvel {

AnchoredClock MakeLinuxClock();

}  // namespace orvel
