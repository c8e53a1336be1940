#pragma once

// A HostServices for tests: a clock that the test sets and moves by hand, a record of every tone,
// and counters for the calls that keep the window on top and let events through.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host_services.h"

namespace orvel::testing {

struct RecordedBeep {
    int frequencyHz = 0;
    int durationMs = 0;
    friend bool operator==(const RecordedBeep&, const RecordedBeep&) = default;
};

class FakeHost final : public HostServices {
  public:
    // The clock starts at the given time of day.
    explicit FakeHost(std::string_view timeOfDay = "10.00.00");

    void SetTime(std::string_view timeOfDay);
    // Moves the clock on; past 23.59.59 it starts again at 0.00.00, as a time of day does.
    void Advance(std::int64_t seconds);

    std::string TimeOfDay() override;
    void Beep(int frequencyHz, int durationMs) override;
    void KeepOnTop() override { ++keepOnTopCalls; }
    void PumpEvents() override;

    std::vector<RecordedBeep> beeps;
    int keepOnTopCalls = 0;
    int pumpEventsCalls = 0;
    int timeOfDayCalls = 0;
    // Runs inside PumpEvents, standing in for user events that were waiting.
    std::function<void()> onPumpEvents;
    // Runs as each tone starts, for what the screen shows at that moment.
    std::function<void()> onBeep;

  private:
    std::int64_t secondsOfDay_ = 0;
};

}  // namespace orvel::testing
