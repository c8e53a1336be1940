#pragma once

// A rounded rectangle with a thin outline, filled with one colour: the frame behind the big digits
// and the band behind the countdown line.

#include <QColor>
#include <QPixmap>
#include <QWidget>

namespace orvel {

class RoundedShape final : public QWidget {
    Q_OBJECT

  public:
    explicit RoundedShape(QWidget* parent);

    void SetFillColor(const QColor& color);
    QColor FillColor() const { return fill_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    // The shape drawn once and kept: it lies under the digits and the countdown line, which are
    // redrawn every second, and antialiasing its curves again each time would cost more than
    // everything else in that repaint together.
    const QPixmap& Drawn();

    QColor fill_;
    QColor drawnFill_;
    QColor drawnOutline_;
    QPixmap drawn_;
};

}  // namespace orvel
