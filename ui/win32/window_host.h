#pragma once

// The host services as the window's form meets them: the machine's clock, tone and stacking, with
// the window's own share around them. The waiting messages are the window's to dispatch, and a
// tone that holds the thread must find the window already painted.

#include <string>

#include "host_services.h"

namespace orvel {

class Win32Window;

class WindowHost final : public HostServices {
  public:
    WindowHost(HostServices& host, Win32Window& window) : host_(host), window_(window) {}

    std::string TimeOfDay() override { return host_.TimeOfDay(); }
    void Beep(int frequencyHz, int durationMs) override;
    void KeepOnTop() override { host_.KeepOnTop(); }
    void PumpEvents() override;

  private:
    HostServices& host_;
    Win32Window& window_;
};

}  // namespace orvel
