#pragma once

// What a screen reader reads for each control, the same on every front end: the control table
// holds what each control stands for, and these rules say how that and the caption it shows at the
// moment become the name and the description a screen reader reads.

#include <string>
#include <string_view>

#include "control_table.h"

namespace orvel {

struct AccessibleTexts {
    std::string name;
    // Empty where the name says it all.
    std::string description;

    bool operator==(const AccessibleTexts&) const = default;
};

// The texts of the control while it shows `caption`. A label is read as its caption, which changes
// as the timer runs, and described by what it stands for; a button whose caption is a symbol
// font's glyph is named by what pressing it does, never by the letter behind the glyph; a control
// that the table names by its own text is named by its caption as it stands. The timer's own
// state, out of the user's sight, has no texts at all.
AccessibleTexts AccessibleTextsFor(const ControlSpec& control, std::string_view caption);

// The description of every control that takes the focus: the elapsed time and the time left as
// they stand, "00:05, -24:55", which a screen reader's "where am I" reads after the control's name,
// from wherever the focus is. It is read when asked for, never announced as it changes.
std::string TimeOnDemand(std::string_view elapsed, std::string_view left);

}  // namespace orvel
