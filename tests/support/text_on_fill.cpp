/*
 * Tallies the patch by packed colour in one pass, then measures each colour with enough pixels
 * against the commonest one and keeps the highest ratio.
 */
#include "text_on_fill.h"

#include <algorithm>
#include <cstdint>
#include <map>

#include "readable_colour.h"

namespace orvel::testing {
namespace {

// Fewer pixels of one colour than this are the blends at a glyph's edges.
constexpr int kStroke = 20;

// Red 1, green 2, blue 3 give 0x010203, a key the map can order; Unpacked reverses it.
std::uint32_t Packed(Rgb colour) {
    return (std::uint32_t{colour.red} << 16) | (std::uint32_t{colour.green} << 8) | colour.blue;
}

Rgb Unpacked(std::uint32_t packed) {
    return {static_cast<std::uint8_t>(packed >> 16), static_cast<std::uint8_t>(packed >> 8),
            static_cast<std::uint8_t>(packed)};
}

}  // namespace

double TextContrast(std::span<const Rgb> patch) {
    std::map<std::uint32_t, int> counts;
    for (const Rgb pixel : patch) {
        ++counts[Packed(pixel)];
    }
    if (counts.empty()) {
        return 1.0;
    }
    // On a tie the lowest packed value becomes the fill, since max_element returns the first
    // maximum in key order.
    const Rgb fill = Unpacked(std::ranges::max_element(counts, {}, [](const auto& entry) {
                                  return entry.second;
                              })->first);
    double best = 1.0;
    for (const auto& [colour, count] : counts) {
        // A colour with 19 pixels is skipped, one with 20 counts.
        if (count >= kStroke) {
            best = std::max(best, ContrastRatio(Unpacked(colour), fill));
        }
    }
    return best;
}

}  // namespace orvel::testing
