#pragma once

// Characters drawn once each, alone, at the fraction of a pixel where they stand, and kept: a
// caption whose characters change a few at a time every second is then drawn by copying their
// pixels, instead of laying its text out and rasterising it again each time. Copied over what
// lies under the text, in the order the text draws its characters, they give the pixels that
// drawing the text whole gives.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <map>
#include <tuple>

class QPaintDevice;

namespace orvel {

class GlyphImages {
  public:
    // Where the character's ink may lie, from the pixel that holds the pen position, wherever in
    // that pixel the pen stands: the place and size of each of its images.
    static QRect InkBox(QChar character, const QFont& font, const QPaintDevice& device);

    // The character's ink in the colour, for a pen position on the device in its font: an image
    // of InkBox's size, to be drawn where InkBox lies from the pixel that holds the pen.
    const QImage& Find(QChar character, QPointF pen, const QColor& colour, const QFont& font,
                       const QPaintDevice& device);
    void Clear() { glyphs_.clear(); }

  private:
    using Key = std::tuple<char16_t, int, int, QRgb>;
    std::map<Key, QImage> glyphs_;
};

}  // namespace orvel
