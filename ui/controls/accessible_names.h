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

}  // namespace orvel
