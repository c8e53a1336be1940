/*
 * Leaves the whole painting to QPushButton when there is a symbol font; otherwise lets the style
 * draw an empty button and lays a polygon over it. The caption is read afresh at each paint, so it
 * alone decides which way the triangle points.
 */
#include "piu_button.h"

#include <QPainter>
#include <QPolygonF>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace orvel {

PiuButton::PiuButton(QWidget* parent, bool hasSymbolFont)
    : QPushButton(parent), hasSymbolFont_(hasSymbolFont) {}

void PiuButton::paintEvent(QPaintEvent* event) {
    if (hasSymbolFont_) {
        QPushButton::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Otherwise the style would draw the digit itself under the triangle.
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);

    // A triangle about as large as the symbol font's glyph at this size.
    const qreal side = fontMetrics().height() * 0.6;
    const QPointF centre = QRectF(rect()).center();
    const bool pointsDown = text() == QLatin1String("6");
    // The sign turns the shape over, as y grows downwards: with a font height of 20, side is 12
    // and "6" gives a tip of 6, so the base lies 6 above the centre and the point 6 below.
    const qreal tip = pointsDown ? side / 2 : -side / 2;
    const QPolygonF triangle{QPointF(centre.x() - side / 2, centre.y() - tip),
                             QPointF(centre.x() + side / 2, centre.y() - tip),
                             QPointF(centre.x(), centre.y() + tip)};
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(
        palette().color(isEnabled() ? QPalette::ButtonText : QPalette::PlaceholderText));
    painter.drawPolygon(triangle);
}

}  // namespace orvel
