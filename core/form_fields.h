#pragma once

// Every value that the timer reads or writes: those that the window's controls show, and the
// timer's own state (the elapsed time, the time of day it last counted from, whether it counts),
// which no control shows. The timer keeps no other state: the alert phase, for one, is the frame's
// colour. Binding the shown values to real controls is the front end's job.

#include <string>

#include "rgb.h"

namespace orvel {

struct FormFields {
    // The colour of the big digits before the first counted second is the host's window-text
    // colour, so only the host can say what it is.
    explicit FormFields(Rgb windowTextColor) : TempoForeColor(windowTextColor) {}

    std::string OrvelCompletoText = "0.00.00";
    // A placeholder; the first start overwrites it before anything reads it.
    std::string OrarioConfrontoText = "OrarioConf";
    int CheckStartStopValue = 0;
    std::string DurataText = "25";
    int AvvisaValue = 1;
    std::string TempoCaption = "00:00";
    Rgb TempoForeColor;
    Rgb CorniceBackColor = kNeutralGrey;
    std::string CountDownCaption = "00:00";
    std::string StartStopCaption = "START";
    bool ResetEnabled = true;
    std::string PiuCaption = "6";
    // Outer size of the window in twips; start-up sets it.
    int WindowWidth = 0;
    int WindowHeight = 0;
};

}  // namespace orvel
