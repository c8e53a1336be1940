"""The window on a dark desktop, as Qt's GTK platform theme gives GNOME's dark style: the big digits
at the start and the countdown line stand out from their light fills, measured on the screen."""

import re

from orvel_desktop import CONTROLS, Orvel, check, colour_name, eventually, run_case

# WCAG 2's level AA for text.
READABLE = 4.5
DARK_STYLE = {"QT_QPA_PLATFORMTHEME": "gtk3", "GTK_THEME": "Adwaita:dark"}


def luminance(rgb):
    def linear(channel):
        c = channel / 255
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    red, green, blue = (linear(c) for c in rgb)
    return 0.2126 * red + 0.7152 * green + 0.0722 * blue


def contrast(a, b):
    lighter, darker = sorted((luminance(a), luminance(b)), reverse=True)
    return (lighter + 0.05) / (darker + 0.05)


def text_contrast(orvel, shape):
    """How far the text on a shape stands out from its fill, inside the shape's outline and clear of
    its rounded corners: the fill is the colour most pixels have, the text the one that stands out
    most among those that fill a stroke (the edges of glyphs are blends of the two)."""
    left, top, width, height = CONTROLS[shape]
    counts = {}
    for line in orvel.picture(shape).splitlines():
        match = re.match(r"(\d+),(\d+): \((\d+),(\d+),(\d+)", line)
        if not match:
            continue
        x, y = int(match.group(1)), int(match.group(2))
        if 10 <= x < width - 10 and 3 <= y < height - 3:
            rgb = tuple(int(match.group(i)) for i in (3, 4, 5))
            counts[rgb] = counts.get(rgb, 0) + 1
    fill = max(counts, key=counts.get)
    strokes = [rgb for rgb, count in counts.items() if count >= 20]
    return max(contrast(rgb, fill) for rgb in strokes), fill


def dark_desktop(binary):
    with Orvel(binary, extra_env=DARK_STYLE) as orvel:
        orvel.wait_for_frame()
        # Right of the frame behind the digits: the window's own background.
        background = orvel.colour_at(147, 4)
        check(luminance(background) < 0.1,
              "the desktop's dark style never reached the window, whose background was %s" %
              colour_name(background))
        for shape, what in (("Cornice", "the big digits"), ("Shape1", "the countdown line")):
            seen = eventually(lambda: text_contrast(orvel, shape)[0] >= READABLE and
                              text_contrast(orvel, shape), timeout=3)
            ratio, fill = seen or text_contrast(orvel, shape)
            check(seen, "on a dark desktop %s stood out from their %s fill by %.2f:1 only" %
                  (what, colour_name(fill), ratio))


if __name__ == "__main__":
    run_case({"dark_desktop": dark_desktop})
