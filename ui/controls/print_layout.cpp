// Prints what a script needs to drive the real program from outside, one fact a line, in pixels
// of the client area at the density given (96 unless told):
//
//   title ZEVA Orvel
//   class Orvel
//   view compact|expanded OUTER_WIDTH OUTER_HEIGHT
//   control NAME LEFT TOP WIDTH HEIGHT
//
// The screenshots, the benchmark and the end-to-end checks press and read the controls where this
// says, so that a control moved in the table moves under their clicks too.

#include <charconv>
#include <cstdio>
#include <optional>
#include <string_view>

#include "control_table.h"
#include "orvel_form.h"
#include "product.h"

namespace {

std::optional<int> DensityFrom(std::string_view text) {
    int dotsPerInch = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), dotsPerInch);
    if (error != std::errc{} || end != text.data() + text.size() || dotsPerInch <= 0) {
        return std::nullopt;
    }
    return dotsPerInch;
}

void PrintView(std::string_view name, int outerHeightTwips, int dotsPerInch) {
    std::printf("view %.*s %d %d\n", static_cast<int>(name.size()), name.data(),
                orvel::TwipsToPixels(orvel::kWindowWidthTwips, dotsPerInch),
                orvel::TwipsToPixels(outerHeightTwips, dotsPerInch));
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<int> density = argc == 1   ? orvel::kLogicalDpi
                                       : argc == 2 ? DensityFrom(argv[1])
                                                   : std::nullopt;
    if (!density) {
        std::fputs("usage: orvel_print_layout [DOTS_PER_INCH]\n", stderr);
        return 2;
    }
    const int dotsPerInch = *density;
    std::printf("title %.*s\n", static_cast<int>(orvel::kWindowTitle.size()),
                orvel::kWindowTitle.data());
    std::printf("class %.*s\n", static_cast<int>(orvel::kAppName.size()), orvel::kAppName.data());
    PrintView("compact", orvel::kCompactHeightTwips, dotsPerInch);
    PrintView("expanded", orvel::kExpandedHeightTwips, dotsPerInch);
    for (const orvel::ControlSpec& control : orvel::Controls()) {
        const orvel::TwipsRect& rect = control.rect;
        std::printf("control %.*s %d %d %d %d\n", static_cast<int>(control.name.size()),
                    control.name.data(), orvel::TwipsToPixels(rect.left, dotsPerInch),
                    orvel::TwipsToPixels(rect.top, dotsPerInch),
                    orvel::TwipsToPixels(rect.width, dotsPerInch),
                    orvel::TwipsToPixels(rect.height, dotsPerInch));
    }
    return 0;
}
