/*
 * Finds the OrvelForm member function for a control by comparing its name with a short fixed list.
 */
#include "control_commands.h"

#include <array>
#include <string_view>
#include <utility>

#include "control_table.h"

namespace orvel {

FormCommand CommandFor(const ControlSpec& control) {
    static constexpr std::array<std::pair<std::string_view, FormCommand>, 6> kCommands{{
        {"StartStop", &OrvelForm::StartStopClick},
        {"Reset", &OrvelForm::ResetClick},
        {"AddMin", &OrvelForm::AddMinClick},
        {"DecMin", &OrvelForm::DecMinClick},
        {"Piu", &OrvelForm::PiuClick},
        {"Durata", &OrvelForm::DurataChange},
    }};
    for (const auto& [name, command] : kCommands) {
        if (name == control.name) {
            return command;
        }
    }
    // A null member pointer, which a caller must test for before calling through it.
    return nullptr;
}

}  // namespace orvel
