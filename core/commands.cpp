/*
 * Applies button clicks and duration edits to the form's fields. CheckStartStopValue is the
 * running flag, and starting also takes a reference time from the host. Handlers that change the
 * elapsed time or the duration finish with CalcolaCD, after their writes, so the countdown line
 * matches them.
 */
#include <string>
#include <utility>

#include "clock_text.h"
#include "duration_check.h"
#include "orvel_form.h"

namespace orvel {

void OrvelForm::StartStopClick() {
    if (fields_.CheckStartStopValue == 1) {
        fields_.StartStopCaption = "START";
        fields_.ResetEnabled = true;
        fields_.CheckStartStopValue = 0;
    } else {
        fields_.StartStopCaption = "STOP";
        fields_.ResetEnabled = false;
        fields_.CheckStartStopValue = 1;
        // A fresh reference at every start: the time spent stopped is never counted.
        fields_.OrarioConfrontoText = host_.TimeOfDay();
    }
}

void OrvelForm::ResetClick() {
    fields_.OrvelCompletoText = "0.00.00";
    fields_.TempoCaption = "00:00";
    fields_.TempoForeColor = kBlack;
    fields_.CorniceBackColor = kNeutralGrey;
    CalcolaCD();
}

void OrvelForm::AddMinClick() {
    // Compares whole minutes, so with a duration of 25 a click at 0.24.59 still moves on to
    // 0.25.59, while at 0.25.00 it does nothing.
    if (ClockText::MinutesBetween(fields_.OrvelCompletoText,
                                  ClockText::TargetText(fields_.DurataText)) > 0) {
        fields_.OrvelCompletoText = ClockText::AddMinutes(fields_.OrvelCompletoText, 1);
        fields_.TempoCaption = ClockText::MinutesSeconds(fields_.OrvelCompletoText);
        CalcolaCD();
    }
}

void OrvelForm::DecMinClick() {
    // A step back stays within the current hour: 0.01.20 becomes 0.00.20, but 1.00.30 is left
    // alone.
    if (ClockText::MinuteOfHour(fields_.OrvelCompletoText) > 0) {
        fields_.OrvelCompletoText = ClockText::AddMinutes(fields_.OrvelCompletoText, -1);
        fields_.TempoCaption = ClockText::MinutesSeconds(fields_.OrvelCompletoText);
        CalcolaCD();
    }
}

void OrvelForm::DurataChange() {
    if (!IsAcceptedDuration(fields_.DurataText)) {
        // This re-enters DurataChange; "0" is an accepted duration, so the nesting ends after one
        // level.
        WriteDurataText("0");
    }
    CalcolaCD();
}

void OrvelForm::WriteDurataText(std::string text) {
    fields_.DurataText = std::move(text);
    DurataChange();
}

void OrvelForm::PiuClick() {
    // The caption doubles as the state: "6" goes with the compact height, "5" with the expanded
    // one.
    if (fields_.PiuCaption == "6") {
        fields_.PiuCaption = "5";
        fields_.WindowHeight = kExpandedHeightTwips;
    } else {
        fields_.PiuCaption = "6";
        fields_.WindowHeight = kCompactHeightTwips;
    }
}

}  // namespace orvel
