#include "accessible_names.h"

#include <algorithm>
#include <array>

namespace orvel {
namespace {

struct GlyphName {
    std::string_view control;
    std::string_view caption;
    std::string_view name;
};

// The captions that a glyph button takes besides the one in the table, which the table names.
// Piu's "5" is the triangle that points up, shown once the duration row is open.
constexpr std::array kOtherGlyphNames{
    GlyphName{"Piu", "5", "Nascondi la durata"},
};

std::string GlyphButtonName(const ControlSpec& control, std::string_view caption) {
    const auto* const found = std::ranges::find_if(kOtherGlyphNames, [&](const GlyphName& g) {
        return g.control == control.name && g.caption == caption;
    });
    // A caption of no known meaning still never reaches the screen reader as a letter.
    return std::string(found == kOtherGlyphNames.end() ? control.accessibleName : found->name);
}

}  // namespace

AccessibleTexts AccessibleTextsFor(const ControlSpec& control, std::string_view caption) {
    if (control.accessibleName.empty()) {
        return {};
    }
    const bool namedByItsText = control.accessibleName == control.text;
    if (control.kind == ControlKind::Label) {
        // The caption is what the label says, and what a screen reader hears change; what the
        // label stands for goes into the description, unless it is the caption itself.
        return {std::string(caption), namedByItsText ? "" : std::string(control.accessibleName)};
    }
    if (control.font.symbolCharset) {
        return {GlyphButtonName(control, caption), ""};
    }
    if (namedByItsText) {
        return {std::string(caption), ""};
    }
    return {std::string(control.accessibleName), ""};
}

std::string TimeOnDemand(std::string_view elapsed, std::string_view left) {
    std::string text(elapsed);
    text += ", ";
    text += left;
    return text;
}

}  // namespace orvel
