/*
 * Draws a rounded box in the current fill colour and asks for a repaint only when that colour
 * really changes.
 */
#include "rounded_shape.h"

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

void RoundedShape::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side, the 1-pixel outline stays inside the widget: 60 by 30 gives a
    // box of 59 by 29 and a radius of about 4.8.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = std::min(box.width(), box.height()) / 6.0;
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1.0));
    painter.setBrush(fill_);
    painter.drawRoundedRect(box, radius, radius);
}

}  // namespace orvel
