#pragma once

// Watches the toolkit's own X connection for what Qt handles without telling the widget: one
// window's first exposure, after which work that must not delay its first appearance may start, a
// new frame from the window manager around it (_NET_FRAME_EXTENTS), which Qt only notes for its
// next reading of the frame margins, and each change of a root window property, which Qt listens to
// anyway. The first two are passed on after Qt has handled the event itself, so that what they
// report already holds; a root property change at once.

#include <xcb/xcb_ewmh.h>

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>

namespace orvel {

class X11WindowWatch final : public QAbstractNativeEventFilter {
  public:
    // ewmh: the toolkit's connection, its first screen the window's; context: the object whose
    // event loop runs the callbacks, and without which they are dropped.
    X11WindowWatch(const xcb_ewmh_connection_t& ewmh, std::uint32_t window, QObject* context,
                   const std::function<void()>& firstExposed,
                   const std::function<void()>& frameChanged,
                   std::function<void(std::uint32_t atom)> rootPropertyChanged);
    ~X11WindowWatch() override;
    X11WindowWatch(const X11WindowWatch&) = delete;
    X11WindowWatch& operator=(const X11WindowWatch&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

  private:
    std::uint32_t window_;
    std::uint32_t root_;
    std::function<void(std::uint32_t atom)> rootPropertyChanged_;
    // Zero timers: each runs once the events now being handled are done with.
    QTimer exposedLater_;
    QTimer frameLater_;
    bool exposed_ = false;
    // The frame's changes count from the first exposure on, which passes on whatever frame came
    // before.
    std::uint32_t frameExtentsAtom_;
    bool watchingFrame_ = false;
};

}  // namespace orvel
