#pragma once

// What the program answers on the command line without opening a window: `--help` and
// `--version`, which work without any display. Qt's own options are left to Qt, and anything else
// is ignored.

#include <optional>
#include <string>
#include <string_view>

namespace orvel {

// The text to print before exiting with status 0, or nothing where the window is to open.
std::optional<std::string> AnswerWithoutWindow(int argc, const char* const* argv,
                                               std::string_view version);

}  // namespace orvel
