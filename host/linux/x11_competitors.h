#pragma once

// Which of the windows above ours it must come above: neither this program's others, known by the
// class of our own window (WM_CLASS), nor those left above by design, known by their type.
//
// Each window's answer is kept while it stays listed: a window's class and type are set before it
// is mapped and stay so. Asking both of every window above ours at each change of the order cost
// the X server more than the restacks themselves, many of these programs and a rival together
// (bench/README.md, "X server with 16 orvels and a window raising itself every 100 ms").

#include <xcb/xcb_ewmh.h>

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace orvel {

class X11Competitors {
  public:
    // Those of the windows, in their order, that ours must come above; one round trip for all that
    // are not known yet.
    std::vector<std::uint32_t> Among(xcb_ewmh_connection_t* ewmh, std::uint32_t ours,
                                     const std::vector<std::uint32_t>& windows);
    // Forgets the windows no longer listed: a window that has gone may hand its id to a new one.
    void KeepOnly(const std::vector<std::uint32_t>& listed);

  private:
    // Read until the toolkit has set it.
    std::optional<std::string> ownClass_;
    std::unordered_map<std::uint32_t, bool> competes_;
};

}  // namespace orvel
