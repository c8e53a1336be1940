#include "changed_text_rect.h"

#include <QFontMetricsF>
#include <QLabel>
#include <algorithm>
#include <cmath>

#include "changed_span.h"

namespace orvel {
namespace {

// The label lays its line out from a whole pixel, which may lie either way of the exact centred
// start, and smoothing fills the pixel in which an outline ends.
constexpr qreal kSmoothingAndRounding = 1;

}  // namespace

std::optional<QRect> ChangedTextRect(const QLabel& label, const QString& before,
                                     const QString& after) {
    if (label.textFormat() != Qt::PlainText || label.wordWrap() || label.indent() > 0 ||
        label.margin() != 0 || label.frameWidth() != 0) {
        return std::nullopt;
    }
    const std::optional<CharSpan> span = ChangedSpan(before.toStdString(), after.toStdString());
    if (!span) {
        return std::nullopt;
    }
    if (span->count == 0) {
        return QRect();
    }
    const auto first = static_cast<qsizetype>(span->first);
    const auto end = first + static_cast<qsizetype>(span->count);
    const QFontMetricsF metrics(label.font());
    // The characters outside the span are the same in both texts, and so are their advances: the
    // two lines are as wide as each other where the changed characters are.
    qreal startOfSpan = 0;
    qreal endOfSpan = 0;
    qreal width = 0;
    qreal changedBefore = 0;
    for (qsizetype i = 0; i < after.size(); ++i) {
        if (i == first) {
            startOfSpan = width;
        }
        width += metrics.horizontalAdvance(after.at(i));
        if (i >= first && i < end) {
            changedBefore += metrics.horizontalAdvance(before.at(i));
        }
        if (i == end - 1) {
            endOfSpan = width;
        }
    }
    if (changedBefore != endOfSpan - startOfSpan) {
        return std::nullopt;
    }
    const QRect contents = label.contentsRect();
    const Qt::Alignment horizontal = label.alignment() & Qt::AlignHorizontal_Mask;
    qreal start = contents.left();
    if (horizontal == Qt::AlignHCenter) {
        start += (contents.width() - width) / 2;
    } else if (horizontal == Qt::AlignRight) {
        start += contents.width() - width;
    } else if (horizontal != Qt::AlignLeft) {
        return std::nullopt;
    }
    // A glyph's negative bearing is how far it reaches beyond its advance, the old one's as much
    // as the new one's.
    qreal leftReach = 0;
    qreal rightReach = 0;
    for (const QString* text : {&before, &after}) {
        for (qsizetype i = first; i < end; ++i) {
            leftReach = std::max(leftReach, -metrics.leftBearing(text->at(i)));
            rightReach = std::max(rightReach, -metrics.rightBearing(text->at(i)));
        }
    }
    const qreal left = start + startOfSpan - leftReach - kSmoothingAndRounding;
    const qreal right = start + endOfSpan + rightReach + kSmoothingAndRounding;
    const QRect changed(QPoint(static_cast<int>(std::floor(left)), label.rect().top()),
                        QPoint(static_cast<int>(std::ceil(right)), label.rect().bottom()));
    return changed.intersected(label.rect()).translated(label.pos());
}

}  // namespace orvel
