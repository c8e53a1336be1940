#pragma once

// The window's controls written once, as data: each control's kind, place in twips, text, font,
// colours and tab position. Every front end builds its widgets from this table, so the layout
// exists in one place only.

#include <optional>
#include <span>
#include <string_view>

#include "rgb.h"

namespace orvel {

// The density that the layout was drawn at, where 15 twips make one pixel.
inline constexpr int kLogicalDpi = 96;
inline constexpr int kTwipsPerInch = 1440;

enum class ControlKind { Label, Shape, PushButton, CheckBox, TextField };

// Colours a control takes from the host rather than from a fixed value.
enum class ColourSource { None, Fixed, ActiveBorder, WindowText, SetByLogic };

struct ColourSpec {
    ColourSource source = ColourSource::None;
    Rgb fixed{};
};

struct TwipsRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The kind of face a family is. A machine without the family stands in another of the same kind:
// the countdown's digits keep one width each, the labels a plain sans-serif face.
enum class FontLook { Unspecified, Monospaced, SansSerif, Decorative };

struct FontSpec {
    // An empty family means the window's font, kFormFont where the front end can use it.
    std::string_view family;
    double pointSize = 0;
    bool bold = false;
    bool symbolCharset = false;
    FontLook look = FontLook::Unspecified;
};

enum class TextAlignment { Left, Centre };

struct ControlSpec {
    std::string_view name;
    ControlKind kind = ControlKind::Label;
    TwipsRect rect;
    std::string_view text;
    FontSpec font;
    TextAlignment alignment = TextAlignment::Left;
    // Shapes: the fill; labels and check boxes: the background, None for transparent.
    ColourSpec background;
    ColourSpec foreground;
    // Position in the tab order, first is 0; nothing for the shapes.
    std::optional<int> tabIndex;
    // The duration row and the beep switch lie below the compact view's bottom edge.
    bool expandedViewOnly = false;
    bool checked = false;
    // Labels whose caption the logic rewrites: what they first show says nothing of what comes.
    bool captionSetByLogic = false;
    // What a screen reader calls the control; empty for the shapes, which only frame the texts.
    std::string_view accessibleName;
};

// The window's own font, which controls with the default font take: the dialog font of the
// Windows that this layout was drawn on.
inline constexpr FontSpec kFormFont{"Tahoma", 8.25, false, false, FontLook::SansSerif};

// Timer1, which runs the timer: its ticks fall on a grid of 50 ms.
inline constexpr int kTimer1IntervalMs = 50;

// Back to front: a control later in the table is drawn in front of the earlier ones.
std::span<const ControlSpec> Controls();

// The control of that name; the table holds every name the front ends ask for.
const ControlSpec& Control(std::string_view name);

// Twips to pixels at a density, rounded to the nearest pixel.
constexpr int TwipsToPixels(int twips, int dotsPerInch = kLogicalDpi) {
    return (twips * dotsPerInch + kTwipsPerInch / 2) / kTwipsPerInch;
}

}  // namespace orvel
