/*
 * Joins the clock, the tone and the window's stacking to Qt's event loop. On X11, AttachWindow
 * sets up a watch on the window, whose callback runs StartStacking; from then on a socket notifier
 * and a single-shot timer both lead to HandleStackingEvents, which sets the timer anew on each
 * pass. On other platforms no stacking is created, while the time of day and the tone work the
 * same.
 */
#include "qt_host_services.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "linux_clock.h"
#include "x11_stacking.h"
#include "x11_title_buttons.h"
#include "x11_window_watch.h"

namespace orvel {

QtHostServices::QtHostServices() : clock_(MakeLinuxClock()) {}
// Defaulted here because the header only declares X11Stacking and X11WindowWatch, and unique_ptr
// needs the complete types to delete them.
QtHostServices::~QtHostServices() = default;

void QtHostServices::AttachWindow(std::uint32_t window, const std::function<void()>& frameChanged) {
    // Kept because StartStacking runs later, from the watch's callback, and takes the window from
    // here.
    window_ = window;
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
            std::fputs(
                "orvel: on Wayland the window cannot keep itself above other windows; "
                "choose \"Always on Top\" (GNOME) or \"Keep Above Others\" (KDE) in its "
                "window menu, or start it through XWayland with QT_QPA_PLATFORM=xcb\n",
                stderr);
        }
        return;
    }
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr) {
        return;
    }
    xcb_connection_t* connection = x11->connection();
    AskForCloseButtonOnly(connection,
                          xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root, window);
    windowWatch_ = std::make_unique<X11WindowWatch>(
        connection, window, &context_, [this] { StartStacking(); }, frameChanged);
}

void QtHostServices::StartStacking() {
    stacking_ = std::make_unique<X11Stacking>(window_);
    const int fd = stacking_->FileDescriptor();
    if (fd < 0) {
        return;
    }
    stackingEvents_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(stackingEvents_.get(), &QSocketNotifier::activated, &context_,
                     [this] { HandleStackingEvents(); });
    lookAgain_.setSingleShot(true);
    QObject::connect(&lookAgain_, &QTimer::timeout, &context_, [this] { HandleStackingEvents(); });
    // The first look, and whatever the connection's first round trips brought in.
    HandleStackingEvents();
}

void QtHostServices::HandleStackingEvents() {
    stacking_->HandleEvents();
    // A closed socket stays readable and would fire the notifier over and over, so both sources of
    // calls are stopped before the event loop is told to end with code 1.
    if (stacking_->ConnectionLost()) {
        stackingEvents_->setEnabled(false);
        lookAgain_.stop();
        QCoreApplication::exit(1);
        return;
    }
    if (const auto at = stacking_->LookAgainAt()) {
        // Rounded up so that the timer does not fire before the moment: 2.3 ms left becomes 3 ms,
        // not 2. A moment already past gives a negative wait, which is raised to zero and fires on
        // the next pass of the loop.
        const auto wait =
            std::chrono::ceil<std::chrono::milliseconds>(*at - std::chrono::steady_clock::now());
        lookAgain_.start(std::max(wait, std::chrono::milliseconds::zero()));
    } else {
        lookAgain_.stop();
    }
}

std::string QtHostServices::TimeOfDay() {
    return clock_.TimeOfDay();
}

void QtHostServices::Beep(int frequencyHz, int durationMs) {
    // On a thread of its own, at once.
    tone_.Play(frequencyHz, durationMs);
}

}  // namespace orvel
