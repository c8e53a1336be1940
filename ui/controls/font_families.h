#pragma once

// The font families that the window draws in, each once: what a host makes ready before the window
// first asks for a font.

#include <string_view>
#include <vector>

namespace orvel {

std::vector<std::string_view> FontFamilies();

}  // namespace orvel
