#pragma once

// Which controls each view shows, and how large the client area must be for them. The logic asks
// for an outer size, frame included; a window manager whose title bar is taller than the one the
// layout was drawn with would then cut the bottom row off. The window keeps the outer size where
// the frame leaves room for every control of the view, and otherwise grows by just what they need.

#include <optional>
#include <span>

#include "control_table.h"
#include "grown_places.h"

namespace orvel {

struct PixelSize {
    int width = 0;
    int height = 0;

    friend constexpr bool operator==(const PixelSize&, const PixelSize&) = default;
};

// What the window manager or the system draws around the client area, in pixels.
struct FrameMargins {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    friend constexpr bool operator==(const FrameMargins&, const FrameMargins&) = default;
};

// Whether the control shows in the view of that outer height: the duration row and the beep
// switch only in the expanded view.
bool ShownInView(const ControlSpec& control, int outerHeightTwips);

// The smallest client area that holds every control of the view whole, with a pixel to spare
// below and to the right: where the table places them, or where they were placed (in the table's
// order), some grown.
PixelSize ViewNeeds(int outerHeightTwips, int dotsPerInch);
PixelSize ViewNeeds(int outerHeightTwips, std::span<const PixelPlace> places);

// The client area for an outer size, given the frame around it: the outer size less the frame,
// grown to what the view needs. Where the frame is not known (no window manager tells it, or a
// Wayland compositor decorates the window itself), the client keeps the outer width and takes the
// height that the view needs.
PixelSize ClientSizeFor(int outerWidthTwips, int outerHeightTwips, int dotsPerInch,
                        std::optional<FrameMargins> frame);
PixelSize ClientSizeFor(int outerWidthTwips, int outerHeightTwips, int dotsPerInch,
                        std::optional<FrameMargins> frame, std::span<const PixelPlace> places);

}  // namespace orvel
