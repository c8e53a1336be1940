#pragma once

// When a screen reader hears that the time is up, the same on every front end: once as an alert
// begins, the frame turning white or red from neutral or counting, and not again until the alert
// has ended, the frame back to neutral or counting. It is read from the fields, as everything the
// windows show is; the timer itself keeps no more than the frame's colour.

#include <string_view>

#include "form_fields.h"

namespace orvel {

// In the program's own words, those of the beep switch "Beep a tempo scaduto".
inline constexpr std::string_view kTimeUpAnnouncement = "Tempo scaduto";

enum class AlertChange { None, Begins, Ends };

// What happened to the alert between the fields last shown and the fields now.
AlertChange AlertChangeBetween(const FormFields& shown, const FormFields& now);

}  // namespace orvel
