/*
 * Sets the starting size and frame colour, then computes the countdown line, which becomes
 * "-25:00" with the default fields.
 */
#include "orvel_form.h"

namespace orvel {

void OrvelForm::FormLoad() {
    fields_.WindowWidth = kWindowWidthTwips;
    fields_.WindowHeight = kCompactHeightTwips;
    fields_.CorniceBackColor = kNeutralGrey;
    CalcolaCD();
}

}  // namespace orvel
