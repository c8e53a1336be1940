#pragma once

// The timer's behaviour: one handler per control event, named after the control and the event,
// plus CalcolaCD, which rewrites the countdown line. The handlers keep nothing between events;
// everything lives in FormFields, and the machine is reached only through HostServices.

#include <string>

#include "form_fields.h"
#include "host_services.h"

namespace orvel {

inline constexpr int kWindowWidthTwips = 2265;
inline constexpr int kCompactHeightTwips = 2050;
inline constexpr int kExpandedHeightTwips = 2900;
inline constexpr int kBeepFrequencyHz = 800;
inline constexpr int kBeepDurationMs = 200;

class OrvelForm final {
  public:
    OrvelForm(FormFields& fields, HostServices& host) : fields_(fields), host_(host) {}

    // The window's load event, before it is first shown.
    void FormLoad();
    // A tick of Timer1. The window runs it where a second can be counted: just after each second
    // while counting, never while stopped.
    void Timer1Timer();

    void StartStopClick();
    void ResetClick();
    void AddMinClick();
    void DecMinClick();
    void PiuClick();
    // Runs after every change of the duration text, typed by the user or written by the logic.
    void DurataChange();

  private:
    // Rewrites the countdown line from the elapsed time and the duration; every handler that
    // changes either calls it.
    void CalcolaCD();
    // A write of the duration by the logic is a change like any other: the check runs again,
    // nested, before this returns.
    void WriteDurataText(std::string text);
    void CountSecond(const std::string& now);
    void AlertStep();

    FormFields& fields_;
    HostServices& host_;
};

}  // namespace orvel
