#pragma once

// Shared by the resource script and the code that loads what it holds.

#define ORVEL_ICON_ID 1
