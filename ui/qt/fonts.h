#pragma once

// Fonts by the names the layout asks for. Wine's copies of those families, which lie outside
// fontconfig's path, have been added to it before Qt reads it (host/linux's font preparation).

#include <QFont>

#include "control_table.h"

namespace orvel {

QFont FontFor(const FontSpec& request);

// Whether a real symbol font provides the triangles of the view toggle.
bool HasSymbolFont();

}  // namespace orvel
