#pragma once

// Builds the window's widgets from the control table: kind, place, text, font and tab order, and
// paints them in the table's colours. Each widget's objectName is its control's name.

#include <QWidget>

#include "rgb.h"
#include "system_colours.h"

namespace orvel {

void BuildControls(QWidget* window);
// The table's colours, the desktop's where the table names them, again whenever the desktop's
// change. logicsFill is the frame's colour, which the logic sets, for the text that lies on it.
void PaintControls(QWidget* window, const SystemColours& colours, Rgb logicsFill);

}  // namespace orvel
