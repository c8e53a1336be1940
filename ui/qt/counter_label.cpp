#include "counter_label.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QList>
#include <QPaintEvent>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

#include "placed_text.h"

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

bool CounterLabel::DrawnAlone(QChar character) const {
    const char16_t code = character.unicode();
    if (code >= kRememberedCodes) {
        return false;
    }
    std::optional<bool>& remembered = drawnAlone_[code];
    if (!remembered) {
        // A character that the font lacks comes from another font, which may change the line's
        // height and with it where the text stands.
        remembered = character.isPrint() && QFontMetricsF(font()).inFont(character);
    }
    return *remembered;
}

bool CounterLabel::PairKeepsItsAdvances(QChar left, QChar right) const {
    for (const QChar character : {left, right}) {
        if (!pairsCheckedWith_[character.unicode()]) {
            CheckPairsWith(character);
        }
    }
    return pairsKeepAdvances_[left.unicode() * std::size_t{kRememberedCodes} + right.unicode()];
}

// One layout for each new character rather than one for each new pair: the character stands
// beside itself and, each way round, beside every character checked before it. A pair that kerns
// moves the next character from where the first one's advance would put it.
void CounterLabel::CheckPairsWith(QChar character) const {
    pairsCheckedWith_[character.unicode()] = true;
    QString sequence(character);
    for (char16_t code = 0; code < kRememberedCodes; ++code) {
        if (pairsCheckedWith_[code]) {
            sequence += QChar(code);
            sequence += character;
        }
    }
    QTextLayout layout(sequence, font());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    // A glyph for every character, or the characters do not stand alone: all of these pairs are
    // then drawn as text.
    const QList<QPointF> positions = runs.size() == 1 ? runs.front().positions() : QList<QPointF>();
    const bool oneGlyphEach = positions.size() == sequence.size();
    for (qsizetype i = 0; i + 1 < sequence.size(); ++i) {
        const std::size_t pair =
            sequence[i].unicode() * std::size_t{kRememberedCodes} + sequence[i + 1].unicode();
        pairsKeepAdvances_[pair] =
            oneGlyphEach && positions[i + 1].x() - positions[i].x() == Advance(sequence[i]) &&
            positions[i + 1].y() == positions[i].y();
    }
}

bool CounterLabel::DrawnCharacterByCharacter(const QString& caption) const {
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (!DrawnAlone(caption[i]) ||
            (i > 0 && !PairKeepsItsAdvances(caption[i - 1], caption[i]))) {
            return false;
        }
    }
    return !caption.isEmpty();
}

void CounterLabel::changeEvent(QEvent* event) {
    switch (event->type()) {
        case QEvent::FontChange:
            advances_.fill(std::nullopt);
            drawnAlone_.fill(std::nullopt);
            pairsCheckedWith_.reset();
            glyphs_.Clear();
            overhang_.reset();
            inkBoxes_.fill(std::nullopt);
            measured_.clear();
            ForgetPlacement();
            break;
        case QEvent::StyleChange:
        case QEvent::LayoutDirectionChange:
            ForgetPlacement();
            break;
        default:
            break;
    }
    QLabel::changeEvent(event);
}

void CounterLabel::ForgetPlacement() {
    pens_.clear();
    pen_.reset();
}

void CounterLabel::FindPen(qreal advance, bool characterByCharacter) {
    const QString caption = text();
    penCaption_ = caption;
    pen_.reset();
    if (!characterByCharacter) {
        return;
    }
    if (contentsRect() != pensContents_ || alignment() != pensAlignment_) {
        pens_.clear();
        pensContents_ = contentsRect();
        pensAlignment_ = alignment();
    }
    if (const auto found = pens_.find(advance); found != pens_.end()) {
        pen_ = found->second;
        return;
    }
    findingPen_ = true;
    const std::optional<PlacedText> placed = FindPlacedText(*this);
    findingPen_ = false;
    if (placed && placed->text == caption && placed->advance == advance &&
        placed->colour == palette().color(foregroundRole())) {
        pens_[advance] = placed->pen;
        pen_ = placed->pen;
    }
}

std::optional<QPointF> CounterLabel::PenFor(const QString& caption) const {
    // The place is found outside any paint: a caption set otherwise than by SetCaption, or one
    // whose contents have moved since, is drawn as text until the next caption.
    if (caption != penCaption_ || contentsRect() != pensContents_ ||
        alignment() != pensAlignment_) {
        return std::nullopt;
    }
    return pen_;
}

