/*
 * Sorts the arguments into this program's own questions, Qt's options and mistakes, and words the
 * answers. ReadCommandLine walks the arguments once, strips the dashes from each, looks the bare
 * name up in the tables of Qt's options and stops at the first mistake. It only reports: printing,
 * exiting and handing the platform and display on are left to its caller, which finds them in the
 * returned CommandLine.
 */
#include "command_line.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <span>

namespace orvel {
namespace {

// Qt's options as QGuiApplication, QApplication and the X platform take them, without their
// leading dash; Qt reads "--name" as "-name" too.
constexpr std::array<std::string_view, 16> kQtOptionsWithValue{
    "platform",    "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "session",       "style",  "stylesheet",
    "display",     "geometry",           "title",         "icon",   "name",
    "visual"};
constexpr std::array<std::string_view, 4> kQtFlags{"reverse", "widgetcount", "nograb", "dograb"};
constexpr std::array<std::string_view, 3> kQtOptionsWithValueAfterEquals{
    "style=", "stylesheet=", "qmljsdebugger="};

// An argument without a leading dash gives an empty name, which is in no table, so a stray word
// ends as an unknown argument. At most two dashes go: "---style" becomes "-style" and matches
// nothing.
std::string_view WithoutDashes(std::string_view argument) {
    if (argument.starts_with("--")) {
        return argument.substr(2);
    }
    if (argument.starts_with('-')) {
        return argument.substr(1);
    }
    return {};
}

bool Contains(std::span<const std::string_view> names, std::string_view name) {
    return std::ranges::find(names, name) != names.end();
}

std::string Mistake(std::string_view what) {
    return "orvel: " + std::string(what) + "; orvel --help tells what it takes";
}

}  // namespace

CommandLine ReadCommandLine(int argc, const char* const* argv) {
    CommandLine line;
    const auto arguments = std::span(argv, static_cast<std::size_t>(argc)).subspan(1);
    for (std::size_t i = 0; i < arguments.size() && !line.mistake; ++i) {
        const std::string_view argument = arguments[i];
        const std::string_view name = WithoutDashes(argument);
        if (argument == "--help" || argument == "-h") {
            line.help = true;
        } else if (argument == "--version") {
            line.version = true;
        } else if (Contains(kQtOptionsWithValue, name)) {
            if (i + 1 == arguments.size()) {
                line.mistake = Mistake(std::string(argument) + " needs a value");
                break;
            }
            // Stepping past the value keeps it from being read as an option: in "-title --help"
            // the second word is the title and help stays false. When an option is repeated, the
            // last value stands.
            const std::string value = arguments[++i];
            if (name == "platform") {
                line.platform = value;
            } else if (name == "display") {
                line.display = value;
            }
        } else if (!Contains(kQtFlags, name) &&
                   std::ranges::none_of(
                       kQtOptionsWithValueAfterEquals, [name](std::string_view option) {
                           // The strict comparison asks for something after the equals sign:
                           // "-style=fusion" passes, "-style=" is a mistake.
                           return name.size() > option.size() && name.starts_with(option);
                       })) {
            line.mistake = Mistake("unknown argument \"" + std::string(argument) + "\"");
        }
    }
    return line;
}

std::string HelpText() {
    return "Usage: orvel [Qt options]\n"
           "A small timer window that stays above every other window.\n"
           "\n"
           "  --help     show this text and exit\n"
           "  --version  show the version and exit\n"
           "\n"
           "Qt's own options, such as -platform NAME, -display NAME and -style NAME, work as in\n"
           "any Qt program.\n"
           "See orvel(1) for the window's buttons and keys.\n";
}

std::string VersionText(std::string_view version) {
    return "orvel " + std::string(version) + "\n";
}

bool WriteAnswer(const std::string& answer) {
    // The count is compared before the flush but returned after it, so fflush runs even when the
    // write came up short.
    const bool written = std::fwrite(answer.data(), 1, answer.size(), stdout) == answer.size();
    // What stdio holds back fails only when it is flushed.
    return std::fflush(stdout) == 0 && written;
}

}  // namespace orvel
