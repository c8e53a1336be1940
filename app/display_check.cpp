/*
 * Turns the environment into either a platform for Qt or a one-line reason why no window can open.
 * ReadDisplaySetting gathers the variables and binds the probes; ChooseDisplay then decides from
 * that setting alone, calling a probe only when a branch needs its answer. A platform the user
 * named is checked but kept, while without one X is tried before Wayland. The probes test the X
 * connection, the Wayland socket and the plugin folders, and they read the environment when
 * called, so variables must be in place before the choice is made.
 */
#include "display_check.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QString>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <utility>
#include <vector>

namespace orvel {
namespace {

// Unset and set-but-empty both come back as an empty string, so callers need only test for empty.
std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// A text shorter than the start compares unequal, as substr stops at its end. Matching by prefix
// also takes variants and options along: "wayland-egl" counts as "wayland".
bool StartsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

DisplayChoice Fail(std::string line) {
    DisplayChoice choice;
    choice.failure = std::move(line);
    return choice;
}

DisplayChoice Use(std::string platform) {
    DisplayChoice choice;
    choice.platform = std::move(platform);
    return choice;
}

std::string NoXDisplay() {
    return "orvel: there is no display to open the window on (DISPLAY is not set)";
}

std::string CannotReachX(const DisplaySetting& setting) {
    return "orvel: cannot reach the X display " + setting.xDisplay;
}

// Wayland named: the window opens there, or the line says why not.
DisplayChoice OnWayland(const DisplaySetting& setting) {
    if (!setting.waylandReachable()) {
        std::string line = "orvel: cannot reach the Wayland display " + setting.waylandDisplay;
        if (!setting.xDisplay.empty()) {
            line += " nor the X display " + setting.xDisplay;
        }
        return Fail(line);
    }
    // Asked only once the compositor has taken a connection, so the advice to install a package is
    // not given for a display that cannot be reached.
    if (!setting.waylandPluginInstalled()) {
        return Fail("orvel: cannot open a window on the Wayland display " + setting.waylandDisplay +
                    " without Qt's Wayland plugin; install the package qt6-wayland");
    }
    return Use("wayland");
}

// The platforms that a choice such as "wayland;xcb" or "offscreen:fontengine=freetype" names, in
// the order Qt tries them.
std::vector<std::string> NamedPlatforms(const std::string& chosen) {
    std::vector<std::string> names;
    for (std::size_t start = 0; start <= chosen.size();) {
        // Without a further semicolon find gives npos, which min brings down to the length. For
        // "wayland;xcb" the first entry is 0 to 7, the next 8 to 11, and start then becomes 12,
        // past the length of 11, which ends the loop.
        const std::size_t end = std::min(chosen.find(';', start), chosen.size());
        const std::string entry = chosen.substr(start, end - start);
        // Options after the colon are dropped, and empty entries, as a doubled or trailing
        // semicolon leaves, are skipped.
        if (const std::string name = entry.substr(0, entry.find(':')); !name.empty()) {
            names.push_back(name);
        }
        start = end + 1;
    }
    return names;
}

std::string Joined(const std::vector<std::string>& names) {
    std::string joined;
    for (const std::string& name : names) {
        joined += (joined.empty() ? "" : ", ") + name;
    }
    return joined;
}

// Qt compares plugin names without regard to case.
bool Installed(const std::vector<std::string>& installed, const std::string& name) {
    const QString wanted = QString::fromStdString(name);
    return std::ranges::any_of(installed, [&wanted](const std::string& one) {
        return QString::fromStdString(one).compare(wanted, Qt::CaseInsensitive) == 0;
    });
}

// An empty DisplayChoice means that the user's setting stands as it is; only failures are filled
// in here.
DisplayChoice ForTheUsersChoice(const DisplaySetting& setting) {
    if (StartsWith(setting.chosenPlatform, "xcb")) {
        if (setting.xDisplay.empty()) {
            return Fail(NoXDisplay());
        }
        if (!setting.xReachable()) {
            return Fail(CannotReachX(setting));
        }
        return {};
    }
    if (StartsWith(setting.chosenPlatform, "wayland")) {
        if (setting.waylandDisplay.empty()) {
            return Fail(
                "orvel: there is no Wayland display to open the window on "
                "(WAYLAND_DISPLAY is not set)");
        }
        // Only the failure is passed on. A success names the platform "wayland", which the caller
        // would write over a more exact choice such as "wayland-egl".
        if (DisplayChoice wayland = OnWayland(setting); wayland.failure) {
            return wayland;
        }
        return {};
    }
    // Other platforms, such as "offscreen", are checked for a plugin, not for a display. One
    // installed name among those listed is enough, as Qt goes on to the next when one fails.
    const std::vector<std::string> installed = setting.installedPlatforms();
    const std::vector<std::string> named = NamedPlatforms(setting.chosenPlatform);
    if (!std::ranges::any_of(
            named, [&installed](const std::string& name) { return Installed(installed, name); })) {
        return Fail("orvel: Qt has no platform \"" + setting.chosenPlatform +
                    "\" to open the window on; it has " + Joined(installed));
    }
    return {};
}

bool CanConnect(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A path as long as the array is refused too, since the copy below also writes the terminating
    // null.
    if (path.size() >= sizeof(address.sun_path)) {
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0) {
        return false;
    }
    // A socket file left behind by a compositor that has ended still exists but refuses the
    // connection, so connecting tells more than looking for the file.
    const bool connected =
        ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    ::close(socket);
    return connected;
}

// Where a Wayland client finds the compositor: a name within the runtime folder, or a path.
bool WaylandReachable(const std::string& display) {
    if (StartsWith(display, "/")) {
        return CanConnect(display);
    }
    const std::string runtime = Variable("XDG_RUNTIME_DIR");
    // With XDG_RUNTIME_DIR at /run/user/1000, "wayland-0" leads to /run/user/1000/wayland-0.
    // Without that variable a bare name leads nowhere and counts as unreachable.
    return !runtime.empty() && CanConnect(runtime + "/" + display);
}

bool XReachable() {
    // A null name makes xcb read DISPLAY itself. xcb_connect returns an object even when it fails,
    // so the error is asked of it and it is disconnected either way.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool reached = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return reached;
}

// The folders where Qt looks for its platform plugins.
std::vector<std::filesystem::path> PlatformPluginFolders() {
    std::vector<std::filesystem::path> folders;
    // This variable names the plugin folder itself, while the entries of QT_PLUGIN_PATH and Qt's
    // own path each get "platforms" added.
    if (const std::string chosen = Variable("QT_QPA_PLATFORM_PLUGIN_PATH"); !chosen.empty()) {
        folders.emplace_back(chosen);
    }
    const std::string extra = Variable("QT_PLUGIN_PATH");
    for (std::size_t start = 0; start < extra.size();) {
        const std::size_t end = std::min(extra.find(':', start), extra.size());
        // Empty entries are skipped: "/a::/b" gives /a/platforms and /b/platforms.
        if (end > start) {
            folders.emplace_back(std::filesystem::path(extra.substr(start, end - start)) /
                                 "platforms");
        }
        start = end + 1;
    }
    folders.emplace_back(
        std::filesystem::path(QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString()) /
        "platforms");
    return folders;
}

// What each platform plugin's metadata names it, read without loading the plugin.
std::vector<std::string> InstalledPlatforms() {
    std::vector<std::string> names;
    std::error_code error;
    for (const std::filesystem::path& folder : PlatformPluginFolders()) {
        // With the error code, a folder that is missing or cannot be opened yields an empty
        // listing rather than an exception.
        for (const auto& file : std::filesystem::directory_iterator(folder, error)) {
            const QJsonObject data = QPluginLoader(QString::fromStdString(file.path().string()))
                                         .metaData()
                                         .value(QLatin1String("MetaData"))
                                         .toObject();
            // One plugin can name several platforms, and a file that is no Qt plugin has no
            // metadata and so adds none. The search before adding keeps a name single when two
            // folders hold the same plugin.
            for (const auto& key : data.value(QLatin1String("Keys")).toArray()) {
                if (const std::string name = key.toString().toStdString();
                    !name.empty() && std::ranges::find(names, name) == names.end()) {
                    names.push_back(name);
                }
            }
        }
    }
    // Directory order is unspecified; sorting gives the failure message a steady list.
    std::ranges::sort(names);
    return names;
}

bool WaylandPluginInstalled() {
    std::error_code error;
    for (const std::filesystem::path& folder : PlatformPluginFolders()) {
        if (std::filesystem::exists(folder / "libqwayland-generic.so", error)) {
            return true;
        }
    }
    return false;
}

}  // namespace

DisplayChoice ChooseDisplay(const DisplaySetting& setting) {
    if (!setting.chosenPlatform.empty()) {
        return ForTheUsersChoice(setting);
    }
    const bool xNamed = !setting.xDisplay.empty();
    const bool waylandNamed = !setting.waylandDisplay.empty();
    // The name is tested first, so no connection is tried when DISPLAY is empty.
    if (xNamed && setting.xReachable()) {
        return Use("xcb");
    }
    if (waylandNamed) {
        return OnWayland(setting);
    }
    // Getting here with X named means that its probe has already failed and that no Wayland
    // display is named.
    if (xNamed) {
        return Fail(CannotReachX(setting));
    }
    return Fail(
        "orvel: there is no display to open the window on (neither DISPLAY nor "
        "WAYLAND_DISPLAY is set)");
}

DisplaySetting ReadDisplaySetting() {
    // The values follow the order of DisplaySetting's members. The empty braces hold the place of
    // waylandReachable, which must be filled below before use, as calling an empty std::function
    // throws.
    DisplaySetting setting{Variable("QT_QPA_PLATFORM"),
                           Variable("DISPLAY"),
                           Variable("WAYLAND_DISPLAY"),
                           XReachable,
                           {},
                           WaylandPluginInstalled,
                           InstalledPlatforms};
    // The lambda owns a copy of the name, so it stays valid when the setting is moved or outlived
    // by a copy.
    setting.waylandReachable = [display = setting.waylandDisplay] {
        return WaylandReachable(display);
    };
    return setting;
}

void PreferSocketRepaints() {
    // Any value counts as the user's choice, even an empty one. Since this writes the environment,
    // call it before Qt or other threads start.
    if (std::getenv("QT_XCB_NO_MITSHM") == nullptr) {
        setenv("QT_XCB_NO_MITSHM", "1", 1);
    }
}

}  // namespace orvel
