/*
 * Holds the layout as one constant array and gives it out whole or one entry at a time. The fonts
 * and colours that entries share are named first, so a change to one of them reaches each control
 * that uses it. Array order is drawing order, while tab order comes from tabIndex alone: Durata,
 * near the end of the array, has index 0 and so comes first.
 */
#include "control_table.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

namespace orvel {
namespace {

using enum FontLook;

// The values go by position: family, point size, bold, symbol charset, kind of face. The two flags
// are both bool, so swapping them would still compile.
constexpr FontSpec kTahoma{"Tahoma", 8.25, false, false, SansSerif};
constexpr FontSpec kTahomaBold{"Tahoma", 8.25, true, false, SansSerif};
constexpr FontSpec kBigDigits{"Tahoma", 32.25, true, false, SansSerif};
constexpr FontSpec kCountDownFont{"Courier New", 14.25, true, false, Monospaced};
constexpr FontSpec kMinuteButtons{"Courier New", 18, true, false, Monospaced};
// The symbol charset flag also steers AccessibleTextsFor, which then names the button by what it
// does and not by its caption, here a digit that stands for a glyph.
constexpr FontSpec kSymbols{"Webdings", 12, true, true, Decorative};

// With no source a label lets what is drawn behind it show through, as CountDown does over the
// light cyan of Shape1.
constexpr ColourSpec kTransparent{};
constexpr ColourSpec kActiveBorder{ColourSource::ActiveBorder, {}};
constexpr ColourSpec kWindowText{ColourSource::WindowText, {}};
// Carries no colour of its own; the fill changes while the program runs.
constexpr ColourSpec kSetByLogic{ColourSource::SetByLogic, {}};
constexpr ColourSpec kLightCyan{ColourSource::Fixed, {192, 255, 255}};

using enum ControlKind;
using enum TextAlignment;

// Tempo and CountDown must come after the shapes they lie on, or the fills would cover them.
// Neighbouring buttons overlap by 15 twips: Reset ends at 735 and Piu starts at 720, one shared
// pixel at 96 dpi, with Piu in front. Where a button's text equals its accessibleName, as with
// START, a screen reader follows the current caption, so changing only one of the two would fix
// the name. Entries from 1650 twips down are marked expandedViewOnly; the rows above end at 1575,
// or 105 pixels.
const std::array kControls{
    ControlSpec{
        .name = "Cornice", .kind = Shape, .rect = {0, 0, 2175, 810}, .background = kSetByLogic},
    ControlSpec{
        .name = "Shape1", .kind = Shape, .rect = {0, 825, 1215, 345}, .background = kLightCyan},
    ControlSpec{.name = "Tempo",
                .kind = Label,
                .rect = {0, 0, 2175, 840},
                .text = "00:00",
                .font = kBigDigits,
                .alignment = Centre,
                .background = kTransparent,
                .foreground = kWindowText,
                .tabIndex = 4,
                .captionSetByLogic = true,
                .accessibleName = "Tempo trascorso"},
    ControlSpec{.name = "CountDown",
                .kind = Label,
                .rect = {0, 840, 1215, 375},
                .text = "00:00",
                .font = kCountDownFont,
                .alignment = Centre,
                .background = kTransparent,
                .foreground = kWindowText,
                .tabIndex = 8,
                .captionSetByLogic = true,
                .accessibleName = "Tempo mancante"},
    ControlSpec{.name = "AddMin",
                .kind = PushButton,
                .rect = {1320, 840, 375, 320},
                .text = "+",
                .font = kMinuteButtons,
                .tabIndex = 9,
                .accessibleName = "Un minuto in più"},
    ControlSpec{.name = "DecMin",
                .kind = PushButton,
                .rect = {1750, 840, 375, 315},
                .text = "-",
                .font = kMinuteButtons,
                .tabIndex = 10,
                .accessibleName = "Un minuto in meno"},
    ControlSpec{.name = "Reset",
                .kind = PushButton,
                .rect = {0, 1200, 735, 375},
                .text = "RESET",
                .font = kTahomaBold,
                .tabIndex = 1,
                .accessibleName = "RESET"},
    ControlSpec{.name = "Piu",
                .kind = PushButton,
                .rect = {720, 1200, 375, 375},
                .text = "6",
                .font = kSymbols,
                .tabIndex = 2,
                .accessibleName = "Mostra la durata"},
    ControlSpec{.name = "StartStop",
                .kind = PushButton,
                .rect = {1080, 1200, 1095, 375},
                .text = "START",
                .font = kTahomaBold,
                .tabIndex = 3,
                .accessibleName = "START"},
    ControlSpec{.name = "Label1",
                .kind = Label,
                .rect = {0, 1680, 1245, 255},
                .text = "Avvisa raggiunti i",
                .font = kTahoma,
                .alignment = Centre,
                .background = kActiveBorder,
                .foreground = kWindowText,
                .tabIndex = 5,
                .expandedViewOnly = true,
                .accessibleName = "Avvisa raggiunti i"},
    ControlSpec{.name = "Durata",
                .kind = TextField,
                .rect = {1280, 1650, 380, 285},
                .text = "25",
                .font = kTahoma,
                .alignment = Centre,
                .tabIndex = 0,
                .expandedViewOnly = true,
                .accessibleName = "Durata in minuti"},
    ControlSpec{.name = "Label2",
                .kind = Label,
                .rect = {1680, 1680, 420, 255},
                .text = "minuti",
                .font = kTahoma,
                .background = kActiveBorder,
                .foreground = kWindowText,
                .tabIndex = 6,
                .expandedViewOnly = true,
                .accessibleName = "minuti"},
    ControlSpec{.name = "Avvisa",
                .kind = CheckBox,
                .rect = {120, 2040, 2055, 255},
                .text = "Beep a tempo scaduto",
                .font = kTahoma,
                .background = kActiveBorder,
                .foreground = kWindowText,
                .tabIndex = 7,
                .expandedViewOnly = true,
                .checked = true,
                .accessibleName = "Beep a tempo scaduto"},
};

}  // namespace

// The span views the static array itself, so pointers to its entries, such as those InTabOrder
// returns, hold for the whole run.
std::span<const ControlSpec> Controls() {
    return kControls;
}

const ControlSpec& Control(std::string_view name) {
    const auto* const found =
        std::ranges::find_if(kControls, [name](const ControlSpec& c) { return c.name == name; });
    if (found == kControls.end()) {
        throw std::out_of_range("no control named " + std::string(name));
    }
    return *found;
}

}  // namespace orvel
