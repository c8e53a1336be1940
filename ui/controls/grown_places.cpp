#include "grown_places.h"

#include <algorithm>
#include <cstddef>
#include <numeric>

namespace orvel {
namespace {

bool SameRow(const PixelPlace& a, const PixelPlace& b) {
    return a.top < b.Bottom() && b.top < a.Bottom();
}

}  // namespace

PixelPlace PlaceAt(const TwipsRect& rect, int dotsPerInch) {
    return {TwipsToPixels(rect.left, dotsPerInch), TwipsToPixels(rect.top, dotsPerInch),
            TwipsToPixels(rect.width, dotsPerInch), TwipsToPixels(rect.height, dotsPerInch)};
}

std::vector<PixelPlace> GrownPlaces(int dotsPerInch, std::span<const int> neededWidths) {
    const std::span<const ControlSpec> controls = Controls();
    std::vector<PixelPlace> table;
    for (const ControlSpec& control : controls) {
        table.push_back(PlaceAt(control.rect, dotsPerInch));
    }
    std::vector<PixelPlace> places = table;
    for (std::size_t i = 0; i < places.size() && i < neededWidths.size(); ++i) {
        places[i].width = std::max(places[i].width, neededWidths[i]);
    }
    // Left to right, so that each control has moved before the ones to its right look at it.
    std::vector<std::size_t> order(places.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::ranges::stable_sort(order, {}, [&table](std::size_t i) { return table[i].left; });
    for (const std::size_t i : order) {
        int shift = 0;
        for (const std::size_t left : order) {
            if (table[left].left >= table[i].left) {
                break;
            }
            if (!SameRow(table[left], table[i])) {
                continue;
            }
            // Only what the control to its left covers now and did not in the table: the table's
            // own overlaps (the buttons share a pixel) stay as they are.
            const int covered = std::max(table[left].Right(), table[i].left);
            shift = std::max(shift, places[left].Right() - covered);
        }
        places[i].left += shift;
    }
    return places;
}

}  // namespace orvel
