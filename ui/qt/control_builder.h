#pragma once

// Builds the window's widgets from the control table: kind, place, text, font, colours and tab
// order. Each widget's objectName is its control's name.

#include <QWidget>

#include "system_colours.h"

namespace orvel {

void BuildControls(QWidget* window, const SystemColours& colours);

}  // namespace orvel
