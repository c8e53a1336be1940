#pragma once

// The view toggle. Its caption stays "6" or "5" as the logic writes it; with a symbol font those
// characters are the down and up triangles, and without one the button draws the triangles itself.

#include <QPushButton>

namespace orvel {

class PiuButton final : public QPushButton {
  public:
    PiuButton(QWidget* parent, bool hasSymbolFont);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    bool hasSymbolFont_;
};

}  // namespace orvel
