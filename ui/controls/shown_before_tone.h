#pragma once

// The host's services as the window's logic meets them: a tone waits until what the same event
// changed is on the screen, so that the frame turns red with the tone rather than after it. The
// rest goes to the host as it is.

#include <functional>
#include <string>
#include <utility>

#include "host_services.h"

namespace orvel {

class ShownBeforeTone final : public HostServices {
  public:
    ShownBeforeTone(HostServices& host, std::function<void()> show)
        : host_(host), show_(std::move(show)) {}

    std::string TimeOfDay() override { return host_.TimeOfDay(); }
    void Beep(int frequencyHz, int durationMs) override {
        show_();
        host_.Beep(frequencyHz, durationMs);
    }
    void KeepOnTop() override { host_.KeepOnTop(); }
    void PumpEvents() override { host_.PumpEvents(); }

  private:
    HostServices& host_;
    std::function<void()> show_;
};

}  // namespace orvel
