/*
 * Answers both questions from the control table, focus by kind and tab order by index.
 */
#include "focus_rules.h"

#include <algorithm>

namespace orvel {

bool TakesFocus(const ControlSpec& control) {
    return control.kind != ControlKind::Label && control.kind != ControlKind::Shape;
}

// Labels have an index too, so this list holds more than the controls that TakesFocus accepts.
std::vector<const ControlSpec*> InTabOrder() {
    std::vector<const ControlSpec*> ordered;
    for (const ControlSpec& control : Controls()) {
        if (control.tabIndex) {
            ordered.push_back(&control);
        }
    }
    std::ranges::stable_sort(ordered, [](const ControlSpec* a, const ControlSpec* b) {
        return *a->tabIndex < *b->tabIndex;
    });
    return ordered;
}

}  // namespace orvel
