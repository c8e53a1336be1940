/*
 * Finds how far right and down the view's controls reach, and lets the client area shrink no
 * further than that. The overloads without places obtain them from GrownPlaces and pass them to
 * the ones that do the work.
 */
#include "view_fit.h"

#include <algorithm>
#include <cstddef>

#include "orvel_form.h"

namespace orvel {

bool ShownInView(const ControlSpec& control, int outerHeightTwips) {
    return !control.expandedViewOnly || outerHeightTwips >= kExpandedHeightTwips;
}

PixelSize ViewNeeds(int outerHeightTwips, int dotsPerInch) {
    return ViewNeeds(outerHeightTwips, GrownPlaces(dotsPerInch, {}));
}

PixelSize ViewNeeds(int outerHeightTwips, std::span<const PixelPlace> places) {
    PixelSize needs;
    const std::span<const ControlSpec> controls = Controls();
    // Places pair with controls by index; a surplus on either side is ignored.
    for (std::size_t i = 0; i < controls.size() && i < places.size(); ++i) {
        if (ShownInView(controls[i], outerHeightTwips)) {
            needs.width = std::max(needs.width, places[i].Right());
            needs.height = std::max(needs.height, places[i].Bottom());
        }
    }
    // Right() and Bottom() are already one past the last pixel, so the added one is the spare: a
    // control at 10, 20 wide, needs 31.
    return {needs.width + 1, needs.height + 1};
}

PixelSize ClientSizeFor(int outerWidthTwips, int outerHeightTwips, int dotsPerInch,
                        std::optional<FrameMargins> frame) {
    return ClientSizeFor(outerWidthTwips, outerHeightTwips, dotsPerInch, frame,
                         GrownPlaces(dotsPerInch, {}));
}

PixelSize ClientSizeFor(int outerWidthTwips, int outerHeightTwips, int dotsPerInch,
                        std::optional<FrameMargins> frame, std::span<const PixelPlace> places) {
    const PixelSize needs = ViewNeeds(outerHeightTwips, places);
    const PixelSize outer{TwipsToPixels(outerWidthTwips, dotsPerInch),
                          TwipsToPixels(outerHeightTwips, dotsPerInch)};
    if (!frame) {
        return {std::max(outer.width, needs.width), needs.height};
    }
    // With an outer height of 200 and a frame of 30 and 5, 165 remain; a view needing 170 gets
    // 170.
    return {std::max(outer.width - frame->left - frame->right, needs.width),
            std::max(outer.height - frame->top - frame->bottom, needs.height)};
}

}  // namespace orvel
