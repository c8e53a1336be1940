/*
 * Keeps the time as seconds since midnight and turns it into text on each request. Calls are
 * counted or recorded before any callback runs, so a callback already sees its own call.
 */
#include "fake_host.h"

#include <stdexcept>

#include "clock_text.h"

namespace orvel::testing {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

}  // namespace

FakeHost::FakeHost(std::string_view timeOfDay) {
    SetTime(timeOfDay);
}

void FakeHost::SetTime(std::string_view timeOfDay) {
    const auto seconds = ClockText::Read(timeOfDay);
    if (!seconds || *seconds >= kSecondsPerDay) {
        throw std::invalid_argument("not a time of day");
    }
    secondsOfDay_ = *seconds;
}

void FakeHost::Advance(std::int64_t seconds) {
    // The second remainder handles steps back: from 10, a step of -20 gives -10, then 86390, which
    // is 23.59.50.
    secondsOfDay_ = ((secondsOfDay_ + seconds) % kSecondsPerDay + kSecondsPerDay) % kSecondsPerDay;
}

std::string FakeHost::TimeOfDay() {
    ++timeOfDayCalls;
    return ClockText::Write(secondsOfDay_);
}

void FakeHost::Beep(int frequencyHz, int durationMs) {
    beeps.push_back({frequencyHz, durationMs});
    if (onBeep) {
        onBeep();
    }
}

void FakeHost::PumpEvents() {
    ++pumpEventsCalls;
    if (onPumpEvents) {
        onPumpEvents();
    }
}

}  // namespace orvel::testing
