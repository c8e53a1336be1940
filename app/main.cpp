#include <QApplication>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "app_icon.h"
#include "command_line.h"
#include "display_check.h"
#include "font_families.h"
#include "fontconfig_preload.h"
#include "fonts.h"
#include "orvel_window.h"
#include "product.h"
#include "qt_host_services.h"
#include "qt_text.h"
#include "session_bus_check.h"
#include "system_colours.h"

int main(int argc, char* argv[]) {
    const orvel::CommandLine line = orvel::ReadCommandLine(argc, argv);
    if (line.mistake) {
        std::fprintf(stderr, "%s\n", line.mistake->c_str());
        return 2;
    }
    if (line.help || line.version) {
        if (!orvel::WriteAnswer(line.help ? orvel::HelpText()
                                          : orvel::VersionText(orvel::kVersion))) {
            std::fputs("orvel: cannot write the answer to standard output\n", stderr);
            return 1;
        }
        return 0;
    }
    // Qt takes -platform and -display over QT_QPA_PLATFORM and DISPLAY: the checks before it
    // starts, and the program's own connection to the X server, follow the same choice.
    if (line.platform) {
        setenv("QT_QPA_PLATFORM", line.platform->c_str(), 1);
    }
    if (line.display) {
        setenv("DISPLAY", line.display->c_str(), 1);
    }
    const orvel::DisplayChoice display = orvel::ChooseDisplay(orvel::ReadDisplaySetting());
    if (display.failure) {
        std::fprintf(stderr, "%s\n", display.failure->c_str());
        return 1;
    }
    if (display.platform) {
        setenv("QT_QPA_PLATFORM", display.platform->c_str(), 1);
    }
    orvel::PreferSocketRepaints();
    if (const auto silent = orvel::PassSilentSessionBus(orvel::kSessionBusPatience)) {
        std::fprintf(stderr, "%s\n", silent->c_str());
    }
    // Fontconfig reads its configuration while Qt connects to the display; Qt itself first touches
    // fontconfig once the preload is done (bench/README.md, "Start-up, exec to viewable window").
    orvel::FontconfigPreload fontconfig(orvel::FontFamilies());
    QApplication app(argc, argv);
    fontconfig.Wait();
    QApplication::setApplicationName(orvel::ToQString(orvel::kAppName));
    QApplication::setDesktopFileName(orvel::ToQString(orvel::kAppId));
    QApplication::setWindowIcon(orvel::AppIcon());
    // The window's font for everything: a line edit lays out its text once in the application's
    // font before it takes its own, and the desktop's default is an alias that costs a start-up a
    // few milliseconds to resolve.
    QApplication::setFont(orvel::FontFor(orvel::kFormFont));

    orvel::QtHostServices host;
    orvel::OrvelWindow window(host, orvel::SystemColours::FromPalette(QApplication::palette()));
    host.AttachWindow(static_cast<std::uint32_t>(window.winId()),
                      [&window] { window.FitOuterSize(); });
    window.LayTicksOn([&host] { return host.Clock().UntilNextSecond(); });
    window.show();
    return QApplication::exec();
}
