/*
 * Scans the arguments for the two options that need no window and returns their text for the
 * caller to print.
 */
#include "command_line.h"

#include <span>

namespace orvel {

std::optional<std::string> AnswerWithoutWindow(int argc, const char* const* argv,
                                               std::string_view version) {
    // Skips the program's name, so argc must be at least 1. The first match wins: `orvel -x
    // --version --help` passes over -x and gives the version.
    for (const std::string_view argument :
         std::span(argv, static_cast<std::size_t>(argc)).subspan(1)) {
        if (argument == "--help" || argument == "-h") {
            return "Usage: orvel [Qt options]\n"
                   "A small timer window that stays above every other window.\n"
                   "\n"
                   "  --help     show this text and exit\n"
                   "  --version  show the version and exit\n"
                   "\n"
                   "Qt's own options, such as -platform NAME, work as in any Qt program.\n"
                   "See orvel(1) for the window's buttons and keys.\n";
        }
        if (argument == "--version") {
            return "orvel " + std::string(version) + "\n";
        }
    }
    return std::nullopt;
}

}  // namespace orvel
