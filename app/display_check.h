#pragma once

// Decides, before Qt starts, which window system the program talks to, and says in one line when
// there is none: without this, Qt would abort with a core dump.

#include <optional>
#include <string>

namespace orvel {

// Picks XWayland over Wayland when both are there, since only X lets a window stay on top.
void PreferX11WhereAvailable();

// Has Qt send the window's pixels through the X connection rather than shared memory, unless the
// user chose otherwise (QT_XCB_NO_MITSHM). The window repaints a few kilobytes once a second, and
// through shared memory every repaint first waits for the X server to confirm that it has read the
// last one: a round trip that wakes two threads each second, which costs more than the copy.
void PreferSocketRepaints();

// When Qt is to talk to an X server and none is named, the line to print. Whether the one named
// can be reached is left to Qt's own connection, which a start-up makes anyway.
std::optional<std::string> MissingDisplay();

// When Qt is to talk to an X server that cannot be reached, or none is named, the line to print;
// it connects to find out.
std::optional<std::string> UnreachableDisplay();

}  // namespace orvel
