#pragma once

// Keeps a window reachable on the screens: when a screen is added, removed, or changes its size or
// its available area, and once after the window first shows, a window that lies no longer wholly
// inside some screen's available area is moved by the least distance into the nearest one. A
// window manager that moves windows back itself (mutter, KWin) is given its turn first, and then
// there is nothing left to move. Nothing runs while the screens stay as they are.

#include <QObject>
#include <QTimer>

class QScreen;
class QWidget;

namespace orvel {

class ScreenWatch final : public QObject {
  public:
    explicit ScreenWatch(QWidget* window);

    // Looks once the window manager has had its turn.
    void LookSoon();

  private:
    void Watch(QScreen* screen);
    void Look();

    QWidget* window_;
    QTimer afterTheWindowManager_;
};

}  // namespace orvel