bool CounterLabel::DrawFromGlyphs(const QRect& area) {
    // The images are made in the screen's own pixels: at any other scale the label may start
    // between two of them.
    if (findingPen_ || !isEnabled() || devicePixelRatioF() != 1.0) {
        return false;
    }
    // A frame is drawn by the label's own paint.
    if (frameShape() != QFrame::NoFrame) {
        return false;
    }
    const QString caption = text();
    const std::optional<QPointF> pen = PenFor(caption);
    if (!pen) {
        return false;
    }
    const QBrush& brush = palette().brush(foregroundRole());
    if (brush.style() != Qt::SolidPattern || !brush.isOpaque()) {
        return false;
    }
    QPainter painter(this);
    QPointF at = *pen;
    for (const QChar character : caption) {
        // A glyph's box is where its image goes: only those that meet the area are looked up.
        if (const QRect box = GlyphBox(character, at); area.intersects(box)) {
            painter.drawImage(box.topLeft(),
                              glyphs_.Find(character, at, brush.color(), font(), *this));
        }
        at.rx() += Advance(character);
    }
    return true;
}

void CounterLabel::paintEvent(QPaintEvent* event) {
    if (!DrawFromGlyphs(event->rect())) {
        QLabel::paintEvent(event);
    }
}

qreal CounterLabel::Overhang() const {
    if (!overhang_) {
        // Ink may reach past a character's advance, and the text's place is rounded.
        overhang_ = std::ceil(QFontMetricsF(font()).height() / 8) + 1;
    }
    return *overhang_;
}

QRect CounterLabel::GlyphBox(QChar character, QPointF pen) const {
    const QPoint pixel(static_cast<int>(std::floor(pen.x())),
                       static_cast<int>(std::floor(pen.y())));
    const char16_t code = character.unicode();
    // Only characters drawn alone are asked for, and those are all remembered; the bound keeps a
    // caller that forgets that within the table.
    if (code >= kRememberedCodes) {
        return GlyphImages::InkBox(character, font(), *this).translated(pixel);
    }
    std::optional<QRect>& box = inkBoxes_[code];
    if (!box) {
        box = GlyphImages::InkBox(character, font(), *this);
    }
    return box->translated(pixel);
}

QRegion CounterLabel::ChangedArea(const QString& from, const QString& to, const QList<qreal>& edges,
                                  bool characterByCharacter) const {
    const QRect contents = contentsRect();
    // Centred text keeps each character in its place when the lengths and the widths agree, as
    // digits of one width do, and each character stands where the advances before it put it: in
    // the label's font, and with no pair that kerns. Anything else moves the text, which then is
    // redrawn whole.
    if ((alignment() & Qt::AlignHCenter) == 0 || from.size() != to.size() ||
        !characterByCharacter ||
        !(from == measured_ ? measuredCharacterByCharacter_ : DrawnCharacterByCharacter(from))) {
        return contents;
    }
    const QList<qreal> fromEdges = from == measured_ ? measuredEdges_ : Edges(from);
    if (fromEdges.back() != edges.back()) {
        return contents;
    }
    // Drawn from glyphs, both captions start at the same pen position, and each character's ink
    // lies within its glyph's box. Otherwise the text's own place is not known to the pixel.
    const std::optional<QPointF> pen = PenFor(from);
    const bool boxed = pen.has_value();
    const qreal left = contents.left() + (contents.width() - edges.back()) / 2;
    const qreal overhang = Overhang();
    QRegion changed;
    for (qsizetype i = 0; i < to.size(); ++i) {
        if (from[i] == to[i]) {
            continue;
        }
        if (boxed) {
            changed += GlyphBox(from[i], *pen + QPointF(fromEdges[i], 0))
                           .united(GlyphBox(to[i], *pen + QPointF(edges[i], 0)))
                           .intersected(contents);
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
    if (!isVisible()) {
        // Nothing of it is on screen: it is painted whole when it shows, and the caption after
        // that measures the one before it. A window that is not shown yet shows sooner.
        setText(caption);
        measured_.clear();
        return {};
    }
    const QList<qreal> edges = Edges(caption);
    const bool characterByCharacter = DrawnCharacterByCharacter(caption);
    const QRegion changed = ChangedArea(text(), caption, edges, characterByCharacter);
    // setText would repaint the whole label: it keeps the caption for screen readers and for
    // painting, while its own repaint request is dropped. The attribute alone, unlike
    // setUpdatesEnabled, asks for no repaint of its own when cleared.
    const bool blocked = testAttribute(Qt::WA_UpdatesDisabled);
    setAttribute(Qt::WA_UpdatesDisabled, true);
    setText(caption);
    setAttribute(Qt::WA_UpdatesDisabled, blocked);
    measured_ = caption;
    measuredEdges_ = edges;
    measuredCharacterByCharacter_ = characterByCharacter;
    FindPen(edges.back(), characterByCharacter);
    return changed;
}

}  // namespace orvel
