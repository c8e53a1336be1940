#pragma once

// A label whose caption changes a character or two at a time, every second: the digits and the
// countdown line. Only the characters that changed are redrawn and sent to the X server, not the
// whole label with the frame behind it, and they are drawn from images of the characters made once
// rather than from text laid out and rasterised anew.

#include <QLabel>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QRegion>
#include <QString>
#include <array>
#include <bitset>
#include <map>
#include <optional>

#include "glyph_images.h"

namespace orvel {

class CounterLabel final : public QLabel {
    Q_OBJECT

  public:
    explicit CounterLabel(QWidget* parent);

    // Shows the caption, as setText does, but leaves the repaint to the caller: it returns the
    // part of the label that the change left stale, so that everything that changed in one tick
    // can be painted at once.
    [[nodiscard]] QRegion SetCaption(const QString& caption);

  protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    // Where each character starts and the last one ends.
    QList<qreal> Edges(const QString& text) const;
    qreal Advance(QChar character) const;
    // How far a character's ink may reach past its cell, where its glyph's box is not known.
    qreal Overhang() const;
    // Where the character's ink may lie, drawn from its glyph with the pen there; for characters
    // drawn alone.
    QRect GlyphBox(QChar character, QPointF pen) const;
    // What a change from one caption to the other, whose edges are given and of which it is known
    // whether it stands character by character, repaints: the cells of the characters that
    // differ, or the whole contents where the characters do not stand in the same places.
    QRegion ChangedArea(const QString& from, const QString& to, const QList<qreal>& edges,
                        bool characterByCharacter) const;

    // Whether the caption's characters stand where their advances put them, each drawn alone as
    // it is drawn in the caption: one font for all, and no pair that kerns or joins.
    bool DrawnCharacterByCharacter(const QString& caption) const;
    bool DrawnAlone(QChar character) const;
    bool PairKeepsItsAdvances(QChar left, QChar right) const;
    void CheckPairsWith(QChar character) const;
    // Finds, outside any paint, where the caption of that width starts: once for each width
    // that the caption takes.
    void FindPen(qreal advance, bool characterByCharacter);
    // Where the caption starts, if it is drawn from glyphs.
    std::optional<QPointF> PenFor(const QString& caption) const;
    bool DrawFromGlyphs(const QRect& area);
    void ForgetPlacement();

    // The advances of the characters met so far, by code: the captions use a dozen of them, and
    // asking the font each second goes through the font engine's glyph tables every time.
    static constexpr char16_t kRememberedCodes = 128;
    mutable std::array<std::optional<qreal>, kRememberedCodes> advances_{};
    mutable std::array<std::optional<bool>, kRememberedCodes> drawnAlone_{};
    mutable std::optional<qreal> overhang_;
    mutable std::array<std::optional<QRect>, kRememberedCodes> inkBoxes_{};
    // The caption last set, with its edges and whether it stands character by character.
    QString measured_;
    QList<qreal> measuredEdges_;
    bool measuredCharacterByCharacter_ = false;
    // The characters whose pairs with every character checked before them are known.
    mutable std::bitset<kRememberedCodes> pairsCheckedWith_;
    mutable std::bitset<kRememberedCodes * kRememberedCodes> pairsKeepAdvances_;

    // Where the text starts for each width of caption, with the contents' place it was found for.
    std::map<qreal, QPointF> pens_;
    QRect pensContents_;
    Qt::Alignment pensAlignment_;
    // Where the caption that FindPen was last run for starts, if it is drawn from glyphs.
    QString penCaption_;
    std::optional<QPointF> pen_;
    bool findingPen_ = false;
    GlyphImages glyphs_;
};

}  // namespace orvel
