#pragma once

// A rounded rectangle with a thin outline, filled with one colour: the frame behind the big digits
// and the band behind the countdown line.

#include <QColor>
#include <QPixmap>
#include <QWidget>

class QPainter;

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
    void Draw(QPainter& painter, const QColor& outline) const;

    QColor fill_;
    // The shape drawn once and kept until its size, its colours or the pixel density change: it
    // lies under the digits and the countdown line, which repaint it at every counted second, and
    // antialiasing its curves each time made the counting window cost more than a plain Qt window
    // counting on a 1 s timer (bench/README.md, "CPU while running, against a 1 s timer").
    QPixmap kept_;
    QColor keptFill_;
    QColor keptOutline_;
};

}  // namespace orvel
