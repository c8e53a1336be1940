#pragma once

// What the timer needs of the machine it runs on. Each platform provides one implementation;
// tests provide a fake clock that they move by hand.

#include <string>

namespace orvel {

class HostServices {
  public:
    virtual ~HostServices() = default;

    // The local time of day in whole seconds, as a clock text ("13.05.09").
    virtual std::string TimeOfDay() = 0;
    // Sounds a tone and returns at once: on each platform the tone plays on a thread of its own.
    virtual void Beep(int frequencyHz, int durationMs) = 0;
    // Puts the window above every other window without moving, resizing or activating it.
    virtual void KeepOnTop() = 0;
    // Lets the window system handle the events that are waiting, then returns.
    virtual void PumpEvents() = 0;
};

}  // namespace orvel
