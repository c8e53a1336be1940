#pragma once

// A label whose caption changes a character or two at a time, every second: the digits and the
// countdown line. Only the characters that changed are redrawn and sent to the X server, not the
// whole label with the frame behind it.

#include <QLabel>
#include <QList>
#include <QRegion>
#include <QString>
#include <array>
#include <optional>

namespace orvel {

class CounterLabel final : public QLabel {
    Q_OBJECT

  public:
    explicit CounterLabel(QWidget* parent);

    // Shows the caption, as setText does, but leaves the repaint to the caller: it returns the
    // part of the label that the change left stale, so that everything that changed in one tick
    // can be painted at once.
    [[nodiscard]] QRegion SetCaption(const QString& caption);

    // What a change from one caption to the other repaints: the cells of the characters that
    // differ, or the whole contents where the characters do not stand in the same places.
    QRegion ChangedArea(const QString& from, const QString& to) const;

  protected:
    void changeEvent(QEvent* event) override;

  private:
    // Where each character starts and the last one ends.
    QList<qreal> Edges(const QString& text) const;
    qreal Advance(QChar character) const;

    // The advances of the characters met so far, by code: the captions use a dozen of them, and
    // asking the font each second goes through the font engine's glyph tables every time.
    static constexpr char16_t kRememberedCodes = 128;
    mutable std::array<std::optional<qreal>, kRememberedCodes> advances_{};
};

}  // namespace orvel
