#pragma once

// Shared by the resource script and the code that loads what it holds.

// A macro: the resource compiler knows no C++ constants.
#define ORVEL_ICON_ID 1  // NOLINT(*-macro-usage,*-macro-to-enum)
