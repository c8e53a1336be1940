#include "rounded_shape.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <algorithm>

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

const QPixmap& RoundedShape::Drawn() {
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    const QColor outline = palette().color(QPalette::WindowText);
    if (drawn_.size() == pixels && drawn_.devicePixelRatio() == ratio && drawnFill_ == fill_ &&
        drawnOutline_ == outline) {
        return drawn_;
    }
    drawn_ = QPixmap(pixels);
    drawn_.setDevicePixelRatio(ratio);
    drawn_.fill(Qt::transparent);
    drawnFill_ = fill_;
    drawnOutline_ = outline;
    QPainter painter(&drawn_);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = std::min(box.width(), box.height()) / 6.0;
    painter.setPen(QPen(outline, 1.0));
    painter.setBrush(fill_);
    painter.drawRoundedRect(box, radius, radius);
    return drawn_;
}

void RoundedShape::paintEvent(QPaintEvent* event) {
    const QPixmap& drawn = Drawn();
    QPainter painter(this);
    // Only the part that needs it: the digits repaint a strip of the frame, not all of it.
    const QRect area = event->rect();
    const qreal ratio = drawn.devicePixelRatio();
    painter.drawPixmap(area, drawn,
                       QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio));
}

}  // namespace orvel
