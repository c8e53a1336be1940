#pragma once

// The keys that act on the window beyond what its controls do with them by themselves, the same on
// both front ends. Space presses a focused push button, and Tab moves the focus, as every toolkit
// has it; Return and the keypad's Enter press it too, and "+" and "-" press the minute buttons
// wherever the focus is but in the duration field, which takes them as text. Nothing else.

namespace orvel {

enum class Key { Return, KeypadEnter, Plus, Minus, Other };

enum class KeyAction { None, PressFocusedButton, OneMinuteMore, OneMinuteLess };

struct KeyFocus {
    bool onPushButton = false;
    bool inDurationField = false;
};

constexpr KeyAction ActionForKey(Key key, KeyFocus focus) {
    switch (key) {
        case Key::Return:
        case Key::KeypadEnter:
            return focus.onPushButton ? KeyAction::PressFocusedButton : KeyAction::None;
        case Key::Plus:
            return focus.inDurationField ? KeyAction::None : KeyAction::OneMinuteMore;
        case Key::Minus:
            return focus.inDurationField ? KeyAction::None : KeyAction::OneMinuteLess;
        case Key::Other:
            break;
    }
    return KeyAction::None;
}

}  // namespace orvel
