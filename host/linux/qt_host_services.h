#pragma once

// The host services on Linux, in Qt's event loop: the time of day from a clock that never jumps,
// the tone through the sound server, and keeping a window, known by its X id, on top.

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "anchored_clock.h"
#include "host_services.h"
#include "pulse_tone.h"

namespace orvel {

class EwmhConnection;
class X11Stacking;
class X11WindowWatch;

class QtHostServices final : public HostServices {
  public:
    QtHostServices();
    ~QtHostServices() override;
    QtHostServices(const QtHostServices&) = delete;
    QtHostServices& operator=(const QtHostServices&) = delete;

    // The window to keep on top, before it is first shown, and what to do when the window manager
    // gives it a new frame.
    void AttachWindow(std::uint32_t window, const std::function<void()>& frameChanged);

    std::string TimeOfDay() override;
    void Beep(int frequencyHz, int durationMs) override;
    // Nothing is left for the tick to do: the X server's events, and a timer for a restack that
    // brings none, keep the window on top as soon as another window comes above it.
    void KeepOnTop() override {}
    // Nothing holds the tick (the tone plays on a thread of its own), so nothing can be waiting
    // that the event loop will not handle as soon as the tick returns.
    void PumpEvents() override {}

    AnchoredClock& Clock() { return clock_; }

  private:
    void StartStacking();
    void HandleStackingEvents();

    AnchoredClock clock_;
    PulseTone tone_;
    // The toolkit's connection's EWMH atoms, which the title bar and the watch take.
    std::unique_ptr<EwmhConnection> ewmh_;
    // Started once the window is first exposed: its connection and round trips are not on the way
    // to the window's first appearance, which carries the always-on-top state.
    std::unique_ptr<X11WindowWatch> windowWatch_;
    std::unique_ptr<X11Stacking> stacking_;
    std::unique_ptr<QSocketNotifier> stackingEvents_;
    QTimer lookAgain_;
    // Runs the stacking's look once the root's property changes read together are passed on.
    QTimer rootChangesTaken_;
    // What runs the callbacks of the watch and the stacking, and drops them when the host goes.
    QObject context_;
    std::uint32_t window_ = 0;
};

}  // namespace orvel
