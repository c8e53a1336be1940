#pragma once

// A rounded rectangle with a thin outline, filled with one colour: the frame behind the big digits
// and the band behind the countdown line.

#include <QColor>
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
    QColor fill_;
};

}  // namespace orvel
