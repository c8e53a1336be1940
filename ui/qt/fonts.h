#pragma once

// Fonts by the names the layout asks for. Where the system lacks "Tahoma", the metric-compatible
// one that Wine's font package ships is loaded: it lies outside fontconfig's path.

#include <QFont>

#include "control_table.h"

namespace orvel {

// Loads the fonts that fontconfig cannot find by itself; call once, after QApplication exists.
void LoadFallbackFonts();

QFont FontFor(const FontSpec& request);

// Whether a real symbol font provides the triangles of the view toggle.
bool HasSymbolFont();

}  // namespace orvel
