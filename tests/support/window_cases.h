#pragma once

// The cases that both windows' tests run, written once: each test drives them by its own toolkit's
// means, and both windows must come to the same.

#include <array>

namespace orvel::testing {

// Where each control lies at 96 dots per inch, in pixels of the client area: its twips divided by
// 15 and rounded (1320 x 840 twips is 88 x 56 pixels).
struct PlaceCase {
    const char* name = "";
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    // A label whose text the logic never rewrites may be wider: it grows to hold its text as its
    // font draws it.
    bool grows = false;
};

inline constexpr std::array kPlacesAt96Dpi{
    PlaceCase{.name = "Cornice", .left = 0, .top = 0, .width = 145, .height = 54},
    PlaceCase{.name = "Shape1", .left = 0, .top = 55, .width = 81, .height = 23},
    PlaceCase{.name = "Tempo", .left = 0, .top = 0, .width = 145, .height = 56},
    PlaceCase{.name = "CountDown", .left = 0, .top = 56, .width = 81, .height = 25},
    PlaceCase{.name = "AddMin", .left = 88, .top = 56, .width = 25, .height = 21},
    PlaceCase{.name = "DecMin", .left = 117, .top = 56, .width = 25, .height = 21},
    PlaceCase{.name = "Reset", .left = 0, .top = 80, .width = 49, .height = 25},
    PlaceCase{.name = "Piu", .left = 48, .top = 80, .width = 25, .height = 25},
    PlaceCase{.name = "StartStop", .left = 72, .top = 80, .width = 73, .height = 25},
    PlaceCase{.name = "Label1", .left = 0, .top = 112, .width = 83, .height = 17, .grows = true},
    PlaceCase{.name = "Durata", .left = 85, .top = 110, .width = 25, .height = 19},
    PlaceCase{.name = "Label2", .left = 112, .top = 112, .width = 28, .height = 17, .grows = true},
    PlaceCase{.name = "Avvisa", .left = 8, .top = 136, .width = 137, .height = 17},
};

// A duration typed over the whole field, key by key: what the field and the logic keep, and the
// countdown line from 00:00.
struct TypingCase {
    const char* name;
    const char* typed;
    const char* kept;
    const char* countDown;
};

inline constexpr std::array kTypedDurations{
    TypingCase{"longest", "99", "99", "-99:00"},
    TypingCase{"third_digit", "257", "0", " 00:00"},
    TypingCase{"letters", "ab", "0", " 00:00"},
    TypingCase{"five", "5", "5", "-05:00"},
};

// The controls that Tab visits in each view, from the first of the tab order round to it again.
inline constexpr std::array kCompactTabOrder{"Reset", "Piu", "StartStop", "AddMin", "DecMin"};
inline constexpr std::array kExpandedTabOrder{"Durata", "Reset",  "Piu",   "StartStop",
                                              "Avvisa", "AddMin", "DecMin"};

// A key as the user presses it. "+" has a key of its own on an Italian keyboard, takes Shift on
// an English one, and has one on the keypad too.
enum class Keystroke { Return, KeypadEnter, Space, Plus, ShiftedPlus, KeypadPlus, Digit };

// A key pressed on a control of the expanded view, and what the elapsed time and the start button
// show afterwards.
struct KeyCase {
    const char* name;
    const char* focus;
    Keystroke key;
    const char* tempo;
    const char* startStop;
};

inline constexpr std::array kKeys{
    KeyCase{"return_on_start", "StartStop", Keystroke::Return, "00:00", "STOP"},
    KeyCase{"keypad_enter_on_start", "StartStop", Keystroke::KeypadEnter, "00:00", "STOP"},
    KeyCase{"space_on_start", "StartStop", Keystroke::Space, "00:00", "STOP"},
    KeyCase{"return_on_plus", "AddMin", Keystroke::Return, "01:00", "START"},
    KeyCase{"plus_on_reset", "Reset", Keystroke::Plus, "01:00", "START"},
    KeyCase{"shifted_plus_on_reset", "Reset", Keystroke::ShiftedPlus, "01:00", "START"},
    KeyCase{"plus_on_the_beep_switch", "Avvisa", Keystroke::Plus, "01:00", "START"},
    KeyCase{"keypad_plus_on_the_beep_switch", "Avvisa", Keystroke::KeypadPlus, "01:00", "START"},
    KeyCase{"plus_in_the_duration_field", "Durata", Keystroke::Plus, "00:00", "START"},
    KeyCase{"a_digit_on_start", "StartStop", Keystroke::Digit, "00:00", "START"},
    KeyCase{"return_on_the_beep_switch", "Avvisa", Keystroke::Return, "00:00", "START"},
};

}  // namespace orvel::testing
