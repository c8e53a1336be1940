/*
 * Joins two independent questions: which shape the table draws under a control, and how far two
 * colours stand apart in luminance. WindowTextOn asks ShapeBehind first and hands the fill it
 * finds to ReadableOn.
 */
#include "readable_colour.h"

#include <algorithm>
#include <cmath>

namespace orvel {
namespace {

// Channel 10 (0.0392) still takes the straight segment near black, 11 (0.0431) the power curve.
double Linear(std::uint8_t channel) {
    const double value = channel / 255.0;
    return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

bool Holds(const TwipsRect& rect, int x, int y) {
    return x >= rect.left && x < rect.left + rect.width && y >= rect.top &&
           y < rect.top + rect.height;
}

}  // namespace

double RelativeLuminance(Rgb colour) {
    return 0.2126 * Linear(colour.red) + 0.7152 * Linear(colour.green) +
           0.0722 * Linear(colour.blue);
}

double ContrastRatio(Rgb a, Rgb b) {
    const double first = RelativeLuminance(a);
    const double second = RelativeLuminance(b);
    // The 0.05 also keeps the divisor above zero for black.
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

Rgb ReadableOn(Rgb fill, Rgb windowText) {
    if (ContrastRatio(windowText, fill) >= kReadableContrast) {
        return windowText;
    }
    // The two ratios multiply to 21, so the larger is at least about 4.58 and kReadableContrast is
    // met on every fill.
    return ContrastRatio(kBlack, fill) >= ContrastRatio(kWhite, fill) ? kBlack : kWhite;
}

const ControlSpec* ShapeBehind(const ControlSpec& control) {
    const int x = control.rect.left + control.rect.width / 2;
    const int y = control.rect.top + control.rect.height / 2;
    const ControlSpec* behind = nullptr;
    // Back to front: the last shape before the control is the one that shows through.
    for (const ControlSpec& other : Controls()) {
        // Matched by address: the control must be the table's own element, since a copy would
        // never end the search and shapes drawn over it would count too.
        if (&other == &control) {
            break;
        }
        if (other.kind == ControlKind::Shape && Holds(other.rect, x, y)) {
            behind = &other;
        }
    }
    return behind;
}

Rgb WindowTextOn(const ControlSpec& control, Rgb windowText, Rgb logicsFill) {
    const ControlSpec* shape = ShapeBehind(control);
    if (shape == nullptr) {
        return windowText;
    }
    const Rgb fill =
        shape->background.source == ColourSource::Fixed ? shape->background.fixed : logicsFill;
    return ReadableOn(fill, windowText);
}

}  // namespace orvel
