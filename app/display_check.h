#pragma once

// Decides, before Qt starts, which window system the program talks to, and says in one line when
// there is none that can open the window: left to itself, Qt would abort with a core dump, on a
// display that cannot be reached, on a Wayland desktop without Qt's Wayland plugin, and on a
// platform that Qt has no plugin for.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orvel {

// What the environment names, and how to find out what each name leads to. A probe is asked only
// where the choice depends on it.
struct DisplaySetting {
    // QT_QPA_PLATFORM as the user set it; empty when unset.
    std::string chosenPlatform;
    // DISPLAY and WAYLAND_DISPLAY; empty when unset.
    std::string xDisplay;
    std::string waylandDisplay;
    std::function<bool()> xReachable;
    std::function<bool()> waylandReachable;
    std::function<bool()> waylandPluginInstalled;
    // The names of the platforms that Qt has a plugin for.
    std::function<std::vector<std::string>()> installedPlatforms;
};

struct DisplayChoice {
    // The platform for Qt, where the program picks it; otherwise the user's choice stands.
    std::optional<std::string> platform;
    // Why no window can open, in one line; the program then ends with status 1.
    std::optional<std::string> failure;
};

// X where it can be reached, XWayland included, since only X lets a window stay on top; else
// Wayland where it can be reached and Qt can speak it.
DisplayChoice ChooseDisplay(const DisplaySetting& setting);

// The setting of this process's environment, with probes that look at the real displays.
DisplaySetting ReadDisplaySetting();

// Has Qt send the window's pixels through the X connection rather than shared memory, unless the
// user chose otherwise (QT_XCB_NO_MITSHM). The window repaints a few kilobytes once a second, and
// through shared memory every repaint first waits for the X server to confirm that it has read the
// last one: a round trip that wakes two threads each second, which costs more than the copy
// (bench/README.md, "CPU while running").
void PreferSocketRepaints();

}  // namespace orvel
