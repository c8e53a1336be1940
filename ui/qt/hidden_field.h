#pragma once

// A text field of the timer's own state, which lies outside the window: only the logic writes it,
// and neither the eye nor a screen reader meets it. It keeps its text and does nothing else with
// it, where a line edit would lay the text out each time it is written: two of these are written
// every second.

#include <QString>
#include <QWidget>

namespace orvel {

class HiddenField final : public QWidget {
    Q_OBJECT

  public:
    explicit HiddenField(QWidget* parent) : QWidget(parent) {}

    const QString& text() const { return text_; }
    void setText(const QString& text) { text_ = text; }

  private:
    QString text_;
};

}  // namespace orvel
