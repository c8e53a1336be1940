#include "rounded_shape.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>

namespace orvel {

RoundedShape::RoundedShape(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void RoundedShape::SetFillColor(const QColor& color) {
    if (color != fill_) {
        fill_ = color;
        update();
    }
}

void RoundedShape::Draw(QPainter& painter, const QColor& outline) const {
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = std::min(box.width(), box.height()) / 6.0;
    painter.setPen(QPen(outline, 1.0));
    painter.setBrush(fill_);
    painter.drawRoundedRect(box, radius, radius);
}

void RoundedShape::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QColor outline = palette().color(QPalette::WindowText);
    const qreal ratio = devicePixelRatioF();
    // At a scale such as 1.25 or 1.5 a shape may begin between two device pixels, where a kept
    // drawing would be copied up to half a pixel away from where the shape is drawn.
    if (ratio != std::round(ratio)) {
        Draw(painter, outline);
        return;
    }
    const QSize pixels = size() * ratio;
    if (kept_.size() != pixels || kept_.devicePixelRatio() != ratio || keptFill_ != fill_ ||
        keptOutline_ != outline) {
        kept_ = QPixmap(pixels);
        kept_.setDevicePixelRatio(ratio);
        kept_.fill(Qt::transparent);
        QPainter keep(&kept_);
        Draw(keep, outline);
        keptFill_ = fill_;
        keptOutline_ = outline;
    }
    painter.drawPixmap(0, 0, kept_);
}

}  // namespace orvel
