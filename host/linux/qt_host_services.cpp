#include "qt_host_services.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "ewmh_connection.h"
#include "linux_clock.h"
#include "x11_lost.h"
#include "x11_stacking.h"
#include "x11_title_buttons.h"
#include "x11_window_watch.h"
#include "xcb_owned.h"

namespace orvel {
namespace {

// The stacking hears the root window's property changes through Qt's connection, which listens to
// them for its own sake (the work area, the window manager's arrival); made sure of here, since
// each connection selects its own events.
void ListenToRootProperties(xcb_connection_t* connection) {
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const XcbOwned<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, root), nullptr));
    if (attributes == nullptr ||
        (attributes->your_event_mask & XCB_EVENT_MASK_PROPERTY_CHANGE) != 0) {
        return;
    }
    const std::uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
}

// Qt ends the program when its own connection to the X server breaks, after a report of its own
// that would follow or stand in for the program's: the program's one line is said in its place.
QtMessageHandler& QtsOwnHandler() {
    static QtMessageHandler handler = nullptr;
    return handler;
}

void SayXServerLostInQtsPlace(QtMsgType type, const QMessageLogContext& context,
                              const QString& message) {
    if (type == QtWarningMsg && message.startsWith(QLatin1String("The X11 connection broke"))) {
        SayXServerLost();
        return;
    }
    QtsOwnHandler()(type, context, message);
}

}  // namespace

QtHostServices::QtHostServices() : clock_(MakeLinuxClock()) {
    QtsOwnHandler() = qInstallMessageHandler(SayXServerLostInQtsPlace);
}
QtHostServices::~QtHostServices() {
    qInstallMessageHandler(QtsOwnHandler());
}

void QtHostServices::AttachWindow(std::uint32_t window, const std::function<void()>& frameChanged) {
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
    ewmh_ = std::make_unique<EwmhConnection>(x11->connection());
    xcb_ewmh_connection_t* ewmh = ewmh_->Get();
    if (ewmh == nullptr) {
        return;
    }
    // The display's first screen, whose root the window watch listens to as well.
    AskForCloseButtonOnly(*ewmh, 0, window);
    windowWatch_ = std::make_unique<X11WindowWatch>(
        *ewmh, window, &context_, [this] { StartStacking(); }, frameChanged,
        [this](std::uint32_t atom) {
            if (stacking_ != nullptr) {
                stacking_->TakeRootPropertyChange(atom);
                rootChangesTaken_.start();
            }
        });
}

void QtHostServices::StartStacking() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    ListenToRootProperties(x11->connection());
    stacking_ = std::make_unique<X11Stacking>(window_, X11Stacking::RootProperties::kPassedOn);
    const int fd = stacking_->FileDescriptor();
    if (fd < 0) {
        return;
    }
    stackingEvents_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(stackingEvents_.get(), &QSocketNotifier::activated, &context_,
                     [this] { HandleStackingEvents(); });
    lookAgain_.setSingleShot(true);
    QObject::connect(&lookAgain_, &QTimer::timeout, &context_, [this] { HandleStackingEvents(); });
    // Once the changes that Qt read together have all been passed on.
    rootChangesTaken_.setSingleShot(true);
    rootChangesTaken_.setInterval(0);
    QObject::connect(&rootChangesTaken_, &QTimer::timeout, &context_,
                     [this] { HandleStackingEvents(); });
    // The first look, and whatever the connection's first round trips brought in.
    HandleStackingEvents();
}

void QtHostServices::HandleStackingEvents() {
    stacking_->HandleEvents();
    if (stacking_->ConnectionLost()) {
        stackingEvents_->setEnabled(false);
        lookAgain_.stop();
        rootChangesTaken_.stop();
        QCoreApplication::exit(1);
        return;
    }
    if (const auto at = stacking_->LookAgainAt()) {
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
