#pragma once

// Watches the toolkit's own X connection for what Qt handles without telling the widget: one
// window's first exposure, after which work that must not delay its first appearance may start, a
// new frame from the window manager around it (_NET_FRAME_EXTENTS), which Qt only notes for its
// next reading of the frame margins, and each change of a root window property, which Qt listens to
// anyway. The first two are passed on after Qt has handled the event itself, so that what they
// report already holds; a root property change at once.

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>

struct xcb_connection_t;

namespace orvel {

class X11WindowWatch final : public QAbstractNativeEventFilter {
  public:
    // context: the object whose event loop runs the callbacks, and without which they are dropped.
    X11WindowWatch(xcb_connection_t* connection, std::uint32_t window, QObject* context,
                   const std::function<void()>& firstExposed,
                   const std::function<void()>& frameChanged,
                   std::function<void(std::uint32_t atom)> rootPropertyChanged);
    ~X11WindowWatch() override;
    X11WindowWatch(const X11WindowWatch&) = delete;
    X11WindowWatch& operator=(const X11WindowWatch&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

  private:
    xcb_connection_t* connection_;
    std::uint32_t window_;
    std::uint32_t root_;
    std::function<void(std::uint32_t atom)> rootPropertyChanged_;
    // Zero timers: each runs once the events now being handled are done with.
    QTimer exposedLater_;
    QTimer frameLater_;
    bool exposed_ = false;
    // Asked for once the window is on screen, off the way to its first appearance.
    std::uint32_t frameExtents_ = 0;
};

}  // namespace orvel
