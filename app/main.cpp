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
    if (const auto answer = orvel::AnswerWithoutWindow(argc, argv, orvel::kVersion)) {
        std::fputs(answer->c_str(), stdout);
        return 0;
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
