/*
 * Collects the distinct font families by linear search, the window's own first and the rest in
 * table order.
 */
#include "font_families.h"

#include <algorithm>

#include "control_table.h"

namespace orvel {

std::vector<std::string_view> FontFamilies() {
    std::vector<std::string_view> families{kFormFont.family};
    for (const ControlSpec& control : Controls()) {
        // An empty family means kFormFont, already in the list.
        if (!control.font.family.empty() &&
            std::ranges::find(families, control.font.family) == families.end()) {
            families.push_back(control.font.family);
        }
    }
    return families;
}

}  // namespace orvel
