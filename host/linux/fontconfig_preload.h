#pragma once

// Reading fontconfig's configuration (some sixty XML files) is the largest part of a start-up. It
// needs nothing from the display, so it runs on a thread of its own while the program connects to
// the X server; Wine's copies of the families asked for, which lie outside fontconfig's path, are
// added to it there too where the system has no such family.

#include <span>
#include <string_view>
#include <thread>
#include <vector>

#include "wine_fonts.h"

namespace orvel {

class FontconfigPreload {
  public:
    // Starts the thread, for the families whose names the caller keeps for the program's life.
    explicit FontconfigPreload(std::vector<std::string_view> families);
    // Waits for it, so that nothing else touches fontconfig while it works.
    ~FontconfigPreload();
    FontconfigPreload(const FontconfigPreload&) = delete;
    FontconfigPreload& operator=(const FontconfigPreload&) = delete;

    // Waits until fontconfig is ready; call before anything else uses it, Qt's fonts included.
    void Wait();

  private:
    std::thread thread_;
};

// Loads fontconfig's configuration and adds Wine's files of the families it lacks; what the thread
// runs, and safe to call again.
void PrepareFontconfig(std::span<const std::string_view> families);

}  // namespace orvel
