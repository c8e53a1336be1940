#pragma once

// Reading fontconfig's configuration (some sixty XML files) is the largest part of a start-up. It
// needs nothing from the display, so it runs on a thread of its own while the program connects to
// the X server; Wine's Tahoma and Webdings, which lie outside fontconfig's path, are added to it
// there too where the system has no such family.

#include <array>
#include <string_view>
#include <thread>

namespace orvel {

struct BundledFont {
    std::string_view family;
    std::array<std::string_view, 2> files;  // an empty name ends the list
};

inline constexpr std::string_view kWineFontFolder = "/usr/share/wine/fonts/";
inline constexpr std::array<BundledFont, 2> kWineFonts{{
    {"Tahoma", {"tahoma.ttf", "tahomabd.ttf"}},
    {"Webdings", {"webdings.ttf", ""}},
}};

class FontconfigPreload {
  public:
    // Starts the thread.
    FontconfigPreload();
    // Waits for it, so that nothing else touches fontconfig while it works.
    ~FontconfigPreload();
    FontconfigPreload(const FontconfigPreload&) = delete;
    FontconfigPreload& operator=(const FontconfigPreload&) = delete;

    // Waits until fontconfig is ready; call before anything else uses it, Qt's fonts included.
    void Wait();

  private:
    std::thread thread_;
};

// Loads fontconfig's configuration and adds the Wine fonts whose families it lacks; what the
// thread runs, and safe to call again.
void PrepareFontconfig();

}  // namespace orvel
