#include "counter_label.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QList>
#include <cmath>

namespace orvel {

CounterLabel::CounterLabel(QWidget* parent) : QLabel(parent) {}

// From the characters' own advances: measuring whole strings would shape the text anew each time,
// which costs more than the repaint that this saves.
QList<qreal> CounterLabel::Edges(const QString& text) const {
    QList<qreal> edges{0};
    for (const QChar character : text) {
        edges.append(edges.back() + Advance(character));
    }
    return edges;
}

qreal CounterLabel::Advance(QChar character) const {
    const char16_t code = character.unicode();
    if (code >= kRememberedCodes) {
        return QFontMetricsF(font()).horizontalAdvance(character);
    }
    std::optional<qreal>& remembered = advances_[code];
    if (!remembered) {
        remembered = QFontMetricsF(font()).horizontalAdvance(character);
    }
    return *remembered;
}

void CounterLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        advances_.fill(std::nullopt);
    }
    QLabel::changeEvent(event);
}

QRegion CounterLabel::ChangedArea(const QString& from, const QString& to) const {
    const QRect contents = contentsRect();
    // Centred text keeps each character in its place when the lengths and the widths agree, as
    // digits of one width do; anything else moves the text, which then is redrawn whole.
    if ((alignment() & Qt::AlignHCenter) == 0 || from.size() != to.size()) {
        return contents;
    }
    const QList<qreal> edges = Edges(to);
    if (Edges(from).back() != edges.back()) {
        return contents;
    }
    const qreal left = contents.left() + (contents.width() - edges.back()) / 2;
    // Ink may reach past a character's advance, and the text's place is rounded.
    const qreal overhang = std::ceil(QFontMetricsF(font()).height() / 8) + 1;
    QRegion changed;
    for (qsizetype i = 0; i < to.size(); ++i) {
        if (from[i] == to[i]) {
            continue;
        }
        const qreal start = left + edges[i];
        const qreal end = left + edges[i + 1];
        const QRect cell(QPoint(static_cast<int>(std::floor(start - overhang)), contents.top()),
                         QPoint(static_cast<int>(std::ceil(end + overhang)), contents.bottom()));
        changed += cell.intersected(contents);
    }
    return changed;
}

QRegion CounterLabel::SetCaption(const QString& caption) {
    if (caption == text()) {
        return {};
    }
    const QRegion changed = ChangedArea(text(), caption);
    // setText would repaint the whole label: it keeps the caption for screen readers and for
    // painting, while its own repaint request is dropped. The attribute alone, unlike
    // setUpdatesEnabled, asks for no repaint of its own when cleared.
    const bool blocked = testAttribute(Qt::WA_UpdatesDisabled);
    setAttribute(Qt::WA_UpdatesDisabled, true);
    setText(caption);
    setAttribute(Qt::WA_UpdatesDisabled, blocked);
    return changed;
}

}  // namespace orvel
