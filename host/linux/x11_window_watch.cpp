#include "x11_window_watch.h"

#include <QCoreApplication>
#include <utility>

namespace orvel {

X11WindowWatch::X11WindowWatch(const xcb_ewmh_connection_t& ewmh, std::uint32_t window,
                               QObject* context, const std::function<void()>& firstExposed,
                               const std::function<void()>& frameChanged,
                               std::function<void(std::uint32_t atom)> rootPropertyChanged)
    : window_(window),
      root_(ewmh.screens[0]->root),
      rootPropertyChanged_(std::move(rootPropertyChanged)),
      frameExtentsAtom_(ewmh._NET_FRAME_EXTENTS) {
    for (QTimer* later : {&exposedLater_, &frameLater_}) {
        later->setSingleShot(true);
        later->setInterval(0);
    }
    QObject::connect(&exposedLater_, &QTimer::timeout, context, [this, firstExposed, frameChanged] {
        watchingFrame_ = true;
        firstExposed();
        // Whatever frame came before the watch could tell it.
        frameChanged();
    });
    QObject::connect(&frameLater_, &QTimer::timeout, context, frameChanged);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11WindowWatch::~X11WindowWatch() {
    // The application object may be gone before the watch, and then there is no filter list to
    // leave.
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
}

bool X11WindowWatch::nativeEventFilter(const QByteArray& /*eventType*/, void* message,
                                       qintptr* /*result*/) {
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7f) {
        case XCB_EXPOSE:
            if (!exposed_ &&
                reinterpret_cast<const xcb_expose_event_t*>(event)->window == window_) {
                exposed_ = true;
                exposedLater_.start();
            }
            break;
        case XCB_PROPERTY_NOTIFY: {
            const auto* property = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            if (watchingFrame_ && property->window == window_ &&
                property->atom == frameExtentsAtom_) {
                frameLater_.start();
            }
            if (property->window == root_) {
                rootPropertyChanged_(property->atom);
            }
            break;
        }
        default:
            break;
    }
    // Qt handles every event as it would without the watch.
    return false;
}

}  // namespace orvel
