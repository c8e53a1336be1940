#include "win32_fonts.h"

#include <cmath>
#include <string>

#include "dpi.h"
#include "win32_text.h"

namespace orvel {
namespace {

constexpr int kPointsPerInch = 72;
// Point sizes such as 8.25 are kept exact by counting in hundredths of a point.
constexpr int kHundredths = 100;

bool SameRequest(const FontSpec& a, const FontSpec& b) {
    return a.family == b.family && a.pointSize == b.pointSize && a.bold == b.bold &&
           a.symbolCharset == b.symbolCharset && a.look == b.look;
}

// What Windows matches a missing family by. Without it, a machine lacking Courier New draws the
// countdown in a proportional face, whose digits jump as they change.
DWORD PitchAndFamily(FontLook look) {
    switch (look) {
        case FontLook::Monospaced:
            return FIXED_PITCH | FF_MODERN;
        case FontLook::SansSerif:
            return VARIABLE_PITCH | FF_SWISS;
        case FontLook::Decorative:
            return DEFAULT_PITCH | FF_DECORATIVE;
        case FontLook::Unspecified:
            break;
    }
    return DEFAULT_PITCH | FF_DONTCARE;
}

}  // namespace

int FontHeight(double pointSize, UINT dpi) {
    const auto hundredths = static_cast<int>(std::lround(pointSize * kHundredths));
    return -MulDiv(hundredths, static_cast<int>(dpi), kPointsPerInch * kHundredths);
}

FontSet::~FontSet() {
    Delete(fonts_);
    Delete(retired_);
}

void FontSet::Delete(std::vector<Made>& fonts) {
    for (const Made& made : fonts) {
        DeleteObject(made.font);
    }
    fonts.clear();
}

void FontSet::Reset(UINT dpi) {
    Delete(retired_);
    retired_.swap(fonts_);
    dpi_ = dpi;
}

HFONT FontSet::For(const FontSpec& request) {
    for (const Made& made : fonts_) {
        if (SameRequest(made.request, request)) {
            return made.font;
        }
    }
    HFONT font = nullptr;
    if (request.family.empty()) {
        if (LOGFONTW message{}; MessageFontForDpi(message, dpi_)) {
            font = CreateFontIndirectW(&message);
        }
    } else {
        const std::wstring family = Widen(request.family);
        // Webdings draws its triangles only with the symbol character set; any other set makes
        // Windows substitute a text font that shows the digits "5" and "6" instead.
        const DWORD charset = request.symbolCharset ? SYMBOL_CHARSET : DEFAULT_CHARSET;
        font = CreateFontW(FontHeight(request.pointSize, dpi_), 0, 0, 0,
                           request.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, charset,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                           PitchAndFamily(request.look), family.c_str());
    }
    if (font != nullptr) {
        fonts_.push_back({request, font});
    }
    return font;
}

}  // namespace orvel
