#include <cstdint>

#include "clock_text.h"
#include "orvel_form.h"

namespace orvel {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
constexpr std::int64_t kMinutesPerHour = 60;

}  // namespace

void OrvelForm::Timer1Timer() {
    if (fields_.CheckStartStopValue == 1) {
        const std::string now = host_.TimeOfDay();
        if (now != fields_.OrarioConfrontoText) {
            CountSecond(now);
        }
    }
    host_.PumpEvents();
    host_.KeepOnTop();
}

void OrvelForm::CountSecond(const std::string& now) {
    std::int64_t passed = ClockText::SecondsBetween(fields_.OrarioConfrontoText, now);
    // Times of day carry no date: across midnight the difference comes out one day short.
    if (passed < 0) {
        passed += kSecondsPerDay;
    }
    fields_.OrvelCompletoText = ClockText::AddSeconds(fields_.OrvelCompletoText, passed);
    fields_.TempoCaption = ClockText::MinutesSeconds(fields_.OrvelCompletoText);
    fields_.OrarioConfrontoText = now;
    CalcolaCD();
    AlertStep();
}

void OrvelForm::AlertStep() {
    const std::int64_t duration = ClockText::DurationMinutes(fields_.DurataText);
    // The minute of the hour never reaches 60, so a longer duration is held against the whole
    // elapsed minutes; a shorter one keeps the hourly rhythm of the minute of the hour.
    const std::int64_t minutes =
        duration >= kMinutesPerHour
            ? ClockText::MinutesBetween("0.00.00", fields_.OrvelCompletoText)
            : ClockText::MinuteOfHour(fields_.OrvelCompletoText);
    if (minutes < duration) {
        fields_.CorniceBackColor = kLightYellow;
        fields_.TempoForeColor = kBlack;
        return;
    }
    if (fields_.CorniceBackColor == kWhite) {
        fields_.CorniceBackColor = kRed;
        fields_.TempoForeColor = kWhite;
        if (fields_.AvvisaValue == 1) {
            host_.Beep(kBeepFrequencyHz, kBeepDurationMs);
        }
    } else {
        fields_.CorniceBackColor = kWhite;
        fields_.TempoForeColor = kRed;
    }
}

}  // namespace orvel
