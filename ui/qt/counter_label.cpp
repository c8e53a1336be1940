#include "counter_label.h"

#include <QFontMetricsF>
#include <cmath>

namespace orvel {

CounterLabel::CounterLabel(QWidget* parent) : QLabel(parent) {}

QRegion CounterLabel::ChangedArea(const QString& from, const QString& to) const {
    const QRect contents = contentsRect();
    const QFontMetricsF metrics(font());
    // Centred text keeps each character in its place when the lengths and the widths agree, as
    // digits of one width do; anything else moves the text, which then is redrawn whole.
    if ((alignment() & Qt::AlignHCenter) == 0 || from.size() != to.size() ||
        metrics.horizontalAdvance(from) != metrics.horizontalAdvance(to)) {
        return contents;
    }
    const qreal left = contents.left() + (contents.width() - metrics.horizontalAdvance(to)) / 2;
    // Ink may reach past a character's advance, and the text's place is rounded.
    const qreal overhang = std::ceil(metrics.height() / 8) + 1;
    QRegion changed;
    for (qsizetype i = 0; i < to.size(); ++i) {
        if (from[i] == to[i]) {
            continue;
        }
        const qreal start = left + metrics.horizontalAdvance(to.left(i));
        const qreal end = left + metrics.horizontalAdvance(to.left(i + 1));
        const QRect cell(QPoint(static_cast<int>(std::floor(start - overhang)), contents.top()),
                         QPoint(static_cast<int>(std::ceil(end + overhang)), contents.bottom()));
        changed += cell.intersected(contents);
    }
    return changed;
}

void CounterLabel::SetCaption(const QString& caption) {
    if (caption == text()) {
        return;
    }
    const QRegion changed = ChangedArea(text(), caption);
    // setText would repaint the whole label: it keeps the caption for screen readers and for
    // painting, while its own repaint request is dropped and only the changed cells are asked for.
    // The attribute alone, unlike setUpdatesEnabled, asks for no repaint of its own when cleared.
    const bool blocked = testAttribute(Qt::WA_UpdatesDisabled);
    setAttribute(Qt::WA_UpdatesDisabled, true);
    setText(caption);
    setAttribute(Qt::WA_UpdatesDisabled, blocked);
    update(changed);
}

}  // namespace orvel
