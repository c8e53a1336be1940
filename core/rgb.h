#pragma once

// Colours as the timer writes them: RGB triplets, 0 to 255 each, equal when all three parts are.

#include <cstdint>

namespace orvel {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    friend constexpr bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr Rgb kNeutralGrey{214, 211, 206};
inline constexpr Rgb kLightYellow{255, 255, 205};
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kRed{255, 0, 0};
inline constexpr Rgb kBlack{0, 0, 0};

}  // namespace orvel
