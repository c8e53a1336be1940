#pragma once

// Wine's copies of the Windows fonts, which lie outside fontconfig's path. Header only, so that the
// benchmark's reference window loads the same files without the host's library.

#include <unistd.h>

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

namespace orvel {

inline constexpr std::string_view kWineFontFolder = "/usr/share/wine/fonts/";

// The paths of Wine's files of a family that are there: Wine names them after the family in lower
// case, the bold face with "bd" added.
inline std::vector<std::string> WineFontFiles(std::string_view family) {
    std::string base(kWineFontFolder);
    for (const char c : family) {
        base += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    std::vector<std::string> files;
    for (const char* face : {".ttf", "bd.ttf"}) {
        if (std::string path = base + face; access(path.c_str(), R_OK) == 0) {
            files.push_back(std::move(path));
        }
    }
    return files;
}

}  // namespace orvel
