#pragma once

// What the command line asks of the program before any window opens: `--help` and `--version`,
// which work without any display, Qt's own options, which are left to Qt but tell where the window
// is to open, and anything else, which is a mistake the program says and ends on.

#include <optional>
#include <string>
#include <string_view>

namespace orvel {

struct CommandLine {
    bool help = false;
    bool version = false;
    // The first argument that neither this program nor Qt takes, or a Qt option given no value,
    // said in one line that points at --help.
    std::optional<std::string> mistake;
    // Qt's -platform and -display, which Qt takes over QT_QPA_PLATFORM and DISPLAY.
    std::optional<std::string> platform;
    std::optional<std::string> display;
};

CommandLine ReadCommandLine(int argc, const char* const* argv);

// What --help and --version print.
std::string HelpText();
std::string VersionText(std::string_view version);

// Writes an answer to standard output, where a full disk or a closed pipe can refuse it; whether
// all of it was written.
bool WriteAnswer(const std::string& answer);

}  // namespace orvel
