/*
 * Works out a client area in pixels from an outer size in twips. ClientSizeFor takes its lower
 * limit from ViewNeeds, which measures only the controls that ShownInView lets through, so the
 * outer height also decides which controls count.
 */
#include "view_fit.h"

#include <algorithm>

#include "orvel_form.h"

namespace orvel {

bool ShownInView(const ControlSpec& control, int outerHeightTwips) {
    if (control.offWindow) {
        return false;
    }
    return !control.expandedViewOnly || outerHeightTwips >= kExpandedHeightTwips;
}

PixelSize ViewNeeds(int outerHeightTwips, int dotsPerInch) {
    PixelSize needs;
    for (const ControlSpec& control : Controls()) {
        if (!ShownInView(control, outerHeightTwips)) {
            continue;
        }
        // Each edge rounded on its own, as the controls are placed.
        const TwipsRect& rect = control.rect;
        // At 96 dpi a left of 23 and a width of 23 twips give 2 + 2 = 4 pixels, while their sum,
        // 46, would round to 3 and lose a column.
        needs.width = std::max(needs.width, TwipsToPixels(rect.left, dotsPerInch) +
                                                TwipsToPixels(rect.width, dotsPerInch));
        needs.height = std::max(needs.height, TwipsToPixels(rect.top, dotsPerInch) +
                                                  TwipsToPixels(rect.height, dotsPerInch));
    }
    return {needs.width + 1, needs.height + 1};
}

PixelSize ClientSizeFor(int outerWidthTwips, int outerHeightTwips, int dotsPerInch,
                        std::optional<FrameMargins> frame) {
    const PixelSize needs = ViewNeeds(outerHeightTwips, dotsPerInch);
    const PixelSize outer{TwipsToPixels(outerWidthTwips, dotsPerInch),
                          TwipsToPixels(outerHeightTwips, dotsPerInch)};
    if (!frame) {
        return {std::max(outer.width, needs.width), needs.height};
    }
    // Width and height grow separately: 200 less margins of 4 and 4 leaves 192, but a view that
    // needs 195 gets 195.
    return {std::max(outer.width - frame->left - frame->right, needs.width),
            std::max(outer.height - frame->top - frame->bottom, needs.height)};
}

}  // namespace orvel
