#include "glyph_images.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QString>
#include <cmath>

namespace orvel {
namespace {

// Text is placed in 64ths of a pixel.
constexpr int kSteps = 64;
// Anti-aliasing reaches a pixel past the outline's bounds; one more for rounding.
constexpr int kInkMargin = 2;
// Enough for every character and colour that a counting label meets, and a bound on memory should
// a caption take characters or colours that it never meets again.
constexpr std::size_t kMostGlyphs = 512;
constexpr qreal kMetresPerInch = 0.0254;

int Steps(qreal fraction) {
    return static_cast<int>(std::lround(fraction * kSteps));
}

}  // namespace

QRect GlyphImages::InkBox(QChar character, const QFont& font, const QPaintDevice& device) {
    // The pen may stand anywhere within its pixel, which moves the ink by up to one pixel more.
    return QFontMetricsF(font, &device)
        .boundingRect(character)
        .toAlignedRect()
        .adjusted(-kInkMargin, -kInkMargin, kInkMargin + 1, kInkMargin + 1);
}

const QImage& GlyphImages::Find(QChar character, QPointF pen, const QColor& colour,
                                const QFont& font, const QPaintDevice& device) {
    const QPointF fraction(pen.x() - std::floor(pen.x()), pen.y() - std::floor(pen.y()));
    const Key key{character.unicode(), Steps(fraction.x()), Steps(fraction.y()), colour.rgba()};
    if (const auto found = glyphs_.find(key); found != glyphs_.end()) {
        return found->second;
    }
    if (glyphs_.size() >= kMostGlyphs) {
        glyphs_.clear();
    }
    const QRect ink = InkBox(character, font, device);
    QImage& image = glyphs_[key];
    image = QImage(ink.size(), QImage::Format_ARGB32_Premultiplied);
    // The font is sized for the device's resolution, as it is on the device itself.
    image.setDotsPerMeterX(static_cast<int>(std::lround(device.logicalDpiX() / kMetresPerInch)));
    image.setDotsPerMeterY(static_cast<int>(std::lround(device.logicalDpiY() / kMetresPerInch)));
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(fraction - QPointF(ink.topLeft()), QString(character));
    return image;
}

}  // namespace orvel
