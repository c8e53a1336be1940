#pragma once

// How a front end brings a control in line with one field: only when the field has changed since
// it was last shown, or when everything is being shown for the first time.

namespace orvel {

template <class Value, class Apply>
void IfChanged(bool all, Value& shown, const Value& now, Apply apply) {
    if (all || shown != now) {
        shown = now;
        apply(now);
    }
}

}  // namespace orvel
