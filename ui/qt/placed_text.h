#pragma once

// Where a widget draws its text: the widget paints into a device that draws nothing and only notes
// the text it is given, so the place comes from Qt's own text placement, alignment and rounding
// included, rather than from a copy of them.

#include <QColor>
#include <QPointF>
#include <QString>
#include <QWidget>
#include <optional>

namespace orvel {

struct PlacedText {
    QString text;
    // The pen position of its first character, on the widget, and how far the pen moves in all.
    QPointF pen;
    qreal advance = 0;
    // The pen's colour.
    QColor colour;
};

// The one run of text that the widget's own paint event draws; nothing when it draws none or
// several (more than one line, font or direction).
std::optional<PlacedText> FindPlacedText(QWidget& widget);

}  // namespace orvel
