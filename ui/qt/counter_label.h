#pragma once

// A label whose caption changes a character or two at a time, every second: the digits and the
// countdown line. Only the characters that changed are redrawn and sent to the X server, not the
// whole label with the frame behind it.

#include <QLabel>
#include <QRegion>
#include <QString>

namespace orvel {

class CounterLabel final : public QLabel {
    Q_OBJECT

  public:
    explicit CounterLabel(QWidget* parent);

    // Shows the caption, as setText does, repainting only what it changes.
    void SetCaption(const QString& caption);

    // What a change from one caption to the other repaints: the cells of the characters that
    // differ, or the whole contents where the characters do not stand in the same places.
    QRegion ChangedArea(const QString& from, const QString& to) const;
};

}  // namespace orvel
