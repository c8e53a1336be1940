#include "countdown_line.h"
#include "orvel_form.h"

namespace orvel {

void OrvelForm::FormLoad() {
    fields_.WindowWidth = kWindowWidthTwips;
    fields_.WindowHeight = kCompactHeightTwips;
    fields_.CorniceBackColor = kNeutralGrey;
    CalcolaCD();
}

void OrvelForm::CalcolaCD() {
    fields_.CountDownCaption = CountDownText(fields_.OrvelCompletoText, fields_.DurataText);
}

}  // namespace orvel
