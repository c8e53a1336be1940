#include "screen_watch.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <chrono>
#include <vector>

#include "on_screen.h"

namespace orvel {
namespace {

// Long enough for a window manager to have moved its windows after the screens changed; a move of
// ours would cross its own.
constexpr std::chrono::milliseconds kWindowManagersTurn{500};

PixelPlace ToPixelPlace(const QRect& rect) {
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

}  // namespace

ScreenWatch::ScreenWatch(QWidget* window) : window_(window) {
    afterTheWindowManager_.setSingleShot(true);
    afterTheWindowManager_.setInterval(kWindowManagersTurn);
    connect(&afterTheWindowManager_, &QTimer::timeout, this, &ScreenWatch::Look);
    for (QScreen* screen : QGuiApplication::screens()) {
        Watch(screen);
    }
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        Watch(screen);
        LookSoon();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, [this] { LookSoon(); });
}

void ScreenWatch::Watch(QScreen* screen) {
    connect(screen, &QScreen::geometryChanged, this, [this] { LookSoon(); });
    connect(screen, &QScreen::availableGeometryChanged, this, [this] { LookSoon(); });
}

void ScreenWatch::LookSoon() {
    afterTheWindowManager_.start();
}

void ScreenWatch::Look() {
    if (!window_->isVisible()) {
        return;
    }
    std::vector<PixelPlace> areas;
    for (const QScreen* screen : QGuiApplication::screens()) {
        areas.push_back(ToPixelPlace(screen->availableGeometry()));
    }
    // The outer rectangle, the window manager's frame included, where move() puts its corner.
    if (const auto to = PlaceOnScreen(ToPixelPlace(window_->frameGeometry()), areas)) {
        window_->move(to->x, to->y);
    }
}

}  // namespace orvel
