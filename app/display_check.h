#pragma once

// Decides, before Qt starts, which window system the program talks to, and says in one line when
// there is none: without this, Qt would abort with a core dump.

#include <optional>
#include <string>

namespace orvel {

// Picks XWayland over Wayland when both are there, since only X lets a window stay on top.
void PreferX11WhereAvailable();

// Nothing when a display can be reached; otherwise the line to print.
std::optional<std::string> MissingDisplay();

}  // namespace orvel
